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
    // The picture is the file of the path; false while the path's file could not be read.
    bool pathLoaded = false;

    QTE_Reference() = default;
    ~QTE_Reference();
    QTE_Reference(const QTE_Reference&) = delete;
    QTE_Reference& operator=(const QTE_Reference&) = delete;

    // Reads the picture file straight from the disk into the GL context current on the calling thread.
    // The path of the loaded picture is not read again, even when its file has changed. A file that
    // cannot be read whole keeps the previous picture, though the path is recorded, and is tried again
    // when asked for again; a path too long for the record is refused and changes nothing. False in
    // both cases, and for an empty path that replaces none: the picture shown is not the path's.
    bool LoadTexture(const char* newPath);
    // One textured quad extending right and down from the offset; nothing while disabled or without a
    // picture.
    void Draw() const;
};
