#pragma once

#include <cstdint>
#include <functional>

class QTE_Document;
class QTE_DocumentViewport;
class QTE_SelectableObject;

// The colour-index pick: candidates are drawn in flat colours that encode their place in a list, one
// pixel is read back at the mouse point and its colour turned back into the object. A pick is queued
// on the document and run in the chosen viewport's next frame, after its projection is set up and
// before the map is drawn. Embedded in each document; GUI thread only, with the viewport's GL context
// current.
struct QTE_SelectionHelper
{
    enum
    {
        STATE_OBJECT_PICK = 0,
        STATE_CUSTOM_PICK = 1,
        STATE_IDLE = 2
    };

    using DrawCallback = std::function<void()>;
    // The colour value read back: red + green × 256 + blue × 65536.
    using CustomResultCallback = std::function<void(uint32_t)>;
    // The picked object or null; the second argument is always 1.
    using ObjectResultCallback = std::function<void(QTE_SelectableObject*, int)>;

    // x, y, width, height of the GL viewport, read before each read-back.
    int32_t m_iViewport[4] = {};
    // Window coordinates of a custom pick, origin at the top left.
    int32_t m_iCustomX = 0;
    int32_t m_iCustomY = 0;
    DrawCallback m_CustomDraw;
    CustomResultCallback m_CustomResult;
    // Set when a custom pick is requested, cleared when a pick starts running: a result callback that
    // asks for another custom pick keeps the pick queued.
    bool m_bRequeued = false;
    int32_t m_iState = STATE_IDLE;
    QTE_Document* m_pDocument = nullptr;
    ObjectResultCallback m_ObjectResult;
    // Where the queued pick must run; null when idle.
    QTE_DocumentViewport* m_pViewport = nullptr;
    // Window coordinates of an object pick, origin at the top left.
    int32_t m_iPickX = 0;
    int32_t m_iPickY = 0;

    // Idle, bound to the document, no custom pick.
    void Init(QTE_Document* document);
    // Queues a custom pick and asks the window to redraw.
    void RequestPick(int x, int y, DrawCallback draw, CustomResultCallback result);
    // Runs the queued pick when the document's current viewport is the pick viewport.
    void ProcessPick();
    // The object pass over the document's whole object list; the picked object or null.
    QTE_SelectableObject* PickObject();
    // The part of the object (a gizmo's parts, a brush's faces) under the object-pick point; -1 when
    // none. The caller sets up the GL state; the buffers are not cleared.
    int PickGizmoHandle(QTE_SelectableObject* gizmo);

private:
    // The colour value under the window point, reading the GL viewport first; 0 outside it.
    uint32_t ReadPixel(int x, int y);
    void ClearBuffers();
};
