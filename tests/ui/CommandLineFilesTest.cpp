/*
 * Tests opening maps given on the command line. Only paths whose last component ends in .tqm, in
 * any case, are opened, each in a new window. Relative paths are joined to the recorded launch
 * folder. The fakes record loads, windows and message boxes so each test can check them.
 */
#include "ui/CommandLineFiles.h"

#include "core/AppFiles.h"
#include "document/Game.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/DocumentOpenFakes.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// The editor as started from a folder of its own, which relative arguments are taken from.
class CommandLineFiles : public ::testing::Test
{
protected:
    // Records a temporary folder as the launch directory, then returns to the old current
    // directory, so relative arguments must resolve against the recorded folder and not the
    // process's current one.
    CommandLineFiles() : m_before(std::filesystem::current_path())
    {
        std::filesystem::current_path(launch.path());
        QTE_RecordLaunchDirectory();
        std::filesystem::current_path(m_before);
        folder = QTE_GetLaunchDirectory();
    }
    ~CommandLineFiles() override
    {
        std::filesystem::current_path(launch.path());
        std::filesystem::current_path(m_before);
        // Records the starting directory again before the TempDir member is destroyed, so no later
        // test keeps a deleted launch folder.
        QTE_RecordLaunchDirectory();
    }

    TempDir launch;
    std::string folder;
    AppDirectoryScope app;
    ConsoleLines console;
    RecordedPrompts prompts;
    DocumentOpenFakes fakes;

private:
    std::filesystem::path m_before;
};

TEST_F(CommandLineFiles, OnlyMapsOpenEachInAWindowOfItsOwnInOrder)
{
    // Only a.TQM, /maps/c.tqm and sub/d.Tqm are maps: "maps.tqm/readme" ends in readme, and "tqm"
    // has no dot. The absolute path is kept as given.
    QTE_OpenCommandLineFiles({"a.TQM", "b.txt", "maps.tqm/readme", "tqm", "/maps/c.tqm", "sub/d.Tqm"});
    EXPECT_EQ(fakes.storage.loads,
              (std::vector<std::string>{folder + "/a.TQM", "/maps/c.tqm", folder + "/sub/d.Tqm"}));
    // The serializer is the one the extension names.
    EXPECT_EQ(fakes.storage.serializers, (std::vector<QTE_Serializer*>(3, nullptr)));
    EXPECT_EQ(fakes.shell.newCommands, 3);
    EXPECT_EQ(fakes.shell.windows.size(), 3u);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(CommandLineFiles, NothingOpensWithoutArguments)
{
    QTE_OpenCommandLineFiles({});
    EXPECT_EQ(fakes.shell.newCommands, 0);
}

TEST_F(CommandLineFiles, AFailedLoadClosesItsWindowAndTheNextMapStillOpens)
{
    QTE_OpenCommandLineFiles({"/maps/bad.tqm", "/maps/good.tqm"});
    EXPECT_EQ(fakes.storage.loads, (std::vector<std::string>{"/maps/bad.tqm", "/maps/good.tqm"}));
    // The failed map's window is closed without a question, one window remains, and the failure is
    // shown in one box.
    EXPECT_EQ(fakes.shell.closedUnasked, 1);
    ASSERT_EQ(fakes.shell.windows.size(), 1u);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Не удалось открыть файл /maps/bad.tqm");
}

TEST_F(CommandLineFiles, ACancelledGameChoiceSkipsThatMap)
{
    // A game was there to choose: the user's own cancel needs no box.
    QTE_Game game(nullptr);
    // A registered game makes a choice available, so cancelling it is the user's own decision. A
    // new command still runs for each map, but nothing loads and no box appears.
    g_Games.push_back(&game);
    fakes.shell.cancelChoice = true;
    QTE_OpenCommandLineFiles({"/maps/a.tqm", "/maps/b.tqm"});
    // Cleared before the checks, so no failure leaves the local game registered.
    g_Games.clear();
    EXPECT_EQ(fakes.shell.newCommands, 2);
    EXPECT_TRUE(fakes.storage.loads.empty());
    EXPECT_TRUE(prompts.boxes.empty());
}

// Started with maps and no game configuration, the question to make one answered either way: each map
// left unopened is named with the reason, in a box and on the console.
TEST_F(CommandLineFiles, WithoutAnyGameConfigurationEachMapLeftUnopenedIsNamedWithWhy)
{
    const std::vector<std::string> maps = {"/maps/a.tqm", "/maps/b.tqm"};
    // With no games, cancelChoice answers the question about creating a configuration. Each
    // unopened map still gets its own error box and console line.
    fakes.shell.cancelChoice = true;
    QTE_OpenCommandLineFiles(maps);
    EXPECT_TRUE(fakes.storage.loads.empty());
    ASSERT_EQ(prompts.boxes.size(), maps.size());
    for (size_t i = 0; i < maps.size(); ++i)
    {
        const std::string text = "Карта " + maps[i] +
                                 " не открыта: нет ни одной игровой конфигурации, с которой её открыть.\n"
                                 "Создайте конфигурацию (Настройки > Игровые конфигурации > Мастер...), "
                                 "перезапустите редактор и откройте карту снова.";
        EXPECT_EQ(prompts.boxes[i].text, text);
        EXPECT_EQ(prompts.boxes[i].icon, QTE_PromptService::ICON_ERROR);
        EXPECT_TRUE(console.Contains(text));
    }
}

TEST_F(CommandLineFiles, APathOf256BytesOrMoreIsSkippedWithALine)
{
    // 1 + 250 + 4 gives 255 bytes, which fits; tooLong is 256 bytes and is skipped, and the map
    // after it still loads.
    const std::string fits = "/" + std::string(250, 'm') + ".tqm";
    const std::string tooLong = "/" + std::string(251, 'm') + ".tqm";
    ASSERT_EQ(fits.size(), 255u);
    QTE_OpenCommandLineFiles({tooLong, fits});
    EXPECT_EQ(fakes.storage.loads, std::vector<std::string>{fits});
    EXPECT_TRUE(console.Contains("OpenCommandLineFiles(): путь длиннее 255 байт пропущен: " + tooLong));
}
} // namespace
