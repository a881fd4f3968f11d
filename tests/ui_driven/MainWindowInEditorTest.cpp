// The main window's exit, recent maps and menus, and the start's boxes, in the driven editor on an X
// server (tests/driven/MainWindowScenarios.h says what each start does).
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/BrushAndLightMap.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char QUIET_OPTIONS[] = "MainTovrinOptions\n{\n\tm_bCheckForUpdates = false;\n"
                             "\tm_bPromptAutoUICompact = false;\n\tm_bShowStartupScreen = false;\n}\n";

// The paths mru.dat lists, in its order.
std::vector<std::string> RecentPaths(const EditorProgramFolder& program)
{
    // Magic and count, then records of a 260-byte path, an identity and a time.
    constexpr size_t HEADER = 8;
    constexpr size_t RECORD = 268;
    const std::string file = program.read("mru.dat");
    std::vector<std::string> paths;
    for (size_t at = HEADER; at + RECORD <= file.size(); at += RECORD)
        paths.push_back(file.substr(at, file.find('\0', at) - at));
    return paths;
}
} // namespace

// With a new map holding a brush and a saved map in front, Выход asks once about the new map: the question
// names it, and its window comes to the front while it is asked. Нет drops it, Да saves it through the save
// dialog; either way the editor ends without asking again.
TEST(MainWindowInEditor, ExitAsksOnceForTheChangedMapByNameWithItsWindowInFront)
{
    for (const bool save : {false, true})
    {
        EditorProgramFolder program;
        program.write("keys.map", BRUSH_AND_LIGHT_MAP);
        const DrivenRun run =
            RunDrivenEditor(program, save ? "exit-saves-the-named-map" : "exit-drops-the-named-map");
        ExpectFinishedCleanly(run);
        EXPECT_EQ(NotesStartingWith(run, "question "),
                  std::vector<std::string>{"question Сохранить карту \"Новая карта 1\"?"})
            << run.report;
        EXPECT_EQ(NotesStartingWith(run, "front "), std::vector<std::string>{"front Новая карта 1"})
            << run.report;
        EXPECT_EQ(program.exists("m.tqm"), save) << run.report;
    }
}

// A map opened from the command line through a path with ".." and again by its plain path is one recent
// map, listed and stored by its resolved path. The menus show no item, and the tool bar no button, that
// does nothing.
TEST(MainWindowInEditor, AMapOpenedByTwoSpellingsIsOneRecentMapAndNoShownItemDoesNothing)
{
    EditorProgramFolder program;
    program.write("keys.map", BRUSH_AND_LIGHT_MAP);
    // The first start saves the new map of its exit as m.tqm.
    const DrivenRun saving = RunDrivenEditor(program, "exit-saves-the-named-map");
    ASSERT_TRUE(saving.finished) << saving.report;
    ASSERT_TRUE(program.exists("m.tqm")) << saving.report;
    std::filesystem::create_directory(program.file("sub"));
    program.write("editor.cfg", QUIET_OPTIONS);
    std::filesystem::remove(program.file("mru.dat"));

    const DrivenRun run =
        RunDrivenEditor(program, "recent-map-opened-two-ways", {program.file("sub/../m.tqm")});
    ExpectFinishedCleanly(run);
    const std::string map = program.file("m.tqm");
    EXPECT_EQ(NotesStartingWith(run, "recent "), std::vector<std::string>{"recent " + map}) << run.report;
    EXPECT_EQ(RecentPaths(program), std::vector<std::string>{map});
    EXPECT_EQ(NotesStartingWith(run, "map item "),
              (std::vector<std::string>{"map item Статистика...", "map item Объекты документа...",
                                        "map item Скомпилировать...", "map item Свойства..."}))
        << run.report;
    const std::vector<std::string> tools = NotesStartingWith(run, "tool ");
    EXPECT_EQ(tools.size(), 11u) << run.report;
    EXPECT_EQ(std::find(tools.begin(), tools.end(), "tool btApplyDecals"), tools.end()) << run.report;
}

// On a screen of 16-bit colour the views cannot draw, and the start says so in a box while the splash
// still shows: the box stands above the splash under a window manager that keeps the splash on top, its
// OK button seen, and a click on it lets the start go on.
TEST(MainWindowInEditor, TheStartsBoxOnAScreenOf16BitColourIsAboveTheSplash)
{
    EditorProgramFolder program;
    program.write("editor.cfg", QUIET_OPTIONS);
    const DrivenRun run = RunDrivenEditor(program, "start-box-over-splash", {}, DrivenDesktop::Bare, 16);
    ExpectFinishedCleanly(run);
    const std::vector<std::string> box = NotesStartingWith(run, "box ");
    ASSERT_EQ(box.size(), 1u) << run.report;
    EXPECT_EQ(box[0].rfind("box Виды карты не могут рисовать", 0), 0u) << run.report;
    EXPECT_EQ(NotesStartingWith(run, "ok button "), std::vector<std::string>{"ok button seen"}) << run.report;
}
