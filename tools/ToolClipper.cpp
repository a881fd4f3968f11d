/*
 * Implements the clipper tool, which cuts the selected brushes by a plane through the line between
 * the document's two generic handles and the view's depth axis. A left click on empty space starts
 * the line. While a handle is held, or while the active map is not the one the pieces came from,
 * RenderScene calls SplitSelection each frame to rebuild the owned front and back piece lists and
 * then draws them. ApplyClip splits once more, swaps the selected brushes for the kept pieces and
 * pushes a single replace action. m_pPiecesDocument ties the pieces to their map, and DeletePieces
 * frees them on activation, window release, shutdown and destruction.
 */
#include "tools/ToolClipper.h"

#include "engine/GLEntryPoints.h"

#include "core/ActiveDocument.h"
#include "core/Plane.h"
#include "document/BrushActions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/EditorHandles.h"
#include "document/MapFace.h"
#include "document/RenderQue.h"
#include "document/ReplaceAction.h"
#include "document/ViewAxes.h"
#include "tools/ToolInput.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
enum
{
    BUTTON_LEFT = 0
};

constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_X = 88;
// The tool ID passed to the window's SetTool when Esc leaves the clipper.
constexpr int SELECT_TOOL = 1;
// The line's continuations run out of any map.
constexpr float LINE_REACH = 900000.0f;
// How far the third plane point lies behind the first end along the depth axis. Any nonzero
// distance keeps the three points off one line, because the line itself is not parallel to the
// depth axis.
constexpr float PLANE_POINT_DEPTH = 100.0f;
// glLineStipple repeats each bit of the pattern this many times.
constexpr GLint DISCARDED_STIPPLE_FACTOR = 15;
constexpr GLushort DISCARDED_STIPPLE_PATTERN = 0x5555;

// The line's ends are the centres of the bounds of generic handles 0 and 1.
Vector HandleCentre(const QTE_Document& document, int index)
{
    return document.m_pGenericHandles[index]->BoundsCentre();
}

// A unit vector along axis 0, 1 or 2. It is crossed with the line to get the plane's normal and
// also sets the third plane point.
Vector AxisVector(int axis)
{
    Vector k;
    k[axis] = 1.0f;
    return k;
}

// Emits one GL_LINES segment, so it must be called between glBegin and glEnd.
void Line(const Vector& from, const Vector& to)
{
    glVertex3f(from.x, from.y, from.z);
    glVertex3f(to.x, to.y, to.z);
}
} // namespace

// The tool owns its pieces, so they are freed together with it.
QTE_ToolClipper::~QTE_ToolClipper()
{
    DeletePieces();
}

// Buttons other than the left one only capture the mouse. The left button's pick resolves later
// through the callback, which captures the viewport so the result applies where the click happened
// even if m_pViewport has changed by then.
bool QTE_ToolClipper::OnMouseDown(int button, bool /*doubleClick*/)
{
    QTE_Viewport* viewport = m_pViewport;
    if (!viewport)
        return false;
    if (button != BUTTON_LEFT)
    {
        viewport->CaptureMouse();
        return true;
    }
    QTE_QueuePickAtCursor(viewport, [this, viewport](QTE_SelectableObject* picked, int)
                          { OnPickResult(viewport, picked); });
    return true;
}

// Only a click on empty space starts a line; a picked object, such as a handle, handles the drag
// itself. Both handles are shown and the first jumps to the cursor. Selecting the second makes it
// follow the cursor, and RenderScene re-splits each frame while it is selected.
void QTE_ToolClipper::OnPickResult(QTE_Viewport* viewport, QTE_SelectableObject* picked)
{
    QTE_Document* document = QTE_ViewportDocument(viewport);
    if (picked || !document)
        return;
    for (QTE_SelectableObject* handle : document->m_pGenericHandles)
        handle->m_bVisible = true;
    static_cast<QTE_GenericGizmoHandle*>(document->m_pGenericHandles[0])->MoveToCursor(viewport);
    // The second end follows the cursor while the button is held: the line is dragged out from here.
    document->m_pGenericHandles[1]->OnSelect(viewport);
}

// Clearing the handles' selected flags stops the per-frame re-split in RenderScene, so the pieces
// stay as they were last split.
bool QTE_ToolClipper::OnMouseUp(int /*button*/)
{
    if (QTE_Document* document = QTE_ViewportDocument(m_pViewport))
    {
        for (QTE_SelectableObject* handle : document->m_pGenericHandles)
            handle->m_bSelected = false;
    }
    if (m_pViewport)
        m_pViewport->m_bCursorCaptured = false;
    return false;
}

