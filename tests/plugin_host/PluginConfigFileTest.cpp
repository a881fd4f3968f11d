/*
 * Checks reading and writing a plug-in configuration file made of dir lines, each followed by
 * use_in_cfg lines that bind it to game configurations by name, or to all of them with "*". The
 * fixture mounts a program folder, registers two game configurations and makes the settings window
 * show cstrike.cfg as current. Record builds an entry list on a record from QTE_pApi_ReadConfig,
 * and Write hands it with a list of names to QTE_pApi_WriteConfig. The tests cover parsing, which
 * entries the names replace, the g_bGameConfigEditing flag, the change counter, sorting and
 * grouping, refused text, failed writes and names outside the program folder.
 */
#include "plugin_host/PluginConfigFile.h"

#include "core/FileSystem.h"
#include "document/GameConfig.h"
#include "plugin_host/GameConfigSlots.h"
#include "tests/plugin_host/HostFixture.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/PakBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <utility>

namespace
{
// The path is relative to the program folder, so app.dir() writes and reads the same file.
constexpr const char* FILE_NAME = "plugins/cfg/plendo.cfg";

using Entries = std::vector<std::pair<std::string, const qte_game_cfg_s*>>;

// This flattens a record into (path, configuration) pairs in stored order, with nullptr standing
// for a binding to every configuration.
Entries EntriesOf(const qte_plugin_cfg_s* config)
{
    Entries entries;
    for (const qte_plugin_cfg_entry_s* entry : config->entries)
        entries.emplace_back(entry->path, entry->gameConfig);
    return entries;
}

// A program folder with two game configurations loaded; the settings window shows the second
// (cstrike.cfg) as the current one.
class PluginConfigFile : public testing::Test
{
protected:
    // The pak is written before QTE_FS_Init so the file system has a program folder to mount; the
    // push order makes settingsIndex 1 select cstrike.
    PluginConfigFile()
    {
        app.dir().write("zzzeditor.pak", PakBuilder().build());
        QTE_FS_Init();
        g_GameConfigs.push_back(&valve);
        g_GameConfigs.push_back(&cstrike);
        shell.settingsVisible = true;
        shell.settingsIndex = 1;
    }
    // This resets the globals the tests change (configuration list, editing flag, file system), so
    // each test starts from the same state.
    ~PluginConfigFile() override
    {
        g_GameConfigs.clear();
        g_bGameConfigEditing = false;
        QTE_FS_Shutdown();
    }

    // A record of the file holding those entries, whatever the file holds now.
    qte_plugin_cfg_s* Record(const Entries& entries)
    {
        // The file is read first so the record carries the name as the reader accepted it; its
        // entries are then replaced.
        qte_plugin_cfg_s* config = QTE_pApi_ReadConfig(FILE_NAME);
        QTE_ClearPluginCfgEntries(config);
        for (const auto& [path, gameConfig] : entries)
            QTE_AddPluginCfgEntry(config, path.c_str(), gameConfig);
        return config;
    }
    // Names are copied with strcpy into fixed qte_list_name_t buffers, so each must fit. The
    // result is 0 on success and -1 on failure.
    int32_t Write(const Entries& entries, const std::vector<std::string>& names)
    {
        std::vector<qte_list_name_t> array(names.size());
        for (size_t i = 0; i < names.size(); ++i)
            strcpy(array[i], names[i].c_str());
        qte_plugin_cfg_s* config = Record(entries);
        const int32_t result = QTE_pApi_WriteConfig(array.data(), static_cast<int32_t>(names.size()), config);
        QTE_pApi_FreeConfig(config);
        return result;
    }

    AppDirectoryScope app;
    ConsoleLines console;
    ScriptedShell shell;
    qte_game_cfg_s valve = NamedGameConfig("valve.cfg");
    qte_game_cfg_s cstrike = NamedGameConfig("cstrike.cfg");
};
} // namespace

TEST_F(PluginConfigFile, MissingFileGivesEmptyRecordWithItsName)
{
    qte_plugin_cfg_s* config = QTE_pApi_ReadConfig(FILE_NAME);
    ASSERT_NE(config, nullptr);
    EXPECT_STREQ(config->fileName, FILE_NAME);
    EXPECT_EQ(config->entries.count, 0u);
    // A missing file is not an error and prints no message.
    EXPECT_TRUE(console.lines.empty());
    QTE_pApi_FreeConfig(config);
}

