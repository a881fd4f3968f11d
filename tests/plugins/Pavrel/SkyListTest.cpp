// The sky boxes a game context finds in its mod folder, and selecting one, which loads its six sides
// once.

#include "plugins/Pavrel/EngineTable.h"
#include "plugins/Pavrel/GameContexts.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"

#include <algorithm>
#include <cstring>

namespace
{
class SkyListTest : public PavrelTest
{
protected:
    // Builds a game record from m_name and the given mod folder and hands it to RE_SetGame; every
    // test writes its sky files before calling this, and the list is read from the engine
    // afterwards.
    void SelectGame(const char* mod = "mod")
    {
        const qte_re_game_s record = Game(m_name, mod);
        engine->RE_SetGame(&record);
    }

    // Copies the names out of the list, so the result stays usable after the engine changes or
    // shuts down; only the first count entries of the returned array are read.
    std::vector<std::string> SkyNames()
    {
        re_sky_s* skies = nullptr;
        const int32_t count = engine->RE_GetSkyList(&skies);
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i)
            names.emplace_back(skies[i].name);
        return names;
    }

    // A writable 16-byte buffer passed to Game() as the game's name.
    char m_name[16] = "Half-Life";
};
} // namespace

TEST_F(SkyListTest, OneSkyPerNameFromTheModFolder)
{
    // Of these files only four skies are kept. desertft, desertbk and DESERTup merge into one sky,
    // and skybox/desertlf adds no second desert. nightFT.TgA matches with any letter case. ab.tga,
    // the dot file, notes.txt, the folder named cloudsft.tga and the valve folder's file give
    // none.
    for (const char* file :
         {"mod/gfx/env/desertft.tga", "mod/gfx/env/desertbk.tga", "mod/gfx/env/DESERTup.tga",
          "mod/gfx/env/ab.tga", "mod/gfx/env/x_ft.tga", "mod/gfx/env/.hiddenft.tga", "mod/gfx/env/notes.txt",
          "mod/gfx/env/cloudsft.tga/inside.tga", "mod/gfx/env/nightFT.TgA", "mod/textures/skybox/cityft.TGA",
          "mod/textures/skybox/desertlf.tga", "valve/gfx/env/valveft.tga"})
        game.write(file, "picture");
    SelectGame();
    // Byte order: upper case first, so DESERTup names the desert's sky on every machine.
    EXPECT_EQ(SkyNames(), (std::vector<std::string>{"DESERT", "night", "x_", "city"}));

    re_sky_s* skies = nullptr;
    ASSERT_EQ(engine->RE_GetSkyList(&skies), 4);
    const std::string env = game.path() + "/mod/gfx/env/";
    const std::string skybox = game.path() + "/mod/textures/skybox/";
    const char* folders[] = {env.c_str(), env.c_str(), env.c_str(), skybox.c_str()};
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(skies[i].folder, folders[i]) << i;
        // The expected index is i - 1, so after the cast the first entry reads -1 and the next
        // ones count 0, 1, 2.
        EXPECT_EQ(static_cast<int32_t>(skies[i].creationIndex), i - 1) << i;
        // Selecting the game lists skies without loading any side.
        EXPECT_EQ(skies[i].sidesLoaded, 0) << i;
    }
    EXPECT_EQ(RE_CurrentContext()->SkyIndex(), 0);
}

TEST_F(SkyListTest, SkyFoldersAreFoundRegardlessOfLetterCase)
{
    // Both the gfx and env folder names differ in case from the ones the other tests use.
    game.write("mod/GFX/Env/duskft.tga", "picture");
    SelectGame();
    EXPECT_EQ(SkyNames(), std::vector<std::string>{"dusk"});
}