bool QTE_ToolClipper::OnKeyDown(int virtualKey)
{
    switch (virtualKey)
    {
    // Enter with no valid line changes nothing, because ApplyClip returns as soon as
    // SplitSelection reports no plane.
    case KEY_ENTER:
        ApplyClip();
        return true;
    case KEY_ESCAPE:
        if (m_pViewport && m_pViewport->m_pWindow)
            m_pViewport->m_pWindow->SetTool(SELECT_TOOL);
        return true;
    case KEY_X:
        // X changes only which side counts as kept. The pieces are not cut again; they are just
        // redrawn.
        CyclePreviewMode();
        if (m_pViewport)
            m_pViewport->RequestRedraw();
        return true;
    default:
        return false;
    }
}

// Reverses OnActivate's hiding of the active document's selection. The pieces are not freed here.
void QTE_ToolClipper::OnDeactivate()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    for (QTE_SelectableObject* object : document->m_Selection)
        object->m_bVisible = true;
    document->HideGenericHandles();
}

void QTE_ToolClipper::OnActivate()
{
    // Every activation starts with both sides kept (3).
    m_iPreviewMode = KEEP_BACK | KEEP_FRONT;
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    for (QTE_SelectableObject* object : document->m_Selection)
        object->m_bVisible = false;
    DeletePieces();
    // The preview is taken as the window's first viewport sees the line; the tool works in no
    // viewport until the next message reaches it.
    const QTE_DocumentViewport* first = document->m_pWindow ? document->m_pWindow->FirstViewport() : nullptr;
    SplitSelection(document, QTE_GetViewAxes(first).depth);
    m_pViewport = nullptr;
}

// The re-split follows the handle being dragged and also cuts the active map's selection when the
// existing pieces belong to another map.
void QTE_ToolClipper::RenderScene(QTE_Document& document)
{
    QTE_SelectableObject* const* handles = document.m_pGenericHandles;
    const bool otherMapsPieces = m_pPiecesDocument != &document && &document == QTE_GetActiveDocument();
    if (handles[0]->m_bSelected || handles[1]->m_bSelected || otherMapsPieces)
        SplitSelection(&document, PreviewDepthAxis());

    // The line is drawn only when both ends are shown and only in the viewport the tool works in.
    if (handles[0]->m_bVisible && handles[1]->m_bVisible && m_pViewport &&
        document.m_pCurrentViewport == m_pViewport)
    {
        const Vector a = HandleCentre(document, 0);
        const Vector b = HandleCentre(document, 1);
        // dir points from b to a, so one white continuation runs past a and the other past b, both
        // along the line.
        const Vector dir = NormalizeOrUp(a - b);
        // Binding texture 0 lets the lines take their plain colours.
        glBindTexture(GL_TEXTURE_2D, 0);
        glBegin(GL_LINES);
        glColor3ub(64, 0, 255);
        Line(a, b);
        glColor3f(1.0f, 1.0f, 1.0f);
        Line(a, a + dir * LINE_REACH);
        Line(b, b - dir * LINE_REACH);
        glEnd();
    }

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    // Pieces are drawn only into the map they were cut from, textured and depth-tested.
    if (m_pPiecesDocument == &document)
    {
        DrawPieces(document, m_BackPieces, KEEP_BACK);
        DrawPieces(document, m_FrontPieces, KEEP_FRONT);
    }
    document.m_pRenderQue->Flush();
}

