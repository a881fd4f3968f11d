// Game configurations deleted, or none there, as a user meets it in the running editor.
#include "core/common/BoundedCopy.h"
#include "document/GameConfig.h"
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// No question of layout, no start-up screen, no reminder of an empty map: F9 goes straight to the map's
// configuration.
const char QUIET_OPTIONS[] = "MainTovrinOptions\n{\n\tm_bCheckForUpdates = false;\n"
                             "\tm_bPromptAutoUICompact = false;\n\tm_bShowStartupScreen = false;\n"
                             "\tm_bRemindAboutEmptyMap = false;\n}\n";
} // namespace

// A configuration added on the settings page names in its file the plug-ins the page shows; with every
// configuration deleted the page shows no values and nothing on it acts on one; F9 on a map whose
// configuration was deleted says so and that none is left, instead of sending the user to its entry.
TEST(DeletedGameConfigInEditor, TheAddedOneShowsItsFileTheLastDeletedEmptiesThePageAndF9SaysTheMapsIsGone)
{
    EditorProgramFolder program;
    program.write("editor.cfg", QUIET_OPTIONS);
    program.changeGameConfig(
        [](qte_game_cfg_s& config)
        {
            QTE_BoundedCopy(config.m_szGamePath, sizeof(config.m_szGamePath), "/games/hl");
            QTE_BoundedCopy(config.m_szModName, sizeof(config.m_szModName), "valve");
        });

    const DrivenRun run = RunDrivenEditor(program, "deleted-game-configs-page-and-compile");
    ExpectFinishedCleanly(run);
    const std::vector<std::string> fields = NotesStartingWith(run, "ed");
    EXPECT_EQ(fields,
              (std::vector<std::string>{"edWorldSize marks 0", "edGamePath marks 0", "edModName marks 0"}))
        << run.report;
    EXPECT_EQ(NotesStartingWith(run, "box "),
              std::vector<std::string>{"box Игровая конфигурация «Half-Life» этой карты удалена, компиляция "
                                       "невозможна. | Игровых конфигураций не осталось: создайте новую "
                                       "(Настройки > Игровые конфигурации > Мастер...), перезапустите "
                                       "редактор и откройте карту снова."})
        << run.report;
    EXPECT_FALSE(program.exists("configs/halflife.cfg"));
    EXPECT_FALSE(program.exists("configs/config0000.cfg"));
}

// Started with a map and no configuration, "Нет" to making one: a box names the map and why it was not
// opened. The options an earlier build wrote, with the update check on at its default address that no
// server answers, start no check.
TEST(DeletedGameConfigInEditor, AMapArgumentWithoutAnyConfigurationIsNamedWithWhyItWasNotOpened)
{
    EditorProgramFolder program;
    program.write("editor.cfg", "MainTovrinOptions\n{\n\tm_bCheckForUpdates = true;\n"
                                "\tm_szUpdatesURL = \"https://updates.example.org/qte/update.gpup\";\n"
                                "\tm_bPromptAutoUICompact = false;\n\tm_bShowStartupScreen = false;\n}\n");
    std::filesystem::remove(program.file("configs/halflife.cfg"));

    const DrivenRun run =
        RunDrivenEditor(program, "map-argument-without-game-config", {program.file("m.tqm")});
    ExpectFinishedCleanly(run);
    EXPECT_EQ(NotesStartingWith(run, "question "),
              std::vector<std::string>{
                  "question Не найдено ни одной игровой конфигурации, желаете создать её прямо сейчас?"})
        << run.report;
    EXPECT_EQ(
        NotesStartingWith(run, "box "),
        std::vector<std::string>{"box Карта " + program.file("m.tqm") +
                                 " не открыта: нет ни одной игровой конфигурации, с которой её открыть. | "
                                 "Создайте конфигурацию (Настройки > Игровые конфигурации > Мастер...), "
                                 "перезапустите редактор и откройте карту снова."})
        << run.report;
    EXPECT_EQ(NotesStartingWith(run, "updates "), std::vector<std::string>{"updates idle status \"\""})
        << run.report;
}
