/*
 * Exercises the folder-list handling the texture plug-ins share, through the Plendo library. Each
 * test writes the folder-list file and then loads the plug-in, which builds its categories from
 * that file. It then either reads the categories per game configuration, or drives Plugin_Config
 * with scripted dialog answers and reads the file back through the host. The host's current
 * configuration and the global editing flag choose which list the plug-in returns and which dialog
 * form it opens. A last fixture loads Ruvick to check its WAD-file variant of the same dialogs.
 */
#include "tests/plugins/texframe/TexturePluginTest.h"

#include "plugin_host/GameConfigSlots.h"
#include "plugins/plugin_api/PluginConfig.h"

#include <utility>

namespace
{
using Entry = std::pair<std::string, const qte_game_cfg_s*>;

// The folder-list frame as both texture plug-ins share it, seen through Plendo's folders.
class TexturePluginFrameTest : public TexturePluginTest
{
protected:
    // Only these two configurations are registered, so a folder naming any other, such as
    // configs/removed.cfg below, has no registered configuration to attach to.
    TexturePluginFrameTest() : TexturePluginTest("Plendo", "plugins/cfg/plendo.cfg")
    {
        a = host.AddGameConfig("configs/a.cfg");
        b = host.AddGameConfig("configs/b.cfg");
    }

    // The folder-list file as the host reads it back.
    std::vector<Entry> ReadBack()
    {
        // Each entry's path and configuration pointer are copied into the vector before the record
        // is handed back to pApi_FreeConfig.
        qte_plugin_cfg_s* config = host.api()->pApi_ReadConfig("plugins/cfg/plendo.cfg");
        std::vector<Entry> entries;
        for (qte_plugin_cfg_entry_s* entry : config->entries)
            entries.push_back({entry->path, entry->gameConfig});
        host.api()->pApi_FreeConfig(config);
        return entries;
    }

    std::vector<std::string> CategoryNames()
    {
        std::vector<std::string> names;
        for (qte_textures_category_s* category : Categories())
            names.push_back(category->name);
        return names;
    }

    const qte_game_cfg_s* a;
    const qte_game_cfg_s* b;
};
} // namespace

TEST_F(TexturePluginFrameTest, EachConfigurationGetsItsCategoriesAndThoseOfEveryConfiguration)
{
    WriteConfig("dir \"" + dir.file("bee") +
                "\"\nuse_in_cfg \"configs/b.cfg\"\n"
                "dir \"" +
                dir.file("all") +
                "\"\nuse_in_cfg \"*\"\n"
                "dir \"" +
                dir.file("ant") +
                "\"\nuse_in_cfg \"configs/a.cfg\"\n"
                "dir \"" +
                dir.file("gone") + "\"\nuse_in_cfg \"configs/removed.cfg\"\n");
    Load();

    // Sorted by the configuration's name, those of every configuration first in the order they came.
    host.gameConfig = a;
    qte_textures_category_s** first = nullptr;
    // The folder tied to configs/removed.cfg, which is not registered, appears in every list
    // alongside the shared folders, right after all in file order.
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"all", "gone", "ant"}));
    Categories(&first);
    host.gameConfig = b;
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"all", "gone", "bee"}));
    host.gameConfig = nullptr;
    EXPECT_EQ(CategoryNames(), (std::vector<std::string>{"all", "gone"}));

    host.gameConfig = a;
    qte_textures_category_s** again = nullptr;
    Categories(&again);
    // Asking again for the same configuration returns the same array rather than a new one.
    EXPECT_EQ(again, first);
    // Index 2 is the ant folder, tagged with configuration a.
    EXPECT_EQ(Categories()[2]->gameConfig, static_cast<const void*>(a));
}

TEST_F(TexturePluginFrameTest, TheSimpleFormReplacesTheCurrentConfigurationsFoldersAtTheNextStart)
{
    WriteConfig("dir \"/t/ant\"\nuse_in_cfg \"configs/a.cfg\"\n"
                "dir \"/t/bee\"\nuse_in_cfg \"configs/b.cfg\"\n"
                "dir \"/t/all\"\nuse_in_cfg \"*\"\n");
    Load();
    host.gameConfig = a;
    qte_textures_category_s** before = nullptr;
    std::vector<qte_textures_category_s*> catalogue = Categories(&before);

    host.dialogAnswer = std::vector<std::string>{"/t/new", "/t/ant", "/T/NEW"};
    Configure();

    ASSERT_EQ(host.dialogs.size(), 1u);
    const PluginTestHost::Dialog& dialog = host.dialogs[0];
    EXPECT_EQ(dialog.slot, 0);
    EXPECT_EQ(dialog.caption, "Папки из которых будут загружены текстуры");
    EXPECT_EQ(dialog.prompt, "Список папок из которых будут загружены текстуры");
    // The list holds what the configuration uses, its own folders and those of every configuration; the
    // answer leaves /t/all out, so it goes.
    EXPECT_EQ(dialog.initial, (std::vector<std::string>{"/t/ant", "/t/all"}));
    // /T/NEW is dropped as a repeat of /t/new that differs only in case. b's folder is kept ahead
    // of the answer, which is written in its own order.
    EXPECT_EQ(ReadBack(), (std::vector<Entry>{{"/t/bee", b}, {"/t/new", a}, {"/t/ant", a}}));

    qte_textures_category_s** after = nullptr;
    // The list and the array are the same as before Configure, because the new folders take effect
    // only when the plug-in is next loaded.
    EXPECT_EQ(Categories(&after), catalogue);
    EXPECT_EQ(after, before);
}