// Returns without drawing when the document has no current viewport, because the render type is
// read from it.
void QTE_ToolClipper::DrawPieces(const QTE_Document& document, MiniVector<QTE_BrushObject*>& pieces, int side)
{
    if (!document.m_pCurrentViewport)
        return;
    // Example: with mode 2 (KEEP_FRONT) and side KEEP_BACK (1), 2 & 1 = 0, so the back pieces are
    // drawn as discarded.
    const bool kept = (m_iPreviewMode & side) != 0;
    const int renderType = document.m_pCurrentViewport->RenderType();
    if (!kept)
    {
        // Stipple is enabled once for the whole list and disabled after it, so it does not carry
        // over to the other list.
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(DISCARDED_STIPPLE_FACTOR, DISCARDED_STIPPLE_PATTERN);
    }
    for (QTE_BrushObject* piece : pieces)
    {
        piece->SetColor(kept ? Vector(1, 1, 1) : Vector(1, 0, 0));
        switch (renderType)
        {
        case QTE_DocumentViewport::RENDER_TEXTURED:
            if (kept)
            {
                piece->DrawTextured();
                break;
            }
            // The discarded side shows as a tint over what lies behind it.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_COLOR, GL_DST_COLOR);
            piece->DrawFlat();
            glDisable(GL_BLEND);
            break;
        // These modes draw kept and discarded pieces textured alike; only the colour set above
        // marks them apart.
        case QTE_DocumentViewport::RENDER_LIGHTED:
        case QTE_DocumentViewport::RENDER_LIGHTMAP_SCALE:
        case QTE_DocumentViewport::RENDER_EFFECTS:
            piece->DrawTextured();
            break;
        case QTE_DocumentViewport::RENDER_FLAT:
            piece->DrawFlat();
            break;
        case QTE_DocumentViewport::RENDER_WIREFRAME:
            piece->DrawWireframe();
            break;
        case QTE_DocumentViewport::RENDER_COLLISION:
            piece->DrawShape();
            break;
        default:
            break;
        }
    }
    if (!kept)
        glDisable(GL_LINE_STIPPLE);
}

// The normal is k × (b − a), which is perpendicular to both the line and the depth axis. Example:
// with depth axis z, a = (0,0,0) and b = (10,0,0), k × (10,0,0) = (0,10,0). That normalises to
// (0,1,0), and dist = a·n = 0.
bool QTE_ToolClipper::MakeClipFace(const QTE_Document& document, QTE_MapFace* face, int depthAxis) const
{
    const Vector a = HandleCentre(document, 0);
    const Vector b = HandleCentre(document, 1);
    const Vector k = AxisVector(depthAxis);
    const Vector normal = k.Cross(b - a);
    // A line that is a point, or that runs into the view, spans no plane: its points are collinear.
    if (normal == Vector())
        return false;
    face->m_Plane.normal = NormalizeOrUp(normal);
    face->m_Plane.dist = a.Dot(face->m_Plane.normal);
    // b, a and a − k·100 all lie on the plane, because both k and b − a are perpendicular to the
    // normal.
    face->m_vPlanePoints[0] = PreciseVector(b);
    face->m_vPlanePoints[1] = PreciseVector(a);
    face->m_vPlanePoints[2] = PreciseVector(a - k * PLANE_POINT_DEPTH);
    return true;
}

void QTE_ToolClipper::UpdatePreview()
{
    if (QTE_Document* document = QTE_GetActiveDocument())
        SplitSelection(document, PreviewDepthAxis());
}

int QTE_ToolClipper::PreviewDepthAxis() const
{
    return m_pViewport ? QTE_GetViewAxes(m_pViewport).depth : m_iDepthAxis;
}

// Each call first frees the previous pieces and records the document, so the lists always belong
// to m_pPiecesDocument. The cutting face is built with the document's current texture.
bool QTE_ToolClipper::SplitSelection(QTE_Document* document, int depthAxis,
                                     MiniVector<QTE_ObjectGroup*>* frontOwners,
                                     MiniVector<QTE_ObjectGroup*>* backOwners)
{
    // The axis is stored before the plane check, so even a split that fails sets the axis Enter
    // later cuts along.
    m_iDepthAxis = depthAxis;
    DeletePieces();
    m_pPiecesDocument = document;
    QTE_MapFace face(0, document->m_pCurrentTexture, nullptr);
    const bool plane = MakeClipFace(*document, &face, depthAxis);
    if (plane)
    {
        for (QTE_SelectableObject* object : document->m_Selection)
        {
            // Selected groups, entities and other non-brush objects are not cut.
            if (object->Classify() != SO_BRUSH)
                continue;
            QTE_BrushObject* front = nullptr;
            QTE_BrushObject* back = nullptr;
            // Either output may be null; only the non-null pieces are listed.
            static_cast<QTE_BrushObject*>(object)->SplitByFace(&face, &front, &back);
            for (auto [piece, list, owners] : {std::tuple{front, &m_FrontPieces, frontOwners},
                                               std::tuple{back, &m_BackPieces, backOwners}})
            {
                if (!piece)
                    continue;
                piece->m_pDocument = document;
                list->push_back(piece);
                // Each owner list stays parallel to its piece list, because both are pushed only
                // for a non-null piece.
                if (owners)
                    owners->push_back(object->m_pParentGroup);
            }
        }
    }
    document->SetViewportsRedraw(1);
    return plane;
}