TEST_F(SkyListTest, NamesAndFoldersTooLongForTheRecordAreLeftOut)
{
    // With the two-letter side, a 127-letter name is kept and a 128-letter one is skipped.
    const std::string longest(127, 'n');
    game.write("mod/gfx/env/" + longest + "ft.tga", "picture");
    game.write("mod/gfx/env/" + longest + "mft.tga", "picture");
    SelectGame();
    EXPECT_EQ(SkyNames(), std::vector<std::string>{longest});
    // One recorded print must equal this text exactly, including the file's full path.
    const std::string skipped =
        "RE_GameContext::AddSkyFile(): имя неба или каталог слишком длинны, файл пропущен: " + game.path() +
        "/mod/gfx/env/" + longest + "mft.tga";
    EXPECT_NE(std::find(host.prints.begin(), host.prints.end(), skipped), host.prints.end())
        << host.AllPrints();

    // A mod folder whose sky folder's path takes 260 bytes or more.
    RE_ShutdownEngine();
    // The length makes path + "/" + mod + "/gfx/env/" exactly 260 bytes; with a 100-byte path, for
    // example, mod has 259 - 100 - 10 + 1 = 150 letters.
    const std::string mod(259 - game.path().size() - strlen("//gfx/env/") + 1, 'm');
    game.write(mod + "/gfx/env/dawnft.tga", "picture");
    SelectGame(mod.c_str());
    EXPECT_TRUE(SkyNames().empty());
}

TEST_F(SkyListTest, SelectingASkyLoadsItsSidesOnce)
{
    game.write("mod/gfx/env/desertft.tga", "ft picture");
    game.write("mod/gfx/env/DESERTup.tga", "up picture");
    game.write("mod/gfx/env/desertbk.tga", "bk picture");
    SelectGame();
    const std::string folder = game.path() + "/mod/gfx/env/";

    // Loads six images in the order ft, bk, lf, rt, up, dn, each named from the sky's listed name
    // DESERT. Sides with a file on disk carry its bytes, and the others are asked for by name
    // alone.
    engine->RE_SetSky(0);
    ASSERT_EQ(host.images.size(), 6u);
    const struct
    {
        const char* side;
        const char* bytes; // read from disk, the name matched regardless of case; empty: asked by name
    } sides[] = {{"ft", "ft picture"}, {"bk", "bk picture"}, {"lf", ""},
                 {"rt", ""},           {"up", "up picture"}, {"dn", ""}};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(host.images[i].name, folder + "DESERT" + sides[i].side + ".tga");
        EXPECT_EQ(host.images[i].bytes, sides[i].bytes);
    }
    re_sky_s* skies = nullptr;
    engine->RE_GetSkyList(&skies);
    EXPECT_EQ(skies[0].sidesLoaded, 1);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<PictavoImage*>(skies[0].sides[i]), host.images[i].image);

    // Again, outside the list, none: nothing more is loaded; the index is kept as given.
    for (int32_t index : {0, 1, -1, 0})
    {
        // Indexes 1 and -1 lie outside the one-sky list and are stored unchanged; going back to 0
        // does not reload, because sidesLoaded is already set.
        engine->RE_SetSky(index);
        EXPECT_EQ(RE_CurrentContext()->SkyIndex(), index);
    }
    EXPECT_EQ(host.images.size(), 6u);

    // The sides go back with the context.
    EXPECT_TRUE(host.freedImages.empty());
    RE_ShutdownEngine();
    // Shutting down frees the context's sides, and each image must come back exactly once.
    EXPECT_TRUE(host.EveryImageGivenBackOnce());
}

TEST_F(SkyListTest, NoGameNoSkies)
{
    // With no game selected, setting and drawing a sky do nothing and load no image.
    engine->RE_SetSky(0);
    engine->RE_DrawSky();
    EXPECT_TRUE(host.images.empty());
    SelectGame();
    // A mod folder without sky files gives an empty list, and index 0 then loads nothing.
    EXPECT_TRUE(SkyNames().empty());
    engine->RE_SetSky(0);
    EXPECT_TRUE(host.images.empty());
}
