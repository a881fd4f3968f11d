#pragma once

#include "core/common/Vector.h"
#include "document/DocumentTool.h"

#include <memory>
#include <vector>

class QTE_HotkeyExecutor;
class QTE_ObjectClassDescriptor;
class QTE_Viewport;
class TQteDocumentWindow;

// An editing mode of the document windows: one process-wide instance per tool, told the viewport of
// each message before it gets the message. Its viewport is one of a live window or null: a window that
// goes takes back what the tools keep of it.
class QTE_Tool : public QTE_DocumentTool
{
public:
    // Bound to the hotkey command set of that name; none for null.
    explicit QTE_Tool(const char* commandSet = nullptr);
    ~QTE_Tool() override;
    QTE_Tool(const QTE_Tool&) = delete;
    QTE_Tool& operator=(const QTE_Tool&) = delete;

    virtual int GetID() { return 0; }
    // Button 0 left, 1 middle, 2 right.
    virtual bool OnMouseDown(int /*button*/, bool /*doubleClick*/) { return false; }
    virtual bool OnMouseUp(int /*button*/) { return false; }
    virtual bool OnKeyDown(int /*virtualKey*/) { return false; }
    virtual bool OnKeyUp(int /*virtualKey*/) { return false; }
    // Once per frame of the viewport under the cursor. A 2D view pans by the delta (twice its pixels
    // over the zoom) and a new box follows the cursor; true. A 3D view answers false, so the camera
    // takes the delta.
    virtual bool OnMouseMove(const Vector& delta);
    virtual void OnDeactivate() {}
    virtual void OnActivate() {}
    // In the viewport's pixel space, 2D views only.
    virtual void RenderOverlay() {}
    virtual void Shutdown() {}
    // While true every viewport redraws on every heartbeat.
    virtual bool IsBusy() { return false; }
    // The point-entity tool's class, as the object lists chose it, and its "Создать" item; the other
    // tools ignore both.
    virtual void SetEntityClass(const char* /*name*/, QTE_ObjectClassDescriptor* /*objectClass*/) {}
    virtual void CreateEntity() {}

    // The window is going: the tool lets go of its viewports and of what it made of its document.
    virtual void ReleaseWindow(const TQteDocumentWindow& window);

    void SetViewport(QTE_Viewport* viewport) { m_pViewport = viewport; }
    QTE_Viewport* GetViewport() const { return m_pViewport; }
    // A button message (QTE_WM_*) as the operation it stands for; others are logged and answer false.
    bool ReciveMouseMessage(unsigned int message);
    // QTE_WM_KEYDOWN presses the key; any other message releases it.
    bool ReciveKeyMessage(int virtualKey, unsigned int message);

protected:
    std::unique_ptr<QTE_HotkeyExecutor> m_pHotkeys;
    QTE_Viewport* m_pViewport = nullptr;
};

// Appends a tool to the registry, which owns it.
void QTE_RegisterTool(QTE_Tool* tool);
// The registered tools in registry order.
std::vector<QTE_Tool*> QTE_GetTools();
// Forgets the registered tools without destroying them.
void QTE_ClearToolRegistry();
// The first registered tool with that id; an unknown id ends the process.
QTE_Tool* QTE_SelectTool(int id);
// Every registered tool lets go of what it keeps of the window.
void QTE_ReleaseWindowFromTools(const TQteDocumentWindow& window);
// Each tool in registry order is shut down, then destroyed.
void QTE_ShutdownTools();
