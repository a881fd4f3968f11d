#include "tests/driven/ThreadPauseScenarios.h"

#include "core/ThreadPauseFlags.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/ServerKeys.h"
#include "tests/driven/ToolsMenuSteps.h"
#include "tests/support/EditorDriver.h"
#include "tests/support/ThreadWakeups.h"
#include "tests/ui/RunningTimers.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <string>

namespace
{
// SDL names the thread of an output device "SDLAudioP" and the device's number.
constexpr const char* SOUND_DEVICE_THREAD = "SDLAudioP";

QMenu* PauseMenu()
{
    return EditorDriver::MenuItem("miPauseThreads")->menu();
}

std::string PausedThreads()
{
    const std::pair<QTE_PausedThread, const char*> threads[] = {
        {QTE_PAUSE_TEXTURE_LOADER, " textures"},
        {QTE_PAUSE_DOCUMENT_LOADER, " documents"},
        {QTE_PAUSE_RENDER_THREAD, " renderer"},
    };
    std::string paused;
    for (const auto& [thread, name] : threads)
    {
        if (QTE_IsThreadPaused(thread))
            paused += name;
    }
    return "paused" + (paused.empty() ? std::string(" none") : paused);
}

// Инструменты opened with the server's button on the menu bar, and the pointer rested on
// "Приостановить потоки" until its submenu shows.
void OpenPauseSubmenuByPointer(EditorDriver& driver)
{
    driver.Step(
        "Инструменты: щелчок", [] { PressServerButton(MenuBarItemOnScreen("miTools")); },
        [] { return MenuShown(ToolsMenu()); });
    driver.Step("Инструменты: кнопка отпущена", [] { ReleaseServerButton(); });
    driver.Step(
        "Указатель на «Приостановить потоки»",
        [] { MoveServerPointer(ItemOnScreen(ToolsMenu(), "miPauseThreads")); },
        [] { return MenuShown(PauseMenu()); });
}

// A click with the server's button on the item of the open submenu; the step ends once the menus are gone.
void ClickPauseItem(EditorDriver& driver, const char* caption, const char* name)
{
    driver.Step(std::string("«") + caption + "»: нажатие",
                [name] { PressServerButton(ItemOnScreen(PauseMenu(), name)); });
    driver.Step(
        std::string("«") + caption + "»: отпускание", [] { ReleaseServerButton(); },
        [] { return !ToolsMenu()->isVisible() && !PauseMenu()->isVisible(); });
    driver.Step(std::string("«") + caption + "» выбран", [&driver] { driver.Note(PausedThreads()); });
}
} // namespace

void PauseThreadsThroughTheMenuByPointer(EditorDriver& driver)
{
    NewMapFromStartupScreen(driver);
    driver.Step("Виды нарисованы", {}, EditorDriver::ViewsDrawnAndStill());
    // Every timer of the editor, of the forms it made at start as of its windows, comes to rest; so does
    // the sound device with nothing to play.
    driver.Step("Таймеры в покое", {},
                [&driver]
                {
                    const std::string running = RunningTimers(&driver);
                    driver.Waiting("running:" + running);
                    return running.empty();
                });
    driver.Step("Звук в покое", {}, [] { return !ThreadNamedRuns(SOUND_DEVICE_THREAD); });
    driver.Step("Редактор в покое", [&driver] { driver.Note("editor at rest"); });

    OpenPauseSubmenuByPointer(driver);
    driver.Step("Подменю открыто", [&driver] { driver.Note(PausedThreads()); });
    EscapeStep(driver, "Escape: подменю закрыто", "miPauseThreads");
    EscapeStep(driver, "Escape: меню закрыто", "miTools");
    FlyStep(driver, "map");

    OpenPauseSubmenuByPointer(driver);
    ClickPauseItem(driver, "Отрисовщик", "miPauseRenderer");

    OpenPauseSubmenuByPointer(driver);
    ClickPauseItem(driver, "Все потоки", "miPauseAllThreads");
    // W wakes the paused render thread, which must sleep on.
    PausedStandStep(driver, "map");
    driver.Step("Отрисовщик спит",
                [&driver]
                {
                    driver.Note(std::string("render thread asleep ") +
                                (IdleThreadStaysAsleep("RenderThread") ? "yes" : "no"));
                });

    OpenToolsStep(driver);
    driver.Step(
        "Возобновить потоки", [] { ClickToolsItem("miResumeThreads"); },
        [] { return !ToolsMenu()->isVisible(); });
    driver.Step("Потоки возобновлены", [&driver] { driver.Note(PausedThreads()); });
    FlyStep(driver, "map");
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
