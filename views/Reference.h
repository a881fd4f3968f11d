#pragma once

#include "core/common/Vector.h"

struct PictavoImage;

// A 2D viewport's reference picture, drawn under the grid as a guide.
struct QTE_Reference
{
    // The picture's top-left corner in the view's plane coordinates.
    Vector offset;
    // The picture's width and height in pixels.
    Vector size;
    // Map units per picture pixel.
    float scale = 1.0f;
    bool enabled = false;
    // The file last asked for.
    char path[1024] = {};
    // The loaded picture; owned.
    PictavoImage* image = nullptr;

    QTE_Reference() = default;
    ~QTE_Reference();
    QTE_Reference(const QTE_Reference&) = delete;
    QTE_Reference& operator=(const QTE_Reference&) = delete;

    // Reads the picture file straight from the disk into the GL context current on the calling thread.
    // The path last asked for is not read again, even when its file has changed. A file that cannot be
    // read whole keeps the previous picture, though the path is recorded; a path too long for the record
    // is refused and changes nothing.
    void LoadTexture(const char* newPath);
    // One textured quad extending right and down from the offset; nothing while disabled or without a
    // picture.
    void Draw() const;
};
