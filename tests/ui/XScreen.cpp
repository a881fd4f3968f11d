#include "tests/ui/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

QImage GrabXScreen()
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return QImage();
    const int screen = DefaultScreen(display.get());
    const int width = DisplayWidth(display.get(), screen);
    const int height = DisplayHeight(display.get(), screen);
    XImage* shot =
        XGetImage(display.get(), RootWindow(display.get(), screen), 0, 0, width, height, AllPlanes, ZPixmap);
    if (!shot)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xFF000000u);
    XDestroyImage(shot);
    return image;
}
