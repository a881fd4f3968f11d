#pragma once

#include "brgui/UIGlyphBatch.h"
#include "core/common/MiniVector.h"
#include "core/common/Vector.h"
#include "document/EntityNode.h"
#include "ui/EntityGraphGeometry.h"

#include <vector>

struct PictavoImage;
struct cvar_s;
struct qe_gl_context_descriptor_s;
class TGLPanel;

// The entity graph editor's canvas: the shown nodes with their links, panned and zoomed, picked by
// drawing every item in its own colour and reading the pixel under the cursor. It keeps pointers to
// nodes that entities own; the nodes tell it when their sockets or they themselves go.
class QTE_EGEditorGUI final : public QTE_EntityGraphCanvas
{
public:
    // Loads the socket picture in the panel's view and registers the curve tessellation variable.
    explicit QTE_EGEditorGUI(TGLPanel* panel);
    // The nodes stay with their entities, unbound and without links.
    ~QTE_EGEditorGUI();
    QTE_EGEditorGUI(const QTE_EGEditorGUI&) = delete;
    QTE_EGEditorGUI& operator=(const QTE_EGEditorGUI&) = delete;

    // One frame, in the panel's pixel space: view, pending picks, nodes, links.
    void Draw();
    // One wheel step about the cursor.
    void ZoomStep(int wheel);
    // Starts panning: the cursor goes to the panel's centre.
    void StartPanning();
    // Empties the node list; the links from and into its nodes go, and the nodes are no longer bound.
    void ClearNodes();
    // Bound to the canvas, placed at its entity's origin and appended.
    void AddNode(QTE_EntityNode* node);

    Vector CursorCanvasPoint() const override;
    QTE_EGSocket* DraggedSocket() const override { return draggedSocket; }
    void SetDraggedSocket(QTE_EGSocket* socket) override { draggedSocket = socket; }
    void NodeSocketsGoing(QTE_EntityNode* node) override;
    void NodeDestroyed(QTE_EntityNode* node) override;

    // Gives the socket picture back to the image library, which goes before the forms at shutdown.
    void FreeSocketTexture();
    // The panel's view; null until the panel has one.
    qe_gl_context_descriptor_s* context() const;

    bool panning = false;
    // Within QTE_EG_MIN_ZOOM ... QTE_EG_MAX_ZOOM.
    float zoom = 1.0f;
    // x and y used.
    Vector pan;
    bool mouseDownPickPending = false;
    bool mouseUpPickPending = false;
    // Rebuilt by every pick pass.
    MiniVector<QTE_EGSelectableObject*> pickItems;
    // The output socket a link is being dragged from, or null.
    QTE_EGSocket* draggedSocket = nullptr;
    // The nodes shown, in drawing order; owned by their entities.
    MiniVector<QTE_EntityNode*> nodes;
    // Null when the panel had no view to load it in.
    PictavoImage* socketTexture = nullptr;

private:
    // The cursor in the panel's client pixels.
    void CursorClientPos(int& x, int& y) const;
    // The panel's centre on the screen.
    void PanelCentre(int& x, int& y) const;
    void ApplyView();
    void RebuildPickItems();
    void PickPass(bool mouseDown);
    void DrawNode(QTE_EntityNode& node);
    // Adds the strips of the node's links to the batch.
    void AddLinks(const QTE_EntityNode& node);
    void AddLink(const Vector& start, const Vector& end);
    // Draws and empties the link strips gathered so far.
    void DrawLinkStrips();

    TGLPanel* m_pPanel;
    cvar_s* m_pTessFactor;
    // A node's title and key labels, printed together; kept for its storage.
    CUIGlyphBatch m_NodeTexts;
    // The segments of the link strips gathered so far, two vertices each; kept for its storage.
    std::vector<QTE_EGStripVertex> m_LinkSegments;
};