void QTE_ToolClipper::ApplyClip()
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    // The pieces are cut again from what is selected now (a group picked meanwhile joined it), along
    // the plane the preview showed last.
    MiniVector<QTE_ObjectGroup*> frontOwners;
    MiniVector<QTE_ObjectGroup*> backOwners;
    // When there is no plane, the document is left untouched and no undo step is pushed.
    if (!SplitSelection(document, m_iDepthAxis, &frontOwners, &backOwners))
        return;

    auto action = std::make_unique<QTE_ReplaceAction>("Разрезание");
    action->LeavesNothingSelected();
    MiniVector<QTE_BrushObject*> brushes;
    // The brushes are collected before ClearSelection empties the selection.
    for (QTE_SelectableObject* object : document->m_Selection)
    {
        if (object->Classify() == SO_BRUSH)
            brushes.push_back(static_cast<QTE_BrushObject*>(object));
    }
    // The cut leaves nothing selected. What the preview hid and the cut keeps (groups, entities,
    // terrain) is shown again: a group stores its hidden flag in the map, and a hidden entity could not
    // be clicked any more.
    for (QTE_SelectableObject* object : document->m_Selection)
        object->m_bVisible = true;
    document->ClearSelection();
    // The groups and brush entities the cut brushes leave, each once.
    std::vector<QTE_ObjectGroup*> formerOwners;
    for (QTE_BrushObject* brush : brushes)
    {
        // The linear search keeps each owner once, including null for the world.
        if (std::find(formerOwners.begin(), formerOwners.end(), brush->m_pParentGroup) == formerOwners.end())
            formerOwners.push_back(brush->m_pParentGroup);
        // The removal is recorded before the brush leaves the document.
        action->RecordRemoval(brush);
        document->RemoveObject(brush);
    }

    // A piece takes its brush's place in the group or brush entity the brush was taken out of: a
    // brush entity must not be left without its brushes. Removing a brush deletes no group or entity.
    for (auto [list, owners, side] : {std::tuple{&m_FrontPieces, &frontOwners, KEEP_FRONT},
                                      std::tuple{&m_BackPieces, &backOwners, KEEP_BACK}})
    {
        const bool kept = (m_iPreviewMode & side) != 0;
        // The index i pairs each piece with the owner of the brush it was cut from.
        for (uint32_t i = 0; i < list->count; ++i)
        {
            QTE_BrushObject* piece = (*list)[i];
            if (!kept)
            {
                delete piece;
                continue;
            }
            piece->CalcBounds();
            document->AddObject(piece);
            // The piece rejoins that owner, or the world when the owner is null.
            QTE_JoinOwner(piece, (*owners)[i]);
        }
        if (!kept)
            list->clear();
    }
    for (const MiniVector<QTE_BrushObject*>* pieces : {&m_FrontPieces, &m_BackPieces})
    {
        for (QTE_BrushObject* piece : *pieces)
            action->RecordAddition(piece);
    }
    // A side left out can take all of a brush entity's brushes.
    for (QTE_ObjectGroup* owner : formerOwners)
        action->RemoveIfEmptied(*document, owner);
    QTE_ReplaceAction::Push(std::move(action), document);
    // The lists are cleared without deleting anything, because the kept pieces now belong to the
    // document.
    m_FrontPieces.clear();
    m_BackPieces.clear();
}

// The modes cycle 1 (back only), 2 (front only), 3 (both): 1 % 3 + 1 = 2, 2 % 3 + 1 = 3, and 3 % 3
// + 1 = 1.
void QTE_ToolClipper::CyclePreviewMode()
{
    m_iPreviewMode = m_iPreviewMode % 3 + 1;
}

// Pieces cut from any other map stay.
void QTE_ToolClipper::ReleaseWindow(const TQteDocumentWindow& window)
{
    QTE_Tool::ReleaseWindow(window);
    if (m_pPiecesDocument == window.m_pDocument.get())
        DeletePieces();
}

void QTE_ToolClipper::Shutdown()
{
    DeletePieces();
}

// Freeing and then clearing both lists and the document pointer means repeated calls do nothing
// more.
void QTE_ToolClipper::DeletePieces()
{
    for (MiniVector<QTE_BrushObject*>* list : {&m_FrontPieces, &m_BackPieces})
    {
        for (QTE_BrushObject* piece : *list)
            delete piece;
        list->clear();
    }
    m_pPiecesDocument = nullptr;
}