TEST_F(PluginConfigFile, BindingsToEveryConfigurationAndToNamedOnes)
{
    app.dir().write(FILE_NAME, "// folders\n"
                               "dir \"wads/base\"\n"
                               "use_in_cfg \"*\"\n"
                               "use_in_cfg \"valve.cfg\"\n"
                               "DIR \"wads/other\"\n"
                               "use_in_cfg \"unknown.cfg\"\n"
                               "dir \"wads/unbound\"\n");
    // "dir" and "DIR" both read, and each use_in_cfg adds one entry for the dir above it.
    qte_plugin_cfg_s* config = QTE_pApi_ReadConfig(FILE_NAME);
    // A name no configuration has binds to every configuration; a dir without binding makes nothing.
    EXPECT_EQ(EntriesOf(config),
              (Entries{{"wads/base", nullptr}, {"wads/base", &valve}, {"wads/other", nullptr}}));
    EXPECT_TRUE(console.lines.empty());
    QTE_pApi_FreeConfig(config);
}

TEST_F(PluginConfigFile, BindingWordAtTheEndKeepsWhatWasReadWithAMessage)
{
    app.dir().write(FILE_NAME, "dir \"wads/base\"\nuse_in_cfg \"valve.cfg\"\nuse_in_cfg\n");
    // The bare use_in_cfg ends the file mid-statement: the entries read so far stay, and one
    // message names the file.
    qte_plugin_cfg_s* config = QTE_pApi_ReadConfig(FILE_NAME);
    EXPECT_EQ(EntriesOf(config), (Entries{{"wads/base", &valve}}));
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "QTE_pApi_ReadConfig(): неожиданный конец файла plugins/cfg/plendo.cfg");
    QTE_pApi_FreeConfig(config);
}

TEST_F(PluginConfigFile, NameTooLongGivesEmptyRecordThatCannotBeWritten)
{
    // 12 + 260 + 4 = 276 bytes is over the limit, so the record gets an empty name and any write
    // of it returns -1.
    const std::string name = "plugins/cfg/" + std::string(260, 'n') + ".cfg";
    qte_plugin_cfg_s* config = QTE_pApi_ReadConfig(name.c_str());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->fileName[0], '\0');
    EXPECT_EQ(config->entries.count, 0u);
    EXPECT_TRUE(console.Contains("QTE_pApi_ReadConfig(): имя файла длиннее 259 байт"));
    EXPECT_EQ(QTE_pApi_WriteConfig(nullptr, 0, config), -1);
    QTE_pApi_FreeConfig(config);
}

TEST_F(PluginConfigFile, OnlyTheCurrentConfigurationsEntriesGiveWayToTheNewNames)
{
    // Writing with edit clear, one new name and entries all of the current configuration.
    ASSERT_EQ(Write({{"wads/b", &cstrike}, {"wads/a", &cstrike}}, {"wads/new"}), 0);
    // Both cstrike entries give way to the single name, which is bound to cstrike.cfg, the current
    // configuration.
    EXPECT_EQ(app.read(FILE_NAME), "dir \"wads/new\"\nuse_in_cfg \"cstrike.cfg\"\n");
}

TEST_F(PluginConfigFile, OnlyAWriteThatAddsOrRemovesABindingIsAChange)
{
    // The current configuration is cstrike.cfg; valve's lines stand out of the writer's order.
    const char* stored =
        "dir \"wads/z\"\nuse_in_cfg \"valve.cfg\"\ndir \"wads/a\"\nuse_in_cfg \"valve.cfg\"\n"
        "dir \"wads/cs\"\nuse_in_cfg \"cstrike.cfg\"\n";
    const Entries read = {{"wads/z", &valve}, {"wads/a", &valve}, {"wads/cs", &cstrike}};
    const struct
    {
        const char* name;
        std::vector<std::string> names;
        bool changed;
    } cases[] = {
        {"the same names", {"wads/cs"}, false},
        {"a name added", {"wads/cs", "wads/cs2"}, true},
        {"the name removed", {}, true},
        {"the name replaced", {"wads/other"}, true},
    };
    // Each case rewrites the stored file first, so every write starts from the same state.
    // Rewriting valve's lines in a new order adds nothing to the counter; adding, removing or
    // replacing one of the current configuration's names adds one.
    for (const auto& c : cases)
    {
        app.dir().write(FILE_NAME, stored);
        const uint32_t before = QTE_PluginConfigChanges();
        ASSERT_EQ(Write(read, c.names), 0) << c.name;
        EXPECT_EQ(QTE_PluginConfigChanges() - before, c.changed ? 1u : 0u) << c.name;
    }
    // No file, and nothing written to it.
    std::filesystem::remove(app.dir().file(FILE_NAME));
    // With no file and nothing to write, the write succeeds and the counter stays the same.
    const uint32_t before = QTE_PluginConfigChanges();
    ASSERT_EQ(Write({}, {}), 0);
    EXPECT_EQ(QTE_PluginConfigChanges(), before);
}

