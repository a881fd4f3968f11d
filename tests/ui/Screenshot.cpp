#include "tests/ui/Screenshot.h"

#include <QDir>
#include <QWidget>

#include <unistd.h>

QImage ScreenshotOf(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::string SaveScreenshot(const QImage& image, const char* name)
{
    const QString path =
        QDir::temp().filePath(QString("qte_%1_%2.png").arg(QString::fromUtf8(name)).arg(getpid()));
    image.save(path);
    return path.toStdString();
}
