/*
 * Loads SVG drawings from the data files and renders them with Qt. Button icons get 16, 24 and 32
 * pixel sizes, each as a plain picture for the off state and drawn over a rounded
 * highlight-coloured tile for the on state. A missing or unreadable drawing gives a null icon or
 * pixmap and a console line.
 */
#include "views/ButtonPictures.h"

#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <memory>
#include <string>

namespace
{
// Sizes are tried in this order, and the first failed render stops the rest.
constexpr int BUTTON_SIZES[] = {16, 24, 32};

QByteArray DataFile(const char* path)
{
    int32_t size = 0;
    // QTE_FS_FreeFile frees the file buffer on every return; a null buffer or a size of zero gives
    // an empty array.
    std::unique_ptr<char, void (*)(void*)> data(QTE_FS_LoadFile(path, &size), QTE_FS_FreeFile);
    if (!data || size <= 0)
        return QByteArray();
    return QByteArray(data.get(), size);
}

QImage Render(const QByteArray& drawing, QSize size)
{
    QBuffer source;
    source.setData(drawing);
    QImageReader reader(&source, "svg");
    // The drawing is rendered at the requested size rather than its own.
    reader.setScaledSize(size);
    return reader.read();
}

QPixmap OnHighlight(const QImage& picture)
{
    QImage tile(picture.size(), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QGuiApplication::palette().color(QPalette::Highlight));
    // The corner radius is one eighth of the width: 4 pixels at 32, 2 at 16.
    const qreal radius = picture.width() / 8.0;
    painter.drawRoundedRect(QRectF(tile.rect()), radius, radius);
    painter.drawImage(0, 0, picture);
    painter.end();
    return QPixmap::fromImage(tile);
}
} // namespace

QIcon QTE_ButtonPicture(const char* name)
{
    const std::string path = std::string("pictures/buttons/") + name + ".svg";
    const QByteArray drawing = DataFile(path.c_str());
    QIcon icon;
    for (int size : BUTTON_SIZES)
    {
        const QImage picture = Render(drawing, QSize(size, size));
        // Once a smaller size fails, no larger size is tried.
        if (picture.isNull())
            break;
        icon.addPixmap(QPixmap::fromImage(picture), QIcon::Normal, QIcon::Off);
        icon.addPixmap(OnHighlight(picture), QIcon::Normal, QIcon::On);
    }
    if (icon.isNull())
        QTE_Printf("QTE_ButtonPicture(): нет рисунка %s\n", path.c_str());
    return icon;
}

QPixmap QTE_DataPicture(const char* path, QSize size)
{
    const QImage picture = Render(DataFile(path), size);
    if (picture.isNull())
    {
        QTE_Printf("QTE_DataPicture(): нет рисунка %s\n", path);
        return QPixmap();
    }
    return QPixmap::fromImage(picture);
}
