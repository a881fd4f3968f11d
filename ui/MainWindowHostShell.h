#pragma once

#include "views/ViewportHostShell.h"

// What the plug-in host reads of the editor's windows: the viewports through the views' part, the
// settings window and its chosen configuration, the textures browser's view, whether the main window is
// open, its File > Import and File > Export submenus, the splash window's status line, and the model
// browser's camera and clock while it shows.
class QTE_MainWindowHostShell : public QTE_ViewportHostShell
{
public:
    bool IsSettingsWindowVisible() const override;
    int SettingsGameConfigIndex() const override;
    qe_gl_context_descriptor_s* TexturesBrowserView() const override;
    bool IsMainWindowOpen() const override;
    QTE_MenuNode* ExportMenu() const override;
    QTE_MenuNode* ImportMenu() const override;
    void SplashStatus(const char* text) const override;
    bool IsModelBrowserVisible() const override;
    const re_camera_s* ModelBrowserCamera() const override;
    void ModelBrowserViewState(float* frameTime, float* time) const override;
};
