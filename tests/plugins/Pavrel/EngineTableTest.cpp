// The engine table as the host calls it: what each slot answers before and after a game is selected,
// the frame state and the current world.

#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/HL1Bsp.h"
#include "plugins/plugin_api/EntityRenderRecord.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"

namespace
{
qte_entity_render_s RecordOf(int32_t modelIndex)
{
    qte_entity_render_s entity{};
    entity.modelIndex = modelIndex;
    return entity;
}
} // namespace

TEST_F(PavrelTest, TextureFlagsByWholeNameIgnoringCase)
{
    const struct
    {
        const char* name;
        uint32_t flags;
    } cases[] = {{"sky", 1},        {"SKY", 1},         {"sky2", 0}, {"AAATrigger", 8},
                 {"aaatrigger", 8}, {"aaatrigger1", 0}, {"", 0},     {"brick", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(engine->RE_GetTextureFlags(c.name), c.flags) << c.name;
}

// Every slot that needs a game does nothing before the first RE_SetGame.
TEST_F(PavrelTest, BeforeAnyGameTheSlotsAnswerNothing)
{
    EXPECT_EQ(engine->RE_LoadModel(nullptr, "models/barney.mdl"), -1);
    EXPECT_EQ(engine->RE_GetModelKind(0), 0);

    re_sky_s* skies = reinterpret_cast<re_sky_s*>(this);
    EXPECT_EQ(engine->RE_GetSkyList(&skies), 0);
    EXPECT_EQ(skies, nullptr);

    char* names = reinterpret_cast<char*>(this);
    EXPECT_EQ(engine->RE_ListFiles(&names, "*.wav"), 0);
    EXPECT_EQ(names, nullptr);
    names = reinterpret_cast<char*>(this);
    EXPECT_EQ(engine->RE_ListModels(&names), 0);
    EXPECT_EQ(names, nullptr);

    int32_t size = 5;
    EXPECT_EQ(engine->RE_LoadFile("sound/x.wav", &size), nullptr);
    EXPECT_EQ(size, 0);

    re_sequence_s* sequences = reinterpret_cast<re_sequence_s*>(this);
    int32_t count = 5;
    engine->RE_GetSequences(0, &sequences, &count);
    EXPECT_EQ(sequences, nullptr);
    EXPECT_EQ(count, 0);

    qte_entity_render_s entity = RecordOf(0);
    EXPECT_EQ(engine->RE_DrawEntity(&entity), 0);
    engine->RE_SetSky(0);
    engine->RE_DrawSky();
    EXPECT_EQ(RE_CurrentContext(), nullptr);
}

TEST_F(PavrelTest, OnlyExistingBspFilesCouldBeWorlds)
{
    game.write("maps/room.map", "{\n}\n");
    game.write("maps/broken.bsp", "not a map");
    for (const std::string& path : {game.file("maps/room.map"), game.file("maps/none.bsp"),
                                    game.file("maps/broken.bsp"), std::string("maps")})
        EXPECT_EQ(engine->RE_LoadWorld(path.c_str()), nullptr) << path;
    EXPECT_EQ(engine->RE_LoadWorld(nullptr), nullptr);
    engine->RE_FreeWorld(nullptr);
    engine->RE_DrawWorld(nullptr);
}

TEST_F(PavrelTest, BeginFrameKeepsTheHostsCameraModeAndTime)
{
    host.camera = re_camera_s{Vector(1, 2, 3), Vector(1, 0, 0), Vector(0, 0, 1), Vector(0, -1, 0)};
    host.renderMode = 5;
    host.viewState = std::make_pair(0.02f, 3.5f);
    engine->RE_BeginFrame();
    EXPECT_EQ(RE_FrameState().camera, &*host.camera);
    EXPECT_EQ(RE_FrameState().renderMode, 5);
    EXPECT_FLOAT_EQ(RE_FrameState().frameTime, 0.02f);
    EXPECT_FLOAT_EQ(RE_FrameState().viewTime, 3.5f);

    // No view: no camera, the mode between frames, and the times stay as they were.
    host.camera.reset();
    host.viewState.reset();
    host.renderMode = 1;
    engine->RE_BeginFrame();
    EXPECT_EQ(RE_FrameState().camera, nullptr);
    EXPECT_EQ(RE_FrameState().renderMode, 1);
    EXPECT_FLOAT_EQ(RE_FrameState().viewTime, 3.5f);
}

// A world given back while it is the current one is no longer drawn for submodels.
TEST_F(PavrelTest, FreeingTheCurrentWorldClearsIt)
{
    const char* name = "Half-Life";
    auto* world = new RE_HL1Bsp(nullptr, "maps/room.bsp");
    const qte_re_game_s record = Game(name, "mod", world);
    engine->RE_SetGame(&record);
    ASSERT_EQ(RE_CurrentWorld(), world);
    ASSERT_EQ(engine->RE_LoadModel(nullptr, "models/barney.mdl"), 0);

    engine->RE_FreeWorld(world);
    EXPECT_EQ(RE_CurrentWorld(), nullptr);
    qte_entity_render_s submodel = RecordOf(-3);
    EXPECT_EQ(engine->RE_DrawEntity(&submodel), 0);

    // Another document's world is forgotten only when it is the current one.
    auto* other = new RE_HL1Bsp(nullptr, "maps/other.bsp");
    const qte_re_game_s again = Game(name, "mod", other);
    engine->RE_SetGame(&again);
    engine->RE_FreeWorld(new RE_HL1Bsp(nullptr, "maps/third.bsp"));
    EXPECT_EQ(RE_CurrentWorld(), other);
    engine->RE_FreeWorld(other);
}

// Files lent to the host are the context's until given back; those never given back go with it.
TEST_F(PavrelTest, LentFilesGoBackOrGoWithTheContext)
{
    game.write("mod/sound/a.wav", "RIFF-a");
    game.write("valve/sound/b.wav", "RIFF-b");
    const qte_re_game_s record = Game("Half-Life");
    engine->RE_SetGame(&record);

    int32_t size = 0;
    void* a = engine->RE_LoadFile("sound/a.wav", &size);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(static_cast<char*>(a), static_cast<size_t>(size)), "RIFF-a");
    void* b = engine->RE_LoadFile("sound\\b.wav", &size);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(size, 6);
    engine->RE_FreeFile(a);
    engine->RE_FreeFile(a); // no longer lent: left alone
    int32_t noSize = 9;
    EXPECT_EQ(engine->RE_LoadFile("sound/c.wav", &noSize), nullptr);
    EXPECT_EQ(noSize, 0);
    // b is freed at the shutdown; the leak checker would report it otherwise.
}
