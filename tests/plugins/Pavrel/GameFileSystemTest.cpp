// The game's file system over test-built folders and archives: which copy of a file wins, which
// archives are opened, and how files are listed.

#include "plugins/Pavrel/GameFileSystem.h"
#include "plugins/Pavrel/GameContexts.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"
#include "tests/support/PakBuilder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
std::string Loaded(RE_FileSystem& files, const char* name)
{
    // Starts at -1 so the check on a miss proves LoadFile wrote 0 rather than leaving the value
    // untouched.
    int32_t size = -1;
    void* bytes = files.LoadFile(name, &size);
    std::string text = bytes ? std::string(static_cast<char*>(bytes), static_cast<size_t>(size)) : "<none>";
    if (!bytes)
        EXPECT_EQ(size, 0) << name;
    files.FreeFile(bytes);
    return text;
}

// Keeps every record in the order ListFiles returns it, duplicates included, since the tests check
// both.
std::vector<std::string> Listed(RE_FileSystem& files, const char* pattern)
{
    RE_FileNameList list;
    files.ListFiles(list, pattern);
    std::vector<std::string> names;
    for (const re_file_name_s& record : list)
        names.emplace_back(record.name);
    return names;
}

// Cuts the root and the one separator after it, so "<root>/valve/b.pak" becomes "valve/b.pak";
// every archive path has to begin with the root.
std::vector<std::string> ArchivePaths(const RE_GameFileSystem& files, const std::string& root)
{
    std::vector<std::string> paths;
    for (const auto& archive : files.Archives())
        paths.push_back(archive->Path().substr(root.size() + 1));
    return paths;
}
} // namespace

