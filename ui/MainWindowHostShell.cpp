/*
 * Each accessor forwards one question to an editor window through qteConfigForm,
 * qteTexturesBrowser, qteMainWindow or qteModelBrowser, any of which may be null. When that window
 * is missing, the answer is neutral: false, -1 or null. The main window counts as open only until
 * its m_bClosing flag is set.
 */
#include "ui/MainWindowHostShell.h"

#include "ui/MainMenuNode.h"
#include "ui/QteConfigForm.h"
#include "ui/QteMainWindow.h"
#include "ui/QteModelBrowser.h"
#include "ui/QteSplashWindow.h"
#include "ui/QteTexturesBrowser.h"

bool QTE_MainWindowHostShell::IsSettingsWindowVisible() const
{
    return qteConfigForm && qteConfigForm->IsShown();
}

int QTE_MainWindowHostShell::SettingsGameConfigIndex() const
{
    return qteConfigForm ? qteConfigForm->ChosenGameConfigIndex() : -1;
}

qe_gl_context_descriptor_s* QTE_MainWindowHostShell::TexturesBrowserView() const
{
    return qteTexturesBrowser ? qteTexturesBrowser->glContext() : nullptr;
}

bool QTE_MainWindowHostShell::IsMainWindowOpen() const
{
    return qteMainWindow && !qteMainWindow->m_bClosing;
}

QTE_MenuNode* QTE_MainWindowHostShell::ExportMenu() const
{
    return qteMainWindow ? qteMainWindow->ExportMenuNode() : nullptr;
}

QTE_MenuNode* QTE_MainWindowHostShell::ImportMenu() const
{
    return qteMainWindow ? qteMainWindow->ImportMenuNode() : nullptr;
}

void QTE_MainWindowHostShell::SplashStatus(const char* text) const
{
    // The text goes in as the argument of "%s", so a percent sign inside it is printed as it
    // stands rather than read as a format.
    QTE_SplashStatus("%s", text);
}

bool QTE_MainWindowHostShell::IsModelBrowserVisible() const
{
    return qteModelBrowser && qteModelBrowser->isVisible();
}

const re_camera_s* QTE_MainWindowHostShell::ModelBrowserCamera() const
{
    return qteModelBrowser ? qteModelBrowser->GetCamera() : nullptr;
}

void QTE_MainWindowHostShell::ModelBrowserViewState(float* frameTime, float* time) const
{
    // Without a model browser the two outputs are left untouched, so the caller has to give them
    // starting values.
    if (qteModelBrowser)
        qteModelBrowser->GetViewState(frameTime, time);
}
