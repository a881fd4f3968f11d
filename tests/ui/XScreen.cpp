#include "tests/ui/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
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
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xFF000000u);
    XDestroyImage(shot);
    return image;
}
