/*
 * Builds the four primitive brushes inside the document's box gizmo and offers them through the
 * object panel and the window's create menu. Each builder rejects a box without volume, adds faces
 * owned by the new brush with the current texture, then derives bounds and planes. Callers reach
 * the builders through g_BrushPrimitives and then reset the textures to face-aligned. Adjustable
 * rows read their side count from the object panel, so OnObjectChosen sets that control up, and
 * the create menu sets it for the duration of one build.
 */
#include "document/CommonBrushObjects.h"

#include "core/ActiveDocument.h"
#include "core/ConsoleOutput.h"
#include "core/MenuNode.h"
#include "core/common/Vector.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/DocumentWindowLink.h"
#include "document/MapFace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// The wedge is not adjustable: its default 6 reaches the control only through the create menu, and
// its builder never reads it.
const qte_brush_primitive_s g_BrushPrimitives[QTE_BRUSH_PRIMITIVE_COUNT] = {
    {"Куб", 0, QTE_CreateBoxBrush, 6, 6},
    {"Угол", 0, QTE_CreateWedgeBrush, 5, 6},
    {"Цилиндр", 1, QTE_CreateCylinderBrush, 32, 12},
    {"Шар", 1, QTE_CreateSphereBrush, 32, 6},
};

namespace
{
// Fewer sides make no solid.
constexpr int MIN_FACE_COUNT = 3;

// A box with no volume would give flat or inside-out faces.
bool BoxHasVolume(const QTE_BoxGizmo* gizmo)
{
    const Vector extent = gizmo->m_vMaxs - gizmo->m_vMins;
    // Every extent must be strictly positive; a zero or negative size on any axis rejects the box
    // with a console message.
    if (extent.x > 0 && extent.y > 0 && extent.z > 0)
        return true;
    QTE_Printf("Область пуста!\n");
    return false;
}

// The face-count control's value within what the row's builder can take: the control allows 0 and,
// before a primitive is chosen, up to 256.
int ChosenFaceCount(int row)
{
    // Clamped to 3 through the row's count: a control showing 0 gives 3, and 40 on the cylinder
    // row gives 32.
    return std::clamp(QTE_GetObjectPanel()->FaceCount(), MIN_FACE_COUNT, g_BrushPrimitives[row].count);
}

QTE_DocTexture* CurrentTexture(const QTE_BoxGizmo* gizmo)
{
    return gizmo->m_pDocument->m_pCurrentTexture;
}

void AddFace(QTE_BrushObject* brush, QTE_DocTexture* texture, const Vector* points, int count, bool inOrder)
{
    // The brush is set as owner before the face is added, as QTE_BrushObject::AddFace requires;
    // inOrder goes straight to SetVertices, and opposite faces of the box and the cylinder's caps
    // take opposite values.
    auto* face = new QTE_MapFace(count, texture, brush);
    face->SetVertices(points, inOrder);
    brush->AddFace(face);
}

// The circle points of a rectangle, at the height z.
void SetHeight(Vector* points, int count, float z)
{
    for (int i = 0; i < count; ++i)
        points[i].z = z;
}

constexpr double DEGREES_TO_RADIANS = 3.14159265358979323846 / 180.0;

// The row's brush with face-aligned textures: new faces have no texture axes yet.
QTE_BrushObject* BuildTextured(int row, QTE_BoxGizmo* gizmo)
{
    QTE_BrushObject* brush = g_BrushPrimitives[row].builder(gizmo);
    if (brush)
        brush->ResetTextures();
    return brush;
}
} // namespace

void QTE_MakeCirclePoints(float x0, float y0, float x1, float y1, int count, float startAngle, Vector* points)
{
    // x follows sin and y follows cos, so angle 0 lies at the largest y. With (0,0)-(64,64), count
    // 4 and start 0 the points are (32,64), (64,32), (32,0), (0,32), then (32,64) again.
    const float cx = (x0 + x1) * 0.5f;
    const float cy = (y0 + y1) * 0.5f;
    const float rx = (x1 - x0) * 0.5f;
    const float ry = (y1 - y0) * 0.5f;
    const double step = 360.0 / count;
    for (int k = 0; k < count; ++k)
    {
        double angle = startAngle + k * step;
        // For a start angle below 360 one subtraction brings every angle under 360; sin and cos
        // give the same point either way.
        if (angle > 360.0)
            angle -= 360.0;
        const double radians = angle * DEGREES_TO_RADIANS;
        // Halves away from zero; adding 0 turns a negative zero into zero.
        points[k].x = static_cast<float>(std::round(cx + rx * std::sin(radians))) + 0.0f;
        points[k].y = static_cast<float>(std::round(cy + ry * std::cos(radians))) + 0.0f;
    }
    // points must hold count + 1 entries; the extra one closes the ring, so side faces can join k
    // and k + 1 without wrapping.
    points[count].x = points[0].x;
    points[count].y = points[0].y;
}

