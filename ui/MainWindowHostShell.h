#pragma once

#include "views/ViewportHostShell.h"

// What the plug-in host reads of the editor's windows: the viewports through the views' part, the
// settings window and its chosen configuration, the textures browser's view, whether the main window
// is open and its File > Import and File > Export submenus, and the splash window's status line.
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
};
