// A game configuration added in the settings window serves the editor's next start.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A second configuration added with its name typed at the keyboard, then deleted: it leaves the list and
// the choice, and the apply that follows writes the configuration chosen then, never the deleted one's
// file again.
TEST(GameConfigInEditor, AnAddedConfigurationMarksTheCaptionAndIsOfferedByTheNextNewMapADeletedOneStaysGone)
{
    EditorProgramFolder program;

    const DrivenRun first = RunDrivenEditor(program, "settings-add-game-config");
    ASSERT_TRUE(first.finished) << first.report;
    EXPECT_EQ(first.failures, "") << first.report;
    EXPECT_EQ(first.status, 0) << first.report;
    ASSERT_EQ(first.notes.size(), 6u) << first.report;
    const std::vector<std::string> listed = {"configs Half-Life, Вторая", "chosen Вторая"};
    EXPECT_EQ(std::vector<std::string>(first.notes.begin(), first.notes.begin() + 2), listed) << first.report;
    EXPECT_EQ(first.notes[2], "typed Second") << first.report;
    EXPECT_EQ(std::vector<std::string>(first.notes.begin() + 3, first.notes.begin() + 5), listed)
        << first.report;
    EXPECT_EQ(first.notes[5].rfind("caption [Требуется перезапуск] ", 0), 0u) << first.report;
    const std::string config = program.read("configs/config0000.cfg");
    EXPECT_NE(config.find("m_szGameName = \"Вторая\";"), std::string::npos) << config;
    EXPECT_FALSE(program.exists("configs/config0001.cfg"));

    const DrivenRun second = RunDrivenEditor(program, "new-map-lists-game-configs");
    ASSERT_TRUE(second.finished) << second.report;
    EXPECT_EQ(second.failures, "") << second.report;
    EXPECT_EQ(second.status, 0) << second.report;
    // In the order of the files' names: configs/config0000.cfg, then configs/halflife.cfg.
    EXPECT_EQ(second.notes, (std::vector<std::string>{"game Вторая", "game Half-Life"})) << second.report;
}