QTE_BrushObject* QTE_CreateBoxBrush(QTE_BoxGizmo* gizmo)
{
    if (!BoxHasVolume(gizmo))
        return nullptr;
    const Vector lo = gizmo->m_vMins;
    const Vector hi = gizmo->m_vMaxs;
    QTE_DocTexture* texture = CurrentTexture(gizmo);
    auto* brush = new QTE_BrushObject;

    Vector top[4] = {{lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}};
    AddFace(brush, texture, top, 4, true);
    Vector bottom[4] = {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}};
    AddFace(brush, texture, bottom, 4, false);
    Vector left[4] = {{lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}};
    AddFace(brush, texture, left, 4, true);
    Vector right[4] = {{hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}};
    AddFace(brush, texture, right, 4, false);
    Vector back[4] = {{hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}};
    AddFace(brush, texture, back, 4, true);
    Vector front[4] = {{hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}};
    AddFace(brush, texture, front, 4, false);

    // The bounds come straight from the gizmo; planes are derived only once all six faces exist.
    brush->m_Bounds = {3, lo, hi};
    brush->CalcPlanes();
    return brush;
}

QTE_BrushObject* QTE_CreateWedgeBrush(QTE_BoxGizmo* gizmo)
{
    if (!BoxHasVolume(gizmo))
        return nullptr;
    const Vector c = (gizmo->m_vMins + gizmo->m_vMaxs) * 0.5f;
    const Vector h = (gizmo->m_vMaxs - gizmo->m_vMins) * 0.5f;
    // The corner c + (sx·h.x, sy·h.y, sz·h.z).
    auto corner = [&](float sx, float sy, float sz)
    { return Vector(c.x + sx * h.x, c.y + sy * h.y, c.z + sz * h.z); };
    QTE_DocTexture* texture = CurrentTexture(gizmo);
    auto* brush = new QTE_BrushObject;

    // The triangle keeps the half of the box where x ≥ y, with its right angle at corner (1, -1);
    // slant runs along the x = y diagonal, and front and side close the prism with five faces.
    Vector top[3] = {corner(1, 1, 1), corner(1, -1, 1), corner(-1, -1, 1)};
    AddFace(brush, texture, top, 3, true);
    Vector bottom[3] = {corner(1, 1, -1), corner(1, -1, -1), corner(-1, -1, -1)};
    AddFace(brush, texture, bottom, 3, false);
    Vector slant[4] = {corner(1, 1, -1), corner(1, 1, 1), corner(-1, -1, 1), corner(-1, -1, -1)};
    AddFace(brush, texture, slant, 4, true);
    Vector front[4] = {corner(1, -1, 1), corner(1, -1, -1), corner(-1, -1, -1), corner(-1, -1, 1)};
    AddFace(brush, texture, front, 4, true);
    Vector side[4] = {corner(1, 1, 1), corner(1, 1, -1), corner(1, -1, -1), corner(1, -1, 1)};
    AddFace(brush, texture, side, 4, true);

    brush->CalcBounds();
    brush->CalcPlanes();
    return brush;
}

QTE_BrushObject* QTE_CreateCylinderBrush(QTE_BoxGizmo* gizmo)
{
    if (!BoxHasVolume(gizmo))
        return nullptr;
    const int n = ChosenFaceCount(2);
    const Vector lo = gizmo->m_vMins;
    const Vector hi = gizmo->m_vMaxs;
    QTE_DocTexture* texture = CurrentTexture(gizmo);
    auto* brush = new QTE_BrushObject;

    // n + 1 points per ring for the closing point; top copies bottom's x and y before each ring
    // gets its height.
    std::vector<Vector> bottom(n + 1);
    QTE_MakeCirclePoints(lo.x, lo.y, hi.x, hi.y, n, 0.0f, bottom.data());
    std::vector<Vector> top = bottom;
    SetHeight(bottom.data(), n + 1, lo.z);
    SetHeight(top.data(), n + 1, hi.z);
    AddFace(brush, texture, bottom.data(), n, false);
    AddFace(brush, texture, top.data(), n, true);
    // Side k joins points k and k + 1 of both rings, the last side using the closing point; with n
    // = 12 the brush has 14 faces.
    for (int k = 0; k < n; ++k)
    {
        Vector side[4] = {bottom[k], bottom[k + 1], top[k + 1], top[k]};
        AddFace(brush, texture, side, 4, true);
    }

    brush->CalcBounds();
    brush->CalcPlanes();
    return brush;
}

