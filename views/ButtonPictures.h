#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The program's own pictures: SVG drawings in its data, rendered by Qt's SVG image format at the size a
// control shows them.

// The drawing "pictures/buttons/<name>.svg" at 16, 24 and 32 pixels; its checked state stands on a
// tile of the palette's highlight colour, so a pressed tool reads at a glance. A null icon, logged,
// when the data has no such drawing.
QIcon QTE_ButtonPicture(const char* name);
// The drawing at that data path rendered to the size; a null pixmap, logged, when it is missing or is
// no picture.
QPixmap QTE_DataPicture(const char* path, QSize size);
