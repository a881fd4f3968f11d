#pragma once

class QTE_DocumentViewport;
class QTE_MenuNode;
class QTE_ObjectClassDescriptor;
class QTE_DocumentTool;

// What the document asks of the window that shows it. The views' document window implements it;
// tests use simple records.
class QTE_DocumentWindowLink
{
public:
    // Asks the four viewports to redraw, unless the window is closing.
    virtual void RequestRedraw() = 0;
    // Refills the main window's history list from the document's history.
    virtual void RefreshHistoryList() = 0;
    // True while the window is being destroyed.
    virtual bool IsClosing() const = 0;
    // The map's file name without folders, shown by the window.
    virtual void SetFileName(const char* name) = 0;

    // Ids of the window's tools.
    static constexpr int TOOL_VERTEX = 5;
    static constexpr int TOOL_POINT_ENTITY = 7;
    static constexpr int TOOL_TERRAIN = 8;

    // The viewport whose panel is under the mouse cursor; null when none is (and for a window
    // without viewports).
    virtual QTE_DocumentViewport* ViewportUnderCursor() const { return nullptr; }
    // The first of the window's four viewports.
    virtual QTE_DocumentViewport* FirstViewport() const { return nullptr; }
    // The grid step in whole units.
    virtual int GridStep() const { return 16; }
    // The id of the active tool; 0 when none is active.
    virtual int ActiveToolId() const { return 0; }
    // The active tool; null when none is active.
    virtual QTE_DocumentTool* ActiveTool() const { return nullptr; }
    // The point-entity tool places entities of that class (null when the classes lack it).
    virtual void SetPointEntityClass(const char*, QTE_ObjectClassDescriptor*) {}
    // Viewport 0 to 3 of the window; null where there is none.
    virtual QTE_DocumentViewport* Viewport(int index) const { return index == 0 ? FirstViewport() : nullptr; }
    // Grid snapping is switched on.
    virtual bool GridSnapOn() const { return true; }
    // The right-button menu's "Создать" item (miCreateItem), which lists the primitives; null when none.
    virtual QTE_MenuNode* CreateItemMenu() { return nullptr; }
    // The caption of the right-button menu's item that creates the chosen object (miCreateSelectedObject).
    virtual void SetCreateSelectedCaption(const char*) {}
    // The viewport the right-button menu was opened in and the menu's point in that viewport's client
    // area; false when no menu was opened in a viewport.
    virtual bool ContextMenuPoint(QTE_DocumentViewport*&, float&, float&) const { return false; }
    // The mouse cursor's position in the client area of the viewport's panel; false when the window
    // cannot tell (no such panel).
    virtual bool CursorClientPosition(const QTE_DocumentViewport*, float&, float&) const { return false; }
    // The virtual key is down on the keyboard; the generic Shift, Ctrl and Alt codes are down while
    // either side's key is.
    virtual bool IsKeyDown(int /*virtualKey*/) const { return false; }
    // Opens the right-button menu (PopupRightButton) for the viewport at the cursor.
    virtual void ShowContextMenu(QTE_DocumentViewport*) {}
    // Opens the menu pmCreateBrush, whose one item creates the chosen object in the box gizmo, at the
    // screen point.
    virtual void PopupCreateBrush(int /*screenX*/, int /*screenY*/) {}
    // One heartbeat of the render thread, on the GUI thread: redraws the views that need it. True
    // while a view still has a redraw to do (a request not yet served, a motion, a busy tool), so the
    // heartbeat goes on; false when the views are at rest and it may wait to be woken.
    virtual bool HeartBeatTimer() { return false; }
    // The map was read from a file: a 3D view that shows none of it turns to it.
    virtual void MapLoaded() {}

protected:
    ~QTE_DocumentWindowLink() = default;
};
