#pragma once

#include "core/common/Vector.h"

#include <cstdint>
#include <vector>

class QTE_Document;

enum : int32_t
{
    QTE_WIREFRAME_BRUSH = 0,
    QTE_WIREFRAME_TERRAIN_BRUSH = 1,
};

// One wireframe colour the map file keeps beside the record streams. A brush's index is its position
// among the brushes of the document's object list, a terrain brush's its position in the
// terrain-brush list: the same positions the brush and terrain-brush streams give them.
struct QTE_WireframeColour
{
    int32_t index;
    int32_t kind; // QTE_WIREFRAME_BRUSH or QTE_WIREFRAME_TERRAIN_BRUSH
    Vector colour;
};

// How the map file reads and sets a document's wireframe colours: the document's object lists fill
// it. Without one a document has no coloured objects to keep.
class QTE_WireframeColourAccess
{
public:
    // The colours of every brush, in list order, then of every terrain brush.
    virtual std::vector<QTE_WireframeColour> Collect(QTE_Document* document) = 0;
    // Gives each object a record names its colour, in record order; an index with no such object is
    // skipped.
    virtual void Apply(QTE_Document* document, const std::vector<QTE_WireframeColour>& colours) = 0;

protected:
    ~QTE_WireframeColourAccess() = default;
};

// Not owned; null for none.
void QTE_SetWireframeColourAccess(QTE_WireframeColourAccess* access);
QTE_WireframeColourAccess* QTE_GetWireframeColourAccess();