TEST_F(PluginConfigFile, WrittenFileByEditingFlag)
{
    const Entries entries = {{"wads/z", &valve}, {"wads/a", nullptr}, {"wads/cs_old", &cstrike}};
    struct Case
    {
        bool edit;
        const char* text;
    };
    const Case cases[] = {
        // The list shown held wads/a, bound to every configuration; the names no longer do.
        {false, "dir \"wads/z\"\nuse_in_cfg \"valve.cfg\"\n"
                "dir \"wads/cs_new\"\nuse_in_cfg \"cstrike.cfg\"\n"
                "dir \"wads/cs_new2\"\nuse_in_cfg \"cstrike.cfg\"\n"},
        {true, "dir \"wads/a\"\nuse_in_cfg \"*\"\n"
               "dir \"wads/cs_old\"\nuse_in_cfg \"cstrike.cfg\"\n"
               "dir \"wads/z\"\nuse_in_cfg \"valve.cfg\"\n"
               "dir \"wads/cs_new\"\nuse_in_cfg \"cstrike.cfg\"\n"
               "dir \"wads/cs_new2\"\nuse_in_cfg \"cstrike.cfg\"\n"},
    };
    for (const Case& c : cases)
    {
        // With editing off, the entries the current list showed (cstrike's and those bound to "*")
        // give way to the names, and valve's entry is written first. With editing on, every entry
        // stays, sorted by path, and the names follow.
        g_bGameConfigEditing = c.edit;
        ASSERT_EQ(Write(entries, {"wads/cs_new", "wads/cs_new2"}), 0);
        EXPECT_EQ(app.read(FILE_NAME), c.text) << "edit " << c.edit;
    }
}

TEST_F(PluginConfigFile, ANameBoundToEveryConfigurationStaysSoWhenTheListKeepsIt)
{
    // The current configuration's list showed wads/all and wads/cs; it keeps both and adds wads/new.
    ASSERT_EQ(Write({{"wads/all", nullptr}, {"wads/cs", &cstrike}, {"wads/v", &valve}},
                    {"wads/all", "wads/cs", "wads/new"}),
              0);
    // wads/all stays bound to "*" because the names keep it; entries of other configurations come
    // first, then the names in their given order.
    EXPECT_EQ(app.read(FILE_NAME), "dir \"wads/v\"\nuse_in_cfg \"valve.cfg\"\n"
                                   "dir \"wads/all\"\nuse_in_cfg \"*\"\n"
                                   "dir \"wads/cs\"\nuse_in_cfg \"cstrike.cfg\"\n"
                                   "dir \"wads/new\"\nuse_in_cfg \"cstrike.cfg\"\n");
}

TEST_F(PluginConfigFile, NoCurrentConfigurationWritesNewNamesForEveryConfiguration)
{
    // With no current configuration, a new name binds to "*" and no entry gives way.
    shell.settingsIndex = -1;
    ASSERT_EQ(Write({{"wads/v", &valve}}, {"wads/all"}), 0);
    EXPECT_EQ(app.read(FILE_NAME),
              "dir \"wads/v\"\nuse_in_cfg \"valve.cfg\"\ndir \"wads/all\"\nuse_in_cfg \"*\"\n");
}

TEST_F(PluginConfigFile, OnePathOfTwoConfigurationsUnderOneDirLine)
{
    g_bGameConfigEditing = true;
    // One path bound to two configurations shares a single dir line; the test accepts the bindings
    // in either order.
    ASSERT_EQ(Write({{"wads/z", &valve}, {"wads/shared", &valve}, {"wads/shared", &cstrike}}, {}), 0);
    const std::string text = app.read(FILE_NAME);
    EXPECT_TRUE(text == "dir \"wads/shared\"\nuse_in_cfg \"valve.cfg\"\nuse_in_cfg \"cstrike.cfg\"\n"
                        "dir \"wads/z\"\nuse_in_cfg \"valve.cfg\"\n" ||
                text == "dir \"wads/shared\"\nuse_in_cfg \"cstrike.cfg\"\nuse_in_cfg \"valve.cfg\"\n"
                        "dir \"wads/z\"\nuse_in_cfg \"valve.cfg\"\n")
        << text;
}

