/*
 * Gives the host fallback answers about the editor's windows: nothing is visible, and there is no
 * camera, view or menu. The output-only calls do nothing. A file-local pointer starts at a static
 * base instance, and QTE_SetPluginHostShell swaps it. QTE_GetPluginHostShell reads through that
 * pointer, so callers always get a usable object.
 */
#include "plugin_host/PluginHostShell.h"

namespace
{
QTE_PluginHostShell g_baseShell;
// Never null: it starts at g_baseShell, and the setter maps null back to it.
QTE_PluginHostShell* g_shell = &g_baseShell;
} // namespace

bool QTE_PluginHostShell::IsSettingsWindowVisible() const
{
    return false;
}

int QTE_PluginHostShell::SettingsGameConfigIndex() const
{
    return -1;
}

bool QTE_PluginHostShell::IsModelBrowserVisible() const
{
    return false;
}

const re_camera_s* QTE_PluginHostShell::ModelBrowserCamera() const
{
    return nullptr;
}

// Both pointers are left unwritten, so a caller must set its own starting values.
void QTE_PluginHostShell::ModelBrowserViewState(float*, float*) const {}

const void* QTE_PluginHostShell::ViewportViewVectors(QTE_DocumentViewport*) const
{
    return nullptr;
}

void QTE_PluginHostShell::ViewportTimes(QTE_DocumentViewport*, float*, float*) const {}

qe_gl_context_descriptor_s* QTE_PluginHostShell::TexturesBrowserView() const
{
    return nullptr;
}

bool QTE_PluginHostShell::IsMainWindowOpen() const
{
    return false;
}

void QTE_PluginHostShell::SplashStatus(const char*) const {}

QTE_MenuNode* QTE_PluginHostShell::ExportMenu() const
{
    return nullptr;
}

QTE_MenuNode* QTE_PluginHostShell::ImportMenu() const
{
    return nullptr;
}

void QTE_SetPluginHostShell(QTE_PluginHostShell* shell)
{
    g_shell = shell ? shell : &g_baseShell;
}

const QTE_PluginHostShell& QTE_GetPluginHostShell()
{
    return *g_shell;
}
