// Инструменты > "Приостановить потоки" in the editor on an X server, the pointer moved and clicked as a
// user's mouse moves and clicks it: the driven editor (tests/driven/ThreadPauseScenarios.h).
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// With the new map drawn and nothing changing, every timer of the editor as it started rests, and the
// sound device is closed. Resting the pointer on "Приостановить потоки" opens its submenu and pauses nothing:
// the 3D view still flies. Each of its items pauses its own threads, "Все потоки" all three; the paused
// render thread, woken by W, sleeps on, and "Возобновить потоки" gives the views back.
TEST(PauseThreadsInEditor, TheSubmenuOpensWithoutPausingAndEachItemPausesItsOwnThreads)
{
    EditorProgramFolder program;

    const DrivenRun run = RunDrivenEditor(program, "pause-threads-by-pointer");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    const std::vector<std::string> expected = {
        "editor at rest",                     // every timer and the sound device, once the views drew
        "paused none",                        // the submenu opened under the pointer
        "map flies",                          // after both menus closed with Escape
        "paused renderer",                    // "Отрисовщик" clicked
        "paused textures documents renderer", // "Все потоки" clicked
        "map stands",                         // W wakes the paused render thread
        "render thread asleep yes",           // which sleeps on without the processor
        "paused none",                        // "Возобновить потоки" clicked
        "map flies",                          // the views are back
    };
    EXPECT_EQ(run.notes, expected) << run.report;
}
