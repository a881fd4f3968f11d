#include "tests/ui/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// One colour channel of the screen's pixels, read as 8 bits whatever its width on the screen (5 or 6
// bits on a screen of 16-bit colour).
class PixelChannel
{
public:
    explicit PixelChannel(unsigned long mask) : m_mask(mask)
    {
        while (mask && !(mask & 1))
        {
            mask >>= 1;
            ++m_shift;
        }
        m_top = mask ? mask : 1;
    }
    int Of(unsigned long pixel) const
    {
        return static_cast<int>(((pixel & m_mask) >> m_shift) * 255 / m_top);
    }

private:
    unsigned long m_mask;
    int m_shift = 0;
    unsigned long m_top;
};

// One connection for the whole test process. An X server whose last client leaves resets and refuses
// connections meanwhile; a grab that disconnected after each picture could leave the server without
// clients just as the program under test connects, and that program would fail to start.
Display* ScreenConnection()
{
    static Display* display = nullptr;
    if (!display)
        display = XOpenDisplay(nullptr);
    return display;
}
} // namespace

QImage GrabXScreen()
{
    Display* display = ScreenConnection();
    if (!display)
        return QImage();
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    XImage* shot = XGetImage(display, RootWindow(display, screen), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!shot)
        return QImage();
    const PixelChannel red(shot->red_mask);
    const PixelChannel green(shot->green_mask);
    const PixelChannel blue(shot->blue_mask);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.setPixel(x, y, qRgb(red.Of(pixel), green.Of(pixel), blue.Of(pixel)));
        }
    XDestroyImage(shot);
    return image;
}
