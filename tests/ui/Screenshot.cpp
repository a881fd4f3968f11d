/*
 * Helpers for tests that judge what a widget draws: grabbing it, saving the picture for a failure
 * message, and counting pixels that stand out.
 */
#include "tests/ui/Screenshot.h"

#include <QDir>
#include <QWidget>

#include <cstdlib>

#include <unistd.h>

QImage ScreenshotOf(QWidget* widget)
{
    // RGB32 puts every grab in one pixel format, whatever the widget rendered.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::string SaveScreenshot(const QImage& image, const char* name)
{
    const QString path =
        QDir::temp().filePath(QString("qte_%1_%2.png").arg(QString::fromUtf8(name)).arg(getpid()));
    image.save(path);
    return path.toStdString();
}

int ContrastIn(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty())
        return 0;
    const int background = image.pixelColor(inside.topLeft()).lightness();
    int contrast = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            contrast += std::abs(image.pixelColor(x, y).lightness() - background) > 85;
    return contrast;
}