QTE_BrushObject* QTE_CreateSphereBrush(QTE_BoxGizmo* gizmo)
{
    if (!BoxHasVolume(gizmo))
        return nullptr;
    const int n = ChosenFaceCount(3);
    const Vector c = (gizmo->m_vMins + gizmo->m_vMaxs) * 0.5f;
    const Vector h = (gizmo->m_vMaxs - gizmo->m_vMins) * 0.5f;
    QTE_DocTexture* texture = CurrentTexture(gizmo);
    auto* brush = new QTE_BrushObject;
    // One handle rebuild at the end instead of one per face.
    brush->m_uRenderFlags |= RF_DEFER_HANDLES;

    // Latitude steps of 180/n degrees, starting at the top pole (cos 0 = 1); each ring also has n
    // points, so the brush has n·n faces, 36 for n = 6.
    const double step = 180.0 / n;
    std::vector<Vector> ringA(n + 1), ringB(n + 1);
    for (int i = 0; i < n; ++i)
    {
        const double a = i * step * DEGREES_TO_RADIANS;
        const double b = (i + 1) * step * DEGREES_TO_RADIANS;
        // The ring radius scales with the sine of the latitude, so the first and last rings
        // collapse to one point once rounded.
        const float ax = static_cast<float>(std::sin(a)) * h.x, ay = static_cast<float>(std::sin(a)) * h.y;
        const float bx = static_cast<float>(std::sin(b)) * h.x, by = static_cast<float>(std::sin(b)) * h.y;
        QTE_MakeCirclePoints(c.x - ax, c.y - ay, c.x + ax, c.y + ay, n, 0.0f, ringA.data());
        QTE_MakeCirclePoints(c.x - bx, c.y - by, c.x + bx, c.y + by, n, 0.0f, ringB.data());
        SetHeight(ringA.data(), n + 1, c.z + static_cast<float>(std::cos(a)) * h.z);
        SetHeight(ringB.data(), n + 1, c.z + static_cast<float>(std::cos(b)) * h.z);
        for (int j = 0; j < n; ++j)
        {
            const Vector q[4] = {ringA[j + 1], ringA[j], ringB[j], ringB[j + 1]};
            // At the top pole ringA is one repeated point, so q + 1 (ringA[j], ringB[j], ringB[j +
            // 1]) gives the triangle; at the bottom pole ringB collapses and the first three
            // points are used.
            if (i == 0)
                AddFace(brush, texture, q + 1, 3, true);
            else if (i == n - 1)
                AddFace(brush, texture, q, 3, true);
            else
                AddFace(brush, texture, q, 4, true);
        }
    }

    // The flag is cleared so that later face additions rebuild the handles as usual; the handles
    // are then built once for all the faces.
    brush->m_uRenderFlags &= ~RF_DEFER_HANDLES;
    brush->BuildHandles();
    brush->CalcBounds();
    brush->CalcPlanes();
    return brush;
}

void QTE_CommonBrushObjects::FillObjectList(QTE_ObjectListView& list)
{
    QTE_Document* document = QTE_GetActiveDocument();
    // Without an active document and window the list is filled and no create menu items are added.
    QTE_MenuNode* createMenu =
        document && document->m_pWindow ? document->m_pWindow->CreateItemMenu() : nullptr;
    for (int row = 0; row < QTE_BRUSH_PRIMITIVE_COUNT; ++row)
    {
        list.AddItem(g_BrushPrimitives[row].name, row);
        if (createMenu)
            createMenu->AddChild(g_BrushPrimitives[row].name, [row] { OnCreateMenuItemClick(row); });
    }
}

void QTE_CommonBrushObjects::OnObjectChosen(int index)
{
    if (index < 0 || index >= QTE_BRUSH_PRIMITIVE_COUNT)
        return;
    const qte_brush_primitive_s& row = g_BrushPrimitives[index];
    QTE_ObjectPanel* panel = QTE_GetObjectPanel();
    // Disabled first: only adjustable rows get their default, their maximum and a re-enabled
    // control, while the others just show their fixed count.
    panel->EnableFaceCount(false);
    if (row.adjustable)
    {
        panel->SetFaceCount(row.defaultCount);
        panel->SetFaceCountMaximum(row.count);
        panel->EnableFaceCount(true);
    }
    else
    {
        panel->SetFaceCount(row.count);
    }

    QTE_Document* document = QTE_GetActiveDocument();
    if (document && document->m_pWindow)
    {
        char caption[128];
        snprintf(caption, sizeof(caption), "Создать (%s)", row.name);
        document->m_pWindow->SetCreateSelectedCaption(caption);
    }
}

QTE_SelectableObject* QTE_CommonBrushObjects::CreateObject(int index, QTE_BoxGizmo* gizmo)
{
    if (index < 0 || index >= QTE_BRUSH_PRIMITIVE_COUNT)
        return nullptr;
    return BuildTextured(index, gizmo);
}

const char* QTE_CommonBrushObjects::Name() const
{
    return "Примитивы";
}

void QTE_CommonBrushObjects::OnCreateMenuItemClick(int row)
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document || !document->m_pWindow || row < 0 || row >= QTE_BRUSH_PRIMITIVE_COUNT)
        return;
    QTE_ObjectPanel* panel = QTE_GetObjectPanel();
    // The shown count is saved and restored around the build, because the builders read the side
    // count from this control and the menu item must use the row's default.
    const int shown = panel->FaceCount();
    panel->SetFaceCount(g_BrushPrimitives[row].defaultCount);
    QTE_BrushObject* brush = BuildTextured(row, document->m_pBoxGizmo);
    // A rejected box leaves both the document and the selection unchanged.
    if (brush)
    {
        document->AddObject(brush);
        document->m_Selection.push_back(brush);
    }
    panel->SetFaceCount(shown);
}

void QTE_RegisterCommonBrushObjects(QTE_Document* document)
{
    document->m_Providers.push_back(new QTE_CommonBrushObjects);
}
