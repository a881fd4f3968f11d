#pragma once

#include "document/ObjectProvider.h"

#include <cstdint>

class QTE_BrushObject;
class QTE_Document;
struct Vector;

// Builds a primitive brush in the gizmo's box; null, with a message, when the box is flat or inside out.
using QTE_PrimitiveBuilder = QTE_BrushObject* (*)(QTE_BoxGizmo* gizmo);

// One row of the primitives table.
struct qte_brush_primitive_s
{
    char name[64];
    // Nonzero when the face count can be chosen.
    int32_t adjustable;
    QTE_PrimitiveBuilder builder;
    // The fixed face count, or the highest count when adjustable.
    int32_t count;
    // What the create menu builds with, and the face-count control's start value when adjustable.
    int32_t defaultCount;
};

constexpr int QTE_BRUSH_PRIMITIVE_COUNT = 4;
extern const qte_brush_primitive_s g_BrushPrimitives[QTE_BRUSH_PRIMITIVE_COUNT];

// The provider of the four primitive brushes, listed first by every document.
class QTE_CommonBrushObjects : public QTE_ObjectProvider
{
public:
    // The primitives' names into the object box, and under the active window's "Создать" menu item.
    void FillObjectList(QTE_ObjectListView& list) override;
    // Sets up the face-count control for the row and the window's create item caption.
    void OnObjectChosen(int index) override;
    // The row's brush with face-aligned textures; the document is not changed.
    QTE_SelectableObject* CreateObject(int index, QTE_BoxGizmo* gizmo) override;
    const char* Name() const override;

    // The create menu's item of that row: the brush, at the row's default count, in the active
    // document's box gizmo, added and listed in the selection (its selected flag left clear).
    static void OnCreateMenuItemClick(int row);
};

// Creates the provider and appends it to the document's providers.
void QTE_RegisterCommonBrushObjects(QTE_Document* document);

QTE_BrushObject* QTE_CreateBoxBrush(QTE_BoxGizmo* gizmo);
QTE_BrushObject* QTE_CreateWedgeBrush(QTE_BoxGizmo* gizmo);
QTE_BrushObject* QTE_CreateCylinderBrush(QTE_BoxGizmo* gizmo);
QTE_BrushObject* QTE_CreateSphereBrush(QTE_BoxGizmo* gizmo);

// Writes count + 1 points round the ellipse inside the rectangle (x0, y0)-(x1, y1), from the start
// angle (degrees) towards +x, each x and y rounded to a whole number; the last repeats the first. The
// z components are left alone.
void QTE_MakeCirclePoints(float x0, float y0, float x1, float y1, int count, float startAngle,
                          Vector* points);
