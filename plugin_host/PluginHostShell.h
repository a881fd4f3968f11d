#pragma once

#include "plugins/plugin_api/RenderRecords.h"

class QTE_DocumentViewport;
class QTE_MenuNode;
struct qe_gl_context_descriptor_s;

// What the host table reads of the editor's windows and views, which lie above the plug-in host: the
// settings window, the model browser and the document's viewports. The user interface installs it at
// start-up; tests install simple records. Until then the base answers: no window visible, no views.
class QTE_PluginHostShell
{
public:
    virtual ~QTE_PluginHostShell() = default;

    // The settings window, and the index (into the game-configuration list) chosen in its configuration
    // combo; -1 when nothing is chosen.
    virtual bool IsSettingsWindowVisible() const;
    virtual int SettingsGameConfigIndex() const;

    // The model browser, its preview camera and its preview's two view-state values.
    virtual bool IsModelBrowserVisible() const;
    virtual const re_camera_s* ModelBrowserCamera() const;
    virtual void ModelBrowserViewState(float* first, float* second) const;

    // The first 48 bytes of the viewport's record (its four view vectors, in its own order); null when
    // the viewport has none.
    virtual const void* ViewportViewVectors(QTE_DocumentViewport* viewport) const;
    // The viewport's last frame duration and its own time, in seconds.
    virtual void ViewportTimes(QTE_DocumentViewport* viewport, float* frameTime, float* time) const;

    // The textures browser's GL view, which shares lists with every view; null until it exists.
    virtual qe_gl_context_descriptor_s* TexturesBrowserView() const;
    // True while the main window exists and its close event has not run.
    virtual bool IsMainWindowOpen() const;

    // The splash window's status line. GUI thread.
    virtual void SplashStatus(const char* text) const;
    // The main window's File > Export and File > Import submenus, which receive the map-format
    // plug-ins' items; null when there is no main window. GUI thread.
    virtual QTE_MenuNode* ExportMenu() const;
    virtual QTE_MenuNode* ImportMenu() const;
};

// Null restores the base.
void QTE_SetPluginHostShell(QTE_PluginHostShell* shell);
const QTE_PluginHostShell& QTE_GetPluginHostShell();
