// The editor with a driver inside: the scenario that QTE_DRIVER_SCENARIO names acts on it as a user, from
// the moment its application exists; QTE_DRIVER_REPORT names the report file.
#include "tests/driven/BrushEntityScenarios.h"
#include "tests/driven/BspScenarios.h"
#include "tests/driven/CompileScenario.h"
#include "tests/driven/DeleteKeyScenarios.h"
#include "tests/driven/GameConfigDeleteScenarios.h"
#include "tests/driven/GameConfigScenarios.h"
#include "tests/driven/GizmoScenarios.h"
#include "tests/driven/ImportScenarios.h"
#include "tests/driven/LevelScenarios.h"
#include "tests/driven/M2Scenarios.h"
#include "tests/driven/M2WizardScenario.h"
#include "tests/driven/MainWindowScenarios.h"
#include "tests/driven/ModifierClickScenarios.h"
#include "tests/driven/ObjectPropsScenarios.h"
#include "tests/driven/PropertyFieldsScenarios.h"
#include "tests/driven/ReferenceScenario.h"
#include "tests/driven/RenderScenarios.h"
#include "tests/driven/SettingsScenario.h"
#include "tests/driven/ShortcutScenarios.h"
#include "tests/driven/ShutdownScenarios.h"
#include "tests/driven/StaleScreenScenarios.h"
#include "tests/driven/TerrainScenarios.h"
#include "tests/driven/ThreadPauseScenarios.h"
#include "tests/driven/UpdateScenarios.h"
#include "tests/support/EditorDriver.h"
#include "ui/EditorEntry.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

namespace
{
// One runnable scenario: the value QTE_DRIVER_SCENARIO must equal, and the function that gives a
// driver its steps.
struct Scenario
{
    const char* name;
    void (*steps)(EditorDriver& driver);
};

// Each name is compared exactly, so it must be spelled here as it is set in the environment; the
// two exit entries share ExitNamesEachMapInFront and differ only in the flag, through capture-less
// lambdas that convert to the plain function pointer the table holds.
const Scenario SCENARIOS[] = {
    {"m2-new-save-open-import", M2NewSaveOpenImport},
    {"m2-map-on-command-line", M2MapOnCommandLine},
    {"m2-recent-map", M2RecentMapFromStartupScreen},
    {"m2-configuration-wizard", M2ConfigurationThroughWizard},
    {"render-model-sprite-sky", RenderModelSpriteAndSky},
    {"render-model-placeholder", RenderModelPlaceholder},
    {"bsp-import-export", BspImportExport},
    {"bsp-pause-escape-fly", BspPauseEscapeThenFly},
    {"gizmo-arrows-rings-save", GizmoArrowsRingsAndSave},
    {"reference-image", ReferenceUnderTheGrid},
    {"import-rmf-vmf", ImportRmfAndVmf},
    {"terrain-raised-saved", TerrainRaisedAndSaved},
    {"fly-over-large-map", FlyOverLargeMap},
    {"update-download-restart", UpdateDownloadAndRestart},
    {"update-nothing-new", UpdateNothingNew},
    {"compile-map", CompileMapInEditor},
    {"compile-map-after-restart", CompileMapAfterRestart},
    {"settings-field-of-view", SettingsFieldOfView},
    {"settings-add-game-config", AddGameConfigInSettings},
    {"new-map-lists-game-configs", NewMapListsGameConfigs},
    {"deleted-game-configs-page-and-compile", DeletedGameConfigsOnThePageAndAtCompile},
    {"map-argument-without-game-config", MapArgumentWithoutGameConfig},
    {"properties-browsers-exit-with-sounds", ObjectPropsBrowsersThenExitWithSounds},
    {"every-form-then-exit", EveryFormThenExit},
    {"every-form-then-update-restart", EveryFormThenUpdateRestart},
    {"signal-at-compact-layout-question", SignalAtCompactLayoutQuestion},
    {"signal-at-startup-screen", SignalAtStartupScreen},
    {"signal-in-settings", SignalInSettings},
    {"delete-escape-after-enter-in-file-dialog", DeleteAndEscapeAfterEnterInTheFileDialog},
    {"delete-after-enter-let-go-elsewhere", DeleteAfterEnterWasLetGoInAnotherWindow},
    {"delete-after-enter-in-menu", DeleteAfterEnterChoseAMenuItem},
    {"shortcuts-under-every-tool", MainWindowShortcutsUnderEveryTool},
    {"ctrl-shift-clicks-through-server", CtrlAndShiftClicksThroughTheServer},
    {"exit-drops-the-named-map", [](EditorDriver& driver) { ExitNamesEachMapInFront(driver, false); }},
    {"exit-saves-the-named-map", [](EditorDriver& driver) { ExitNamesEachMapInFront(driver, true); }},
    {"recent-map-opened-two-ways", RecentMapOpenedTwoWays},
    {"start-box-over-splash", StartBoxOverSplash},
    {"door-class-chosen-light-pitch-typed", DoorClassChosenThenLightPitchTyped},
    {"light-number-fields-typed-after-a-click", LightNumberFieldsTypedAfterAClick},
    {"point-entity-place-and-class-typed", PointEntityPlaceAndClassTyped},
    {"pause-threads-by-pointer", PauseThreadsThroughTheMenuByPointer},
    {"status-line-after-every-change", StatusLineAfterEveryChange},
    {"closed-map-leaves-no-trace", ClosedMapLeavesNoTrace},
    {"vertex-handles-follow-undo", VertexHandlesFollowUndo},
    {"point-marker-reaches-every-view", PointMarkerReachesEveryView},
    {"brush-tool-after-a-point-class", BrushToolAfterAPointClass},
    {"selection-shown-after-tool-switches", SelectionShownAfterToolSwitches},
    {"point-entity-move-undone", PointEntityMoveUndone},
};

// Runs as a Qt pre-routine, that is, from inside the QCoreApplication constructor, so the
// application instance already exists here while its event loop has not yet started.
void StartScenario()
{
    const char* name = getenv("QTE_DRIVER_SCENARIO");
    // Without the variable the editor runs as usual, with no driver at all.
    if (!name)
        return;
    for (const Scenario& scenario : SCENARIOS)
    {
        // An unknown name matches no entry and starts nothing; the loop does not stop at a match,
        // so every entry whose name matches gets its own driver.
        if (strcmp(scenario.name, name) == 0)
        {
            // Goes with the application.
            auto* driver = new EditorDriver(QTE_DriverReportPath());
            // Parenting to the application lets Qt delete the driver along with the application,
            // so nothing else has to free it.
            driver->setParent(QCoreApplication::instance());
            // The scenario function only hands its steps to the driver; nothing acts on the editor
            // until Start runs from the event loop.
            scenario.steps(*driver);
            // The application's event loop starts it.
            QMetaObject::invokeMethod(
                driver, [driver] { driver->Start(); }, Qt::QueuedConnection);
        }
    }
}
} // namespace

// The ordinary editor entry point, with the scenario hook added ahead of it.
int main(int argc, char** argv)
{
    // Must be registered before QTE_EditorMain constructs the application, because pre-routines
    // run from that constructor.
    qAddPreRoutine(StartScenario);
    return QTE_EditorMain(argc, argv);
}
