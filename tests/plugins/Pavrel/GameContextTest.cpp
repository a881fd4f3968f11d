// Game contexts and their model caches, through the engine table.

#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/HL1SpriteModel.h"
#include "plugins/Pavrel/ImageSpriteModel.h"
#include "plugins/Pavrel/StudioModel.h"
#include "plugins/plugin_api/EntityRenderRecord.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"

#include <cstring>

namespace
{
// Every test here starts with a current game context. The constructor selects the game named by
// m_name before the test body runs.
class GameContextTest : public PavrelTest
{
protected:
    GameContextTest()
    {
        const qte_re_game_s record = Game(m_name);
        engine->RE_SetGame(&record);
    }

    // The array lives in the fixture, so its address stays fixed for later RE_SetGame calls.
    // Contexts are matched by that address, so reusing m_name returns to the first context.
    char m_name[16] = "Half-Life";
};
} // namespace

TEST_F(GameContextTest, ModelsAreCachedByTheirNamesHash)
{
    const int32_t barney = engine->RE_LoadModel(nullptr, "models/barney.mdl");
    // An empty cache hands out indices from 0, in the order of loading.
    EXPECT_EQ(barney, 0);
    EXPECT_EQ(engine->RE_LoadModel(nullptr, "models/barney.mdl"), barney);
    // Another path for a cached name gives the cached model.
    EXPECT_EQ(engine->RE_LoadModel("/elsewhere/barney.mdl", "models/barney.mdl"), barney);
    // The lookup counts case in the name. Upper-case "MODELS" misses barney's entry and becomes a
    // new model at 1.
    EXPECT_EQ(engine->RE_LoadModel(nullptr, "MODELS/barney.mdl"), 1);
    EXPECT_EQ(engine->RE_LoadModel(nullptr, "sprites/glow.spr"), 2);
    // The extension picks the model class regardless of case, so ".TGA" and ".BSP" still load.
    EXPECT_EQ(engine->RE_LoadModel(nullptr, "gfx/logo.TGA"), 3);
    EXPECT_EQ(engine->RE_LoadModel(nullptr, "maps/room.BSP"), 4);

    RE_GameContext* context = RE_CurrentContext();
    ASSERT_EQ(context->ModelCount(), 5u);
    EXPECT_NE(dynamic_cast<RE_StudioModel*>(context->Model(1)), nullptr);
    EXPECT_NE(dynamic_cast<RE_HL1SpriteModel*>(context->Model(2)), nullptr);
    EXPECT_NE(dynamic_cast<RE_ImageSpriteModel*>(context->Model(3)), nullptr);
    EXPECT_STREQ(context->Model(1)->Name(), "MODELS/barney.mdl");
    // With no path given, the name doubles as the path.
    EXPECT_STREQ(context->Model(1)->Path(), "MODELS/barney.mdl");

    const struct
    {
        int32_t index;
        int32_t kind;
        int32_t type;
    } kinds[] = {{0, 2, 2}, {2, 1, 1}, {3, 1, 4}, {4, 2, 5}};
    for (const auto& k : kinds)
    {
        EXPECT_EQ(engine->RE_GetModelKind(k.index), k.kind) << k.index;
        EXPECT_EQ(context->Model(static_cast<uint32_t>(k.index))->GetType(), k.type) << k.index;
    }
}

// Names that are no model, and world submodels, which are never cached.
TEST_F(GameContextTest, StarNamesAndUnknownExtensions)
{
    // For "*N", the digits after the star, with an optional sign or leading space and ignoring
    // trailing text, give -(N+1); for example "*3" gives -4. Zero, a negative number, no digits,
    // or an N whose -(N+1) would not fit in 32 bits all give -1.
    const struct
    {
        const char* name;
        int32_t index;
    } cases[] = {
        {"*3", -4},
        {"*0", -1},
        {"*-5", -1},
        {"*+2", -3},
        {"* 7", -8},
        {"*12abc", -13},
        {"*", -1},
        {"*x", -1},
        {"*2147483646", -2147483647},
        {"*2147483647", -1},
        {"*99999999999999999999", -1},
        {"sound/x.wav", -1},
        {"", -1},
        {"models/noextension", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine->RE_LoadModel(nullptr, c.name), c.index) << c.name;
    // Submodel indices and refused names leave the cache empty.
    EXPECT_EQ(RE_CurrentContext()->ModelCount(), 0u);
}

TEST_F(GameContextTest, SequencesAndKindsOnlyForModelsInTheCache)
{
    // A sprite answers with a single sequence, "default".
    ASSERT_EQ(engine->RE_LoadModel(nullptr, "sprites/glow.spr"), 0);
    re_sequence_s* sequences = nullptr;
    int32_t count = 0;
    engine->RE_GetSequences(0, &sequences, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(sequences[0].unused, 0.0f);
    EXPECT_EQ(sequences[0].frameRate, 30);
    EXPECT_EQ(sequences[0].loops, 1);
    EXPECT_STREQ(sequences[0].name, "default");

    // The indices checked are negative ones, ones past the one cached model, and the largest int.
    // All of them give no sequences and kind 0.
    for (int32_t index : {-1, -4, 1, 5, 2147483647})
    {
        // Junk values go in first, so the test proves the call overwrites both outputs.
        sequences = reinterpret_cast<re_sequence_s*>(this);
        count = 7;
        engine->RE_GetSequences(index, &sequences, &count);
        EXPECT_EQ(sequences, nullptr) << index;
        EXPECT_EQ(count, 0) << index;
        EXPECT_EQ(engine->RE_GetModelKind(index), 0) << index;
    }
}

// Contexts are told apart by the address of the game name, not by its text.
TEST_F(GameContextTest, EqualNamesAtTwoAddressesAreTwoGames)
{
    RE_GameContext* first = RE_CurrentContext();
    ASSERT_EQ(engine->RE_LoadModel(nullptr, "models/barney.mdl"), 0);

    // The text is equal to m_name, but the array sits at another address, so this selects a second
    // context.
    char sameText[16] = "Half-Life";
    const qte_re_game_s other = Game(sameText);
    engine->RE_SetGame(&other);
    RE_GameContext* second = RE_CurrentContext();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->ModelCount(), 0u);
    EXPECT_EQ(engine->RE_LoadModel(nullptr, "models/gman.mdl"), 0);

    // The first address with a different mod returns to the first context. Its cache still holds
    // barney, so gman takes index 1.
    const qte_re_game_s back = Game(m_name, "another mod");
    engine->RE_SetGame(&back);
    EXPECT_EQ(RE_CurrentContext(), first);
    EXPECT_EQ(engine->RE_LoadModel(nullptr, "models/gman.mdl"), 1);
    EXPECT_EQ(RE_Contexts().size(), 2u);

    // The console command is registered once, whatever the number of contexts.
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0].name, "re_reload_shaders");
    EXPECT_EQ(host.commands[0].description, "Перезагружает шейдеры загруженные плагином отрисовки(отладка)");
}
