#include "ui/Forms.h"

#include "ui/EntityGraphCanvas.h"
#include "ui/InitThread.h"
#include "ui/ProcessExit.h"
#include "ui/QteAboutWindow.h"
#include "ui/QteAddGameConfig.h"
#include "ui/QteConfigForm.h"
#include "ui/QteConsole.h"
#include "ui/QteDefaultGameParamsForm.h"
#include "ui/QteDeleteCfgForm.h"
#include "ui/QteDocumentObjectsForm.h"
#include "ui/QteEntityGraphEditor.h"
#include "ui/QteFileSelectFormCategorized.h"
#include "ui/QteGameConfigWizard.h"
#include "ui/QteGameSelectionForm.h"
#include "ui/QteHollowThicknessDialog.h"
#include "ui/QteInputTextWindow.h"
#include "ui/QteInsertObjectForm.h"
#include "ui/QteMainWindow.h"
#include "ui/QteMapCompileWindow.h"
#include "ui/QteMapStatsForm.h"
#include "ui/QteModelBrowser.h"
#include "ui/QteMultipleEntsSelDialog.h"
#include "ui/QteObjectPropsWnd.h"
#include "ui/QtePanicForm.h"
#include "ui/QteProgressForm.h"
#include "ui/QteRayTracerWindow.h"
#include "ui/QteReferenceLoad.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteScaleForm.h"
#include "ui/QteScriptEditor.h"
#include "ui/QteSelectDirectoryForm.h"
#include "ui/QteSelectFilesForm.h"
#include "ui/QteSetupGeomOptions.h"
#include "ui/QteSoundBrowser.h"
#include "ui/QteSplashWindow.h"
#include "ui/QteStartupScreen.h"
#include "ui/QteTerrainEditor.h"
#include "ui/QteTextureApplication.h"
#include "ui/QteTexturesBrowser.h"
#include "ui/QteUpdatesWindow.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace
{
// The forms made, in order; a form that a parent destroyed with it is gone from here by itself.
std::vector<QPointer<QWidget>> g_Forms;

QWidget* CreateStartupScreen()
{
    auto* screen = new TQteStartupScreen(qteMainWindow);
    screen->m_CreateNewMap = [] { qteMainWindow->miCreateNewClick(); };
    screen->m_OpenMap = [] { qteMainWindow->miOpenClick(); };
    screen->m_SetupEditor = [] { qteMainWindow->miConfigClick(); };
    return screen;
}

// One step of the start: a form made, or the initialization thread started.
using FormStep = QWidget* (*)();

const FormStep FORM_STEPS[] = {
    []() -> QWidget* { return new TQteMainWindow; },
    []() -> QWidget*
    {
        auto* form = new TQtePanicForm(qteMainWindow);
        QTE_SetPanicFormsReady(true);
        return form;
    },
    // Makes the shared GL resources in its view, which the plug-ins start up in.
    []() -> QWidget* { return new TQteTexturesBrowser(nullptr); },
    []() -> QWidget* { return new TQteReferenceLoad(qteMainWindow); },
    // Above every window, on the screen's centre, until the hand-over.
    []() -> QWidget* { return new TQteSplashWindow; },
    []() -> QWidget* { return new TQteAboutWindow(qteMainWindow); },
    // Reads the game configurations.
    []() -> QWidget* { return new TQteConfigForm(nullptr); },
    // The plug-ins resolve game configurations while they load: the thread starts once the settings
    // window has read the list, with the browser's view free for it to take.
    []() -> QWidget*
    {
        TQteTexturesBrowser::ReleaseView();
        QTE_StartInitThread();
        return nullptr;
    },
    []() -> QWidget* { return new TQteAddGameConfig(qteMainWindow); },
    []() -> QWidget* { return new TQteGameSelectionForm(qteMainWindow); },
    []() -> QWidget* { return new TQteSelectFilesForm(qteMainWindow); },
    []() -> QWidget* { return new TQteSelectDirectoryForm(qteMainWindow); },
    []() -> QWidget* { return new TQteTextureApplication(qteMainWindow); },
    []() -> QWidget* { return new TQteHollowThicknessDialog(qteMainWindow); },
    CreateStartupScreen,
    // Installs the document loader's progress calls.
    []() -> QWidget* { return new TQteProgressForm(qteMainWindow); },
    []() -> QWidget* { return new TQteObjectPropsWnd(qteMainWindow); },
    // The brush-entity command's notice.
    []() -> QWidget* { return new TQteMultipleEntsSelDialog(qteMainWindow); },
    []() -> QWidget* { return new TQteRayTracerWindow(qteMainWindow); },
    []() -> QWidget* { return new TQteMapCompileWindow(qteMainWindow); },
    []() -> QWidget* { return new TQteInputTextWindow(qteMainWindow); },
    []() -> QWidget* { return new TQteDefaultGameParamsForm(qteMainWindow); },
    []() -> QWidget* { return new TQteModelBrowser(qteMainWindow); },
    []() -> QWidget* { return new TQteScaleForm(qteMainWindow); },
    // The terrain tool shows it while it is active.
    []() -> QWidget* { return new TQteTerrainEditor(qteMainWindow); },
    // Answers the imports' question on complex geometry from here on.
    []() -> QWidget* { return new TQteSetupGeomOptions(qteMainWindow); },
    []() -> QWidget* { return new TQteConsole(qteMainWindow); },
    []() -> QWidget* { return new TQteReplaceTextureForm(qteMainWindow); },
    []() -> QWidget* { return new TQteDeleteCfgForm(qteMainWindow); },
    []() -> QWidget* { return new TQteEntityGraphEditor(qteMainWindow); },
    []() -> QWidget* { return new TQteInsertObjectForm(qteMainWindow); },
    // The scripting host's output pane from here on.
    []() -> QWidget* { return new TQteScriptEditor(qteMainWindow); },
    []() -> QWidget* { return new TQteUpdatesWindow(qteMainWindow); },
    []() -> QWidget* { return new TQteGameConfigWizard(qteMainWindow); },
    []() -> QWidget* { return new TQteDocumentObjectsForm(qteMainWindow); },
    []() -> QWidget* { return new TQteFileSelectFormCategorized(qteMainWindow); },
    []() -> QWidget* { return new TQteSoundBrowser(qteMainWindow); },
    []() -> QWidget* { return new TQteMapStatsForm(qteMainWindow); },
};
} // namespace

void QTE_CreateForms()
{
    for (FormStep step : FORM_STEPS)
    {
        if (QWidget* form = step())
            g_Forms.emplace_back(form);
    }
}

void QTE_FreeFormPictures()
{
    if (qteAboutWindow)
        qteAboutWindow->FormDestroy();
    if (qteEntityGraphEditor)
        qteEntityGraphEditor->gui->FreeSocketTexture();
}

void QTE_DestroyForms()
{
    QTE_SetPanicFormsReady(false);
    while (!g_Forms.empty())
    {
        delete g_Forms.back().data();
        g_Forms.pop_back();
    }
}