TEST_F(TexturePluginFrameTest, TheCategorizedFormWhileConfigurationsAreEditedWritesTheTable)
{
    WriteConfig("dir \"/t/bee\"\nuse_in_cfg \"configs/b.cfg\"\n"
                "dir \"/t/ant\"\nuse_in_cfg \"configs/a.cfg\"\n");
    Load();
    host.gameConfig = a;
    g_bGameConfigEditing = true;
    host.tableAnswer = std::vector<Entry>{{"/t/zed", nullptr}, {"/t/ant", b}, {"/t/ant", a}};
    Configure();

    ASSERT_EQ(host.dialogs.size(), 1u);
    const PluginTestHost::Dialog& dialog = host.dialogs[0];
    // Slot 22 is the categorized dialog that the editing flag selects; slot 0 in the previous test
    // is the simple list.
    EXPECT_EQ(dialog.slot, 22);
    EXPECT_EQ(dialog.caption, "Выбор каталогов");
    EXPECT_EQ(dialog.prompt, "Указанные кататалоги будут использованы:");
    EXPECT_EQ(dialog.folders, 1);
    EXPECT_EQ(dialog.initial, (std::vector<std::string>{"/t/bee", "/t/ant"}));
    EXPECT_EQ(dialog.initialConfigs, (std::vector<const qte_game_cfg_s*>{b, a}));
    // The null configuration of /t/zed is written as "*". The two /t/ant rows share one dir line,
    // with a use_in_cfg line per configuration, ahead of the shared folder.
    EXPECT_EQ(ReadBack(), (std::vector<Entry>{{"/t/ant", b}, {"/t/ant", a}, {"/t/zed", nullptr}}));
    EXPECT_EQ(ReadConfig(), "dir \"/t/ant\"\nuse_in_cfg \"configs/b.cfg\"\nuse_in_cfg \"configs/a.cfg\"\n"
                            "dir \"/t/zed\"\nuse_in_cfg \"*\"\n");
}

namespace
{
class RuvickSettingsTest : public TexturePluginTest
{
protected:
    RuvickSettingsTest() : TexturePluginTest("Ruvick", "plugins/cfg/ruvick.cfg") {}
};
} // namespace

TEST_F(RuvickSettingsTest, PacksAreChosenAsWadFiles)
{
    Load();
    const qte_game_cfg_s* game = host.AddGameConfig("configs/hl.cfg");
    host.gameConfig = game;
    host.dialogAnswer = std::vector<std::string>{"/wads/halflife.wad"};
    // The first Configure, without the editing flag, saves the WAD under the current
    // configuration. The second then offers it back as its initial entry, tied to that
    // configuration.
    Configure();
    g_bGameConfigEditing = true;
    Configure();

    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].slot, 1);
    EXPECT_EQ(host.dialogs[0].caption, "Папки из которых будут загружены текстуры");
    EXPECT_EQ(host.dialogs[0].prompt, "Список используемых WAD файлов");
    EXPECT_EQ(host.dialogs[0].filterPattern, "*.wad");
    EXPECT_EQ(host.dialogs[0].filterDescription, "Half-life WAD3");
    EXPECT_EQ(host.dialogs[1].slot, 22);
    EXPECT_EQ(host.dialogs[1].caption, "Выбор WAD файлов");
    EXPECT_EQ(host.dialogs[1].prompt, "Указанные WAD файлы будут использованы редактором:");
    EXPECT_EQ(host.dialogs[1].folders, 0);
    EXPECT_EQ(host.dialogs[1].filterPattern, "*.wad");
    EXPECT_EQ(host.dialogs[1].filterDescription, "Half-life WAD3");
    EXPECT_EQ(host.dialogs[1].initial, (std::vector<std::string>{"/wads/halflife.wad"}));
    EXPECT_EQ(host.dialogs[1].initialConfigs, (std::vector<const qte_game_cfg_s*>{game}));
}
