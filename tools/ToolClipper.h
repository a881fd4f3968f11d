#pragma once

#include "core/common/MiniVector.h"
#include "views/Tool.h"

class QTE_BrushObject;
class QTE_Document;
class QTE_MapFace;
class QTE_ObjectGroup;
class QTE_SelectableObject;

// The clipper tool: cuts the selected brushes by the plane through a line drawn between the document's
// two generic handles in a 2D view and the view's depth axis. While it is active the selection is
// hidden and the pieces on both sides are previewed, the discarded side red and stippled; Enter cuts.
class QTE_ToolClipper : public QTE_Tool
{
public:
    static constexpr int ID = 6;
    // Bits of the preview mode: the sides that are kept.
    static constexpr int KEEP_BACK = 1;
    static constexpr int KEEP_FRONT = 2;

    ~QTE_ToolClipper() override;

    int GetID() override { return ID; }
    // Middle or right: the view takes the mouse (a 2D view pans). Left: a pick for OnPickResult.
    bool OnMouseDown(int button, bool doubleClick) override;
    // Ends the drag of a line end and the capture; false.
    bool OnMouseUp(int button) override;
    // Enter cuts, Esc returns to the select tool, X cycles the preview mode; true for these.
    bool OnKeyDown(int virtualKey) override;
    bool OnKeyUp(int /*virtualKey*/) override { return false; }
    // The selection shows again and the line ends hide.
    void OnDeactivate() override;
    // Hides the selection and previews it cut along the line left from the last use, keeping both sides.
    void OnActivate() override;
    // The selection shows as its pieces.
    bool BoxesTheSelection() const override { return false; }
    // The line in the viewport the tool works in, then the pieces, in the frames of the map they were
    // cut from; the active map's selection is cut again when the pieces are another map's.
    void RenderScene(QTE_Document& document) override;
    // The pieces of the window's map go with it.
    void ReleaseWindow(const TQteDocumentWindow& window) override;
    void Shutdown() override;

    // The left-button pick's result in the viewport it was queued for: empty space starts a new line
    // at the cursor, whose second end follows the cursor; a picked object does the rest itself.
    void OnPickResult(QTE_Viewport* viewport, QTE_SelectableObject* picked);
    // The cutting plane through the document's line and the depth axis (0 x, 1 y, 2 z); false, with the
    // face untouched, when the line is a point or runs along the depth axis.
    bool MakeClipFace(const QTE_Document& document, QTE_MapFace* face, int depthAxis) const;
    // The active document's selected brushes split again along the line as the tool's viewport sees it.
    void UpdatePreview();
    // The pieces of a list in the render type of the document's current viewport: kept white, discarded
    // red and stippled.
    void DrawPieces(const QTE_Document& document, MiniVector<QTE_BrushObject*>& pieces, int side);
    // Cuts the selected brushes along the line, keeping the preview mode's sides; one undo step.
    void ApplyClip();
    // 1 -> 2 -> 3 -> 1.
    void CyclePreviewMode();

    // Owned; the split's pieces on the plane's normal side and behind it, cut from the document's
    // brushes (null while there are none).
    MiniVector<QTE_BrushObject*> m_FrontPieces;
    MiniVector<QTE_BrushObject*> m_BackPieces;
    QTE_Document* m_pPiecesDocument = nullptr;
    // KEEP_* bits.
    int m_iPreviewMode = KEEP_BACK | KEEP_FRONT;

private:
    // Splits the selected brushes of the document by the plane along that depth axis into the piece
    // lists; false, with the lists left empty, when the line makes no plane. Given owner lists get,
    // parallel to the piece lists, the group or brush entity of each piece's brush (null: the world).
    bool SplitSelection(QTE_Document* document, int depthAxis,
                        MiniVector<QTE_ObjectGroup*>* frontOwners = nullptr,
                        MiniVector<QTE_ObjectGroup*>* backOwners = nullptr);
    void DeletePieces();
    // The viewport's depth axis, the last split's without a viewport.
    int PreviewDepthAxis() const;

    // The depth axis of the last split, which Enter cuts along.
    int m_iDepthAxis = 2;
};
