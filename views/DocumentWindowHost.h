#pragma once

#include <string>

class QKeyEvent;
class QWidget;
class QTE_BasicPlugin;
class QTE_DocumentViewport;
class QTE_HistoryListView;
class QTE_ObjectProvider;
class TQteDocumentWindow;

// What a document window needs of the main window, the console and the other forms of the user
// interface. The main window fills it at start-up; until then the base stands for a frame without
// any of them: keys allowed, no console, no lists, every dialog cancelled, the select tool chosen
// directly.
class QTE_DocumentWindowHost
{
public:
    virtual ~QTE_DocumentWindowHost() = default;

    // False while a form that takes typed keys (an editing tool window) is the active window. Keys typed
    // into any window but the document window's own never reach the views.
    virtual bool KeysAllowed() const { return true; }
    // Gives the keyboard focus to the main window's zero-size focus sink.
    virtual void FocusSink() {}
    // The key, with the modifiers held, is a shortcut of the main window's menu, which takes it.
    virtual bool IsMainMenuShortCut(const QKeyEvent& /*key*/) const { return false; }
    virtual bool ConsoleVisible() const { return false; }
    virtual void ToggleConsole() {}
    // The select tool's button: the active document window takes tool 1.
    virtual void SelectToolButtonClick(TQteDocumentWindow& window);
    virtual void SyncToolButtons(int /*toolId*/) {}
    // The texture plug-in of the document window activated last; not owned.
    virtual QTE_BasicPlugin* BoundTexturePlugin() const { return nullptr; }
    virtual void BindTexturePlugin(QTE_BasicPlugin* /*plugin*/) {}
    // The object-type box and the object box.
    virtual void ClearObjectTypes() {}
    virtual void ClearObjects() {}
    virtual void AddObjectType(const char* /*name*/, QTE_ObjectProvider* /*provider*/) {}
    virtual void SelectObjectType(int /*index*/) {}
    virtual void SelectObject(int /*index*/) {}
    virtual int ObjectTypeIndex() const { return -1; }
    virtual int ObjectIndex() const { return -1; }
    // cbObjectsTypeChange and cbObjectsChange.
    virtual void ObjectTypeChanged() {}
    virtual void ObjectChanged() {}
    // The history list and its status line; null without them.
    virtual QTE_HistoryListView* HistoryList() { return nullptr; }
    // Saves the window's map as Файл > Сохранить does onto its file, or through the save dialog as
    // Сохранить как does; true when the map was written. Every refusal or failure has been said.
    virtual bool SaveMap(TQteDocumentWindow& /*window*/, bool /*withDialog*/) { return false; }
    // The window has closed; the last one switches the document interface off.
    virtual void DocumentWindowClosed(TQteDocumentWindow* /*window*/) {}
    // The ray-tracer window, modal.
    virtual void ShowRayTracer() {}
    // The reference-image dialog for the viewport, its client area's top left corner at that screen
    // point.
    virtual void ShowReferenceLoad(QTE_DocumentViewport* /*viewport*/, int /*left*/, int /*top*/) {}
    // The reference-image dialog's client size, for centring it over a panel.
    virtual void ReferenceLoadSize(int& width, int& height) const { width = height = 0; }
};

// Null restores the base.
void QTE_SetDocumentWindowHost(QTE_DocumentWindowHost* host);
QTE_DocumentWindowHost& QTE_GetDocumentWindowHost();