// The cases trace the search order. A base-game archive beats a mod archive, which beats any loose
// file, and among loose files the mod's copy beats the base game's. So both.txt, present in all
// four places, comes from the valve archive, and loose.txt, loose in both folders only, comes from
// the mod.
TEST_F(PavrelTest, ArchivesFirstBaseGameBeforeModThenLooseModBeforeBaseGame)
{
    game.write("valve/pak0.pak",
               PakBuilder().add("both.txt", "valve archive").add("base.txt", "valve archive").build());
    game.write("mod/pak0.pak",
               PakBuilder().add("both.txt", "mod archive").add("mod.txt", "mod archive").build());
    for (const char* name : {"both.txt", "base.txt", "mod.txt", "loose.txt"})
    {
        game.write(std::string("valve/") + name, "valve loose");
        game.write(std::string("mod/") + name, "mod loose");
    }
    game.write("valve/valveonly.txt", "valve loose");
    // Arguments are the game root, the mod folder and the base-game folder; two distinct names
    // give two search folders.
    RE_GameFileSystem files(game.path().c_str(), "mod", "valve");
    ASSERT_EQ(files.SearchFolders().size(), 2u);

    const struct
    {
        const char* name;
        const char* from;
    } cases[] = {
        {"both.txt", "valve archive"}, {"base.txt", "valve archive"},    {"mod.txt", "mod archive"},
        {"loose.txt", "mod loose"},    {"valveonly.txt", "valve loose"}, {"absent.txt", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Loaded(files, c.name), c.from) << c.name;
}

// Archives go base game first, then mod, each ordered by the relative path's bytes. "A" (0x41) and
// "Z/z.pak" sort before "a" (0x61), and sub/deep/c.pak shows every depth is searched. Dot-named
// files and folders, notes.txt, the upper-case e.PAK, the linked folder and elsewhere/ are not
// opened, while the linked file g.pak is.
TEST_F(PavrelTest, ArchivesAtAnyDepthInByteOrderSkippingDotNamesAndLinkedFolders)
{
    const std::string pak = PakBuilder().add("x.txt", "x").build();
    for (const char* name : {"valve/b.pak", "valve/A.pak", "valve/a.pak", "valve/sub/deep/c.pak",
                             "valve/Z/z.pak", "valve/.hidden.pak", "valve/.git/d.pak", "valve/notes.txt",
                             "mod/addon/e.PAK", "mod/addon/e.pak", "elsewhere/f.pak"})
        game.write(name, pak);
    std::filesystem::create_directory_symlink(game.file("elsewhere"), game.file("mod/linked"));
    std::filesystem::create_symlink(game.file("elsewhere/f.pak"), game.file("mod/g.pak"));
    RE_GameFileSystem files(game.path().c_str(), "mod", "valve");
    EXPECT_EQ(ArchivePaths(files, game.path()),
              (std::vector<std::string>{"valve/A.pak", "valve/Z/z.pak", "valve/a.pak", "valve/b.pak",
                                        "valve/sub/deep/c.pak", "mod/addon/e.pak", "mod/g.pak"}));
    // Every archive holds the same x.txt, so any of them may answer.
    EXPECT_EQ(Loaded(files, "x.txt"), "x");
}

// A mod whose name matches the base game's ignoring case is not added twice, so the one archive
// opens once. valve_hd, only a prefix match, still makes two folders.
TEST_F(PavrelTest, AModNamedAsTheBaseGameIsOneFolder)
{
    game.write("valve/pak0.pak", PakBuilder().add("x.txt", "x").build());
    for (const char* mod : {"Valve", "VALVE", "valve"})
    {
        RE_GameFileSystem files(game.path().c_str(), mod, "valve");
        EXPECT_EQ(files.SearchFolders().size(), 1u) << mod;
        EXPECT_EQ(files.Archives().size(), 1u) << mod;
    }
    EXPECT_EQ(RE_GameFileSystem(game.path().c_str(), "valve_hd", "valve").SearchFolders().size(), 2u);
}

// Game data made on Windows: backslashes and names whose letter case differs from the disk's.
TEST_F(PavrelTest, LooseFilesByAnyLetterCaseAndEitherSlash)
{
    // The names on disk keep mixed case, and the lookups below use other cases and backslashes.
    game.write("Valve/Models/Barney.MDL", "barney");
    game.write("mod/sound/Ambience/Wind.wav", "wind");
    RE_GameFileSystem files(game.path().c_str(), "mod", "valve");
    EXPECT_EQ(Loaded(files, "models/barney.mdl"), "barney");
    EXPECT_EQ(Loaded(files, "models\\BARNEY.mdl"), "barney");
    EXPECT_EQ(Loaded(files, "SOUND\\ambience\\wind.WAV"), "wind");
    // A name that is only a prefix of a file's name does not match.
    EXPECT_EQ(Loaded(files, "models/barney.md"), "<none>");
    EXPECT_EQ(Loaded(files, "models"), "<none>"); // a folder is no file
}

// A path past 255 characters opens the file it names.
TEST_F(PavrelTest, LongPathsAreNeverCut)
{
    std::string folder = "mod";
    // Adds 40-character segments until the absolute path reaches 300 characters, past 255.
    while (game.file(folder).size() < 300)
        folder += "/" + std::string(40, 'd');
    game.write(folder + "/x.txt", "deep");
    RE_GameFileSystem files(game.path().c_str(), "mod", "valve");
    // substr(4) drops "mod/", giving the path as the game asks for it.
    const std::string relative = folder.substr(4) + "/x.txt";
    EXPECT_EQ(Loaded(files, relative.c_str()), "deep");
}

// Each place a match lies in gives one entry: valve's loose barney.mdl and sub/scientist.mdl (the
// pattern reaches subfolders), then the mod's loose copy and its archive's copy. The dot-named
// file and notes.mdlx are left out.
TEST_F(PavrelTest, ListingGivesGameRelativePathsOncePerPlace)
{
    game.write("valve/models/barney.mdl", "b");
    game.write("valve/models/sub/scientist.mdl", "s");
    game.write("mod/models/barney.mdl", "b");
    game.write("mod/models/.hidden.mdl", "h");
    game.write("mod/sprites/glow.spr", "g");
    game.write("mod/models/notes.mdlx", "n");
    game.write("mod/pak0.pak", PakBuilder().add("models/barney.mdl", "b").add("maps/c1a0.bsp", "m").build());
    RE_GameFileSystem files(game.path().c_str(), "mod", "valve");
    EXPECT_EQ(Listed(files, "*.mdl"),
              (std::vector<std::string>{"models/barney.mdl", "models/sub/scientist.mdl", "models/barney.mdl",
                                        "models/barney.mdl"}));
    EXPECT_EQ(Listed(files, "*.bsp"), std::vector<std::string>{"maps/c1a0.bsp"});
}

// The engine's lists: one block of 260-byte names sorted by their bytes, given back through the table.
TEST_F(PavrelTest, EngineListsAreSortedByBytes)
{
    // Sorting compares bytes, so "Maps" precedes "models", "B" precedes "a", and the name starting
    // with byte 0xC3 follows every ASCII name. models/a.mdl appears twice, loose in mod and in the
    // valve archive. The model list takes .mdl, .bsp and .spr but no .wav.
    for (const char* name : {"mod/models/b.mdl", "mod/models/B.mdl", "mod/models/a.mdl", "mod/sprites/z.spr",
                             "mod/Maps/c.bsp", "mod/sound/x.wav", "valve/sound/\xc3\xa9.wav"})
        game.write(name, "x");
    game.write("valve/pak0.pak", PakBuilder().add("models/a.mdl", "a").add("sound/y.wav", "y").build());
    const qte_re_game_s record = Game("Half-Life");
    engine->RE_SetGame(&record);

    // Slot i starts i * RE_LIST_NAME_SIZE bytes into the block, and each name ends at its own
    // terminator inside the slot.
    auto names = [](const char* block, int32_t count)
    {
        std::vector<std::string> all;
        for (int32_t i = 0; i < count; ++i)
            all.emplace_back(block + static_cast<size_t>(i) * RE_LIST_NAME_SIZE);
        return all;
    };
    char* block = nullptr;
    int32_t count = engine->RE_ListModels(&block);
    EXPECT_EQ(names(block, count),
              (std::vector<std::string>{"Maps/c.bsp", "models/B.mdl", "models/a.mdl", "models/a.mdl",
                                        "models/b.mdl", "sprites/z.spr"}));
    engine->RE_FreeList(block);

    count = engine->RE_ListFiles(&block, "*.wav");
    EXPECT_EQ(names(block, count),
              (std::vector<std::string>{"sound/x.wav", "sound/y.wav", "sound/\xc3\xa9.wav"}));
    engine->RE_FreeList(block);

    // An empty listing returns 0, and the block still goes to RE_FreeList.
    count = engine->RE_ListFiles(&block, "*.none");
    EXPECT_EQ(count, 0);
    engine->RE_FreeList(block);
}