TEST_F(PluginConfigFile, PathsDifferingInCaseStayTwoFolders)
{
    g_bGameConfigEditing = true;
    // Paths compare with case, so Base and base stay two folders, with the uppercase one written
    // first.
    ASSERT_EQ(Write({{"wads/Base", &valve}, {"wads/base", &valve}}, {}), 0);
    EXPECT_EQ(app.read(FILE_NAME), "dir \"wads/Base\"\nuse_in_cfg \"valve.cfg\"\n"
                                   "dir \"wads/base\"\nuse_in_cfg \"valve.cfg\"\n");
}

TEST_F(PluginConfigFile, ReadingAWrittenFileGivesTheSameEntries)
{
    g_bGameConfigEditing = true;
    const Entries entries = {{"wads/a", nullptr}, {"wads/b", &valve}, {"wads/c", &cstrike}};
    // Reading back returns the file's entries in order, with wads/d bound to cstrike, the
    // configuration current when it was written.
    ASSERT_EQ(Write(entries, {"wads/d"}), 0);
    qte_plugin_cfg_s* config = QTE_pApi_ReadConfig(FILE_NAME);
    EXPECT_EQ(EntriesOf(config),
              (Entries{{"wads/a", nullptr}, {"wads/b", &valve}, {"wads/c", &cstrike}, {"wads/d", &cstrike}}));
    QTE_pApi_FreeConfig(config);
}

TEST_F(PluginConfigFile, WritingSortsTheRecordsEntriesOnly)
{
    g_bGameConfigEditing = true;
    qte_plugin_cfg_s* config = Record({{"wads/b", &valve}, {"wads/a", &valve}});
    // Even with no names, the write sorts the record's own entries by path in place.
    ASSERT_EQ(QTE_pApi_WriteConfig(nullptr, 0, config), 0);
    EXPECT_EQ(EntriesOf(config), (Entries{{"wads/a", &valve}, {"wads/b", &valve}}));
    QTE_pApi_FreeConfig(config);
}

TEST_F(PluginConfigFile, TextsTheReaderCannotReadBackAreLeftOut)
{
    g_bGameConfigEditing = true;
    // A path holding a quote or a newline cannot survive the quoted form, so it is left out and
    // named on the console, while the rest is still written.
    ASSERT_EQ(Write({{"wads/\"quoted\"", &valve}, {"wads/ok", &valve}}, {"wads/line\nend", "wads/new"}), 0);
    EXPECT_EQ(app.read(FILE_NAME), "dir \"wads/ok\"\nuse_in_cfg \"valve.cfg\"\n"
                                   "dir \"wads/new\"\nuse_in_cfg \"cstrike.cfg\"\n");
    EXPECT_TRUE(console.Contains("wads/\"quoted\""));
    EXPECT_TRUE(console.Contains("wads/line\nend"));
}

TEST_F(PluginConfigFile, FailedWriteKeepsTheOldFile)
{
    app.dir().write(FILE_NAME, "dir \"wads/old\"\nuse_in_cfg \"*\"\n");
    // A folder in the way of the temporary file: the file cannot be written.
    std::filesystem::create_directories(app.dir().file(std::string(FILE_NAME) + ".tmp"));
    EXPECT_EQ(Write({}, {"wads/new"}), -1);
    EXPECT_EQ(app.read(FILE_NAME), "dir \"wads/old\"\nuse_in_cfg \"*\"\n");
    EXPECT_TRUE(console.Contains("QTE_pApi_WriteConfig(): ошибка записи файла plugins/cfg/plendo.cfg!"));
}

TEST_F(PluginConfigFile, NamesOutsideTheProgramFolderAreRefused)
{
    // For an absolute path and for one that climbs out with "..", the reader gives a record that
    // the writer refuses with -1.
    for (const char* name : {"/tmp/plendo.cfg", "plugins/../../plendo.cfg"})
    {
        qte_plugin_cfg_s* config = QTE_pApi_ReadConfig(name);
        EXPECT_EQ(QTE_pApi_WriteConfig(nullptr, 0, config), -1) << name;
        QTE_pApi_FreeConfig(config);
    }
}
