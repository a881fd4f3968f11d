#pragma once

#include <string>

class QTE_Viewport;
struct QTE_Reference;

// What the reference-image dialog's controls hold: the path (UTF-8), the two coordinate texts and the
// scale in per cent.
struct QTE_ReferenceFields
{
    std::string path;
    std::string firstCoord;
    std::string secondCoord;
    int scalePercent = 100;

    bool operator==(const QTE_ReferenceFields&) const = default;
};

// The controls as they show the record: the offset as the shortest decimal texts that read back as it,
// the scale in per cent truncated.
QTE_ReferenceFields QTE_ReferenceFieldsOf(const QTE_Reference& reference);

// Takes the offset and scale, shows the picture and loads the path's file into the viewport's GL
// context, then asks for a redraw. A coordinate that is no number shows the error box and changes
// nothing; a path whose file cannot be read is named in an error box, the rest taken. False in both
// cases.
bool QTE_ApplyReferenceFields(QTE_Viewport& viewport, const QTE_ReferenceFields& fields);

// Where the anchors put the picture: each of column and row is 0 (left or top edge), 1 (middle) or 2
// (right or bottom edge) of the viewport's GL area and of the picture alike.
enum
{
    QTE_ANCHOR_START = 0,
    QTE_ANCHOR_MIDDLE = 1,
    QTE_ANCHOR_END = 2
};
// Moves the picture so that its point of the column and row lies on the viewport's point of the same
// column and row; the picture's visibility, file and redraw are left alone. False, with nothing changed,
// without a picture.
bool QTE_AnchorReference(QTE_Viewport& viewport, int column, int row);
