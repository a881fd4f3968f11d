// A game configuration added in the settings window serves the editor's next start.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GameConfigInEditor, AConfigurationAddedInTheSettingsMarksTheCaptionAndIsOfferedByTheNextNewMap)
{
    EditorProgramFolder program;

    const DrivenRun first = RunDrivenEditor(program, "settings-add-game-config");
    ASSERT_TRUE(first.finished) << first.report;
    EXPECT_EQ(first.failures, "") << first.report;
    EXPECT_EQ(first.status, 0) << first.report;
    ASSERT_EQ(first.notes.size(), 2u) << first.report;
    EXPECT_EQ(first.notes[0], "chosen Вторая") << first.report;
    EXPECT_EQ(first.notes[1].rfind("caption [Требуется перезапуск] ", 0), 0u) << first.report;
    const std::string config = program.read("configs/config0000.cfg");
    EXPECT_NE(config.find("m_szGameName = \"Вторая\";"), std::string::npos) << config;

    const DrivenRun second = RunDrivenEditor(program, "new-map-lists-game-configs");
    ASSERT_TRUE(second.finished) << second.report;
    EXPECT_EQ(second.failures, "") << second.report;
    EXPECT_EQ(second.status, 0) << second.report;
    // In the order of the files' names: configs/config0000.cfg, then configs/halflife.cfg.
    EXPECT_EQ(second.notes, (std::vector<std::string>{"game Вторая", "game Half-Life"})) << second.report;
}
