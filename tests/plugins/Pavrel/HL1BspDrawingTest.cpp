// A loaded world drawn in a real GL context and read back: faces textured and lightmapped in every
// render mode but the wireframe one, outlines there, the bump program with a deluxe file, brush
// entities' submodels and a map used as an entity's model.

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/BspShared.h"
#include "plugins/Pavrel/EntityRecord.h"
#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/LightDataLoader.h"
#include "plugins/Pavrel/PavrelGL.h"
#include "plugins/Pavrel/ShaderProgram.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "tests/plugins/Pavrel/BspWorldFixture.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace
{
// The floor's texture and its uniform light, and what the two give together.
constexpr uint8_t TEXTURE[3] = {200, 100, 240};
constexpr uint8_t LIGHT[3] = {128, 192, 64};
constexpr Rgba LIT = {100, 75, 60, 255};
constexpr Rgba UNLIT = {200, 100, 240, 255};

// Colours that agree channel by channel within the tolerance.
testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance = 2)
{
    const int d[] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b};
    for (int channel : d)
    {
        if (std::abs(channel) > tolerance)
            return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within "
                                               << tolerance << " of " << testing::PrintToString(expected);
    }
    return testing::AssertionSuccess();
}

std::string Luxels(int count, const uint8_t* rgb)
{
    std::string luxels;
    for (int i = 0; i < count; ++i)
        luxels += std::string{char(rgb[0]), char(rgb[1]), char(rgb[2])};
    return luxels;
}

// A 32-unit square on the floor plane from the corner, its 3 x 3 luxels in the lighting lump.
int32_t AddFloorSquare(BspBuilder& bsp, float x, float y, int16_t texinfo)
{
    const auto offset = static_cast<int32_t>(bsp.lighting.size());
    bsp.lighting += Luxels(9, LIGHT);
    return bsp.addPolygon({{x, y, 0}, {x + 32, y, 0}, {x + 32, y + 32, 0}, {x, y + 32, 0}}, 0, texinfo,
                          offset);
}

// A floor from (16, 16) to (48, 48) of the texture "floor", lit uniformly, as model 0.
BspBuilder FloorBsp()
{
    BspBuilder bsp;
    bsp.miptex.push_back(MiptexHeader("floor", 16, 16));
    bsp.planes.push_back({Vector(0, 0, 1), 0.0f, 2});
    const auto info = static_cast<int16_t>(bsp.addTexinfo(Vector(1, 0, 0), Vector(0, -1, 0), 0));
    AddFloorSquare(bsp, 16, 16, info);
    bsp.models.push_back({Vector(16, 16, 0), Vector(48, 48, 0), Vector(), {}, 0, 0, 1});
    return bsp;
}

// The world's faces seen from above, one unit per pixel of the 64 x 64 view, every whole coordinate on
// a pixel's centre; depth from -10 to 10.
class BspDrawingTest : public BspWorldTest
{
protected:
    BspDrawingTest()
    {
        // The plug-in's GL table, as the host's loading slots fill it once a context is current.
        RE_FillGLEntryPoints();
        memcpy(host.textureColour, TEXTURE, 3);
        host.camera = re_camera_s{Vector(32, 32, 100), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)};
        glViewport(0, 0, gl.width(), gl.height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.5, 63.5, -0.5, 63.5, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        Clear();
    }

    static void Clear()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Starts a frame in the render mode, with or without the camera.
    void BeginFrame(int32_t mode, bool camera = true)
    {
        host.renderMode = mode;
        if (!camera)
            host.camera.reset();
        engine->RE_BeginFrame();
    }

    // The current game over the world, with one model in the cache: submodels are drawn only then.
    void SelectGameWith(RE_HL1Bsp* world)
    {
        const qte_re_game_s record = Game("Half-Life", "mod", world);
        engine->RE_SetGame(&record);
        ASSERT_EQ(engine->RE_LoadModel(nullptr, "models/barney.mdl"), 0);
    }

    // After a face: unit 0 active and textured, no texturing left on unit 1, no program.
    static void ExpectUnitZeroActive()
    {
        GLint unit = 0, program = -1;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(unit, GL_TEXTURE0);
        EXPECT_EQ(program, 0);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        glActiveTexture(GL_TEXTURE1);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        glActiveTexture(GL_TEXTURE0);
    }

    // A texture of one colour, bound to nothing.
    static GLuint SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const uint8_t pixels[4 * 4] = {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, 0);
        return name;
    }
};

TEST_F(BspDrawingTest, EveryModeButWireframeShowsTextureTimesLightmap)
{
    std::unique_ptr<RE_HL1Bsp> world = Load(FloorBsp());
    ASSERT_TRUE(world->IsLoaded());
    for (int32_t mode : {1, 2, 3, 4, 6, 7})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Clear();
        BeginFrame(mode);
        world->DrawWorld();
        EXPECT_TRUE(Near(gl.pixel(32, 32), LIT));
        EXPECT_TRUE(Near(gl.pixel(17, 47), LIT));
        EXPECT_EQ(gl.pixel(12, 32), BLACK);
        EXPECT_EQ(gl.pixel(52, 52), BLACK);
        ExpectUnitZeroActive();
    }
}

TEST_F(BspDrawingTest, WireframeShowsOutlinesAndACentreCrossUntextured)
{
    std::unique_ptr<RE_HL1Bsp> world = Load(FloorBsp());
    ASSERT_TRUE(world->IsLoaded());
    // Whatever is bound stays off the lines.
    const GLuint red = SolidTexture(255, 0, 0);
    glBindTexture(GL_TEXTURE_2D, red);
    BeginFrame(5);
    world->DrawWorld();
    for (const auto& [x, y] : {std::pair{16, 32}, {48, 20}, {30, 16}, {40, 48}})
        EXPECT_EQ(gl.pixel(x, y), WHITE) << "outline at " << x << ", " << y;
    // The cross's two strokes start at the upper corners and run through the centre, one unit each way.
    for (const auto& [x, y] : {std::pair{32, 32}, {31, 33}, {33, 33}})
        EXPECT_EQ(gl.pixel(x, y), WHITE) << "cross at " << x << ", " << y;
    EXPECT_EQ(gl.pixel(32, 34), BLACK);
    EXPECT_EQ(gl.pixel(24, 40), BLACK) << "not filled";
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // Without a camera there is no cross, only the outline.
    Clear();
    BeginFrame(5, false);
    world->DrawWorld();
    EXPECT_EQ(gl.pixel(16, 32), WHITE);
    EXPECT_EQ(gl.pixel(32, 32), BLACK);
    glDeleteTextures(1, &red);
}

// What a face shows when something it draws with is missing.
TEST_F(BspDrawingTest, SkyIsNotDrawnAndFacesWithoutTextureOrLightStillDraw)
{
    struct Case
    {
        const char* name;
        std::function<void(BspBuilder&)> change;
        Rgba centre;
    };
    const Case cases[] = {
        {"SkyFace", [](BspBuilder& bsp) { bsp.miptex[0] = MiptexHeader("sky", 16, 16); }, BLACK},
        // The blank texture draws the light alone.
        {"NoTexture",
         [](BspBuilder& bsp) { bsp.miptex[0] = std::nullopt; },
         {LIGHT[0], LIGHT[1], LIGHT[2], 255}},
        {"NoLighting", [](BspBuilder& bsp) { bsp.lighting.clear(); }, UNLIT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BspBuilder bsp = FloorBsp();
        c.change(bsp);
        std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
        ASSERT_TRUE(world->IsLoaded());
        Clear();
        BeginFrame(1);
        world->DrawWorld();
        EXPECT_TRUE(Near(gl.pixel(32, 32), c.centre));
    }
}

// A face placed after the atlas's last page has none: unit 1 then binds texture 0 and the face shows
// its texture unlit.
TEST_F(BspDrawingTest, FaceWithoutALightmapPageShowsItsTexture)
{
    BspBuilder bsp = FloorBsp();
    // 64 faces far below the view, each filling a page of its own (no luxels read).
    const auto big = static_cast<int16_t>(
        bsp.addTexinfo(Vector(1, 0, 0), Vector(0, -1, 0), 0, RE_BSP_TEXINFO_NO_EXTENT_LIMIT));
    bsp.planes.push_back({Vector(0, 0, 1), -100.0f, 2});
    // 1023 luxels: a block as wide as the page is never placed.
    const float side = 1022 * 16;
    for (int i = 0; i < CLightDataLoader::MAX_PAGES; ++i)
        bsp.addPolygon({{0, 0, -100}, {side, 0, -100}, {side, side, -100}, {0, side, -100}}, 1, big);
    // The floor comes last.
    std::swap(bsp.faces.front(), bsp.faces.back());
    bsp.models[0].faceCount = int32_t(bsp.faces.size());
    CLightDataLoader::SetPageUpload([](uint32_t, const uint8_t*) {});
    std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
    CLightDataLoader::SetPageUpload(nullptr);
    ASSERT_TRUE(world->IsLoaded());
    ASSERT_EQ(world->Faces().back().lightmapPage, -1);

    BeginFrame(1);
    world->DrawWorld();
    EXPECT_TRUE(Near(gl.pixel(32, 32), UNLIT));
    glActiveTexture(GL_TEXTURE1);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(bound, 0);
}

// With a deluxe file every face goes through "normal_mapping_bsp": a flat bump and light along the
// face's normal give the plain drawing; a bump or light turned along the surface leaves it dark.
TEST_F(BspDrawingTest, DeluxeMapDrawsThroughTheBumpProgram)
{
    InstallBspShaders();
    const qte_re_game_s record = Game("Half-Life");
    engine->RE_SetGame(&record);
    // Directions as texels; a bump texel's alpha is its gloss.
    const uint8_t up[4] = {128, 128, 255, 0};
    const uint8_t along[4] = {255, 128, 128, 0}; // the texture's s axis, +x
    const uint8_t below[4] = {128, 128, 0, 0};
    const uint8_t glossyUp[4] = {128, 128, 255, 255};
    struct Case
    {
        const char* name;
        const uint8_t* bump; // null: no bump picture
        const uint8_t* light;
        Rgba centre;
    };
    const Case cases[] = {
        {"FlatBumpLightAlongTheNormal", up, up, LIT},
        {"NoBumpPicture", nullptr, up, LIT},
        {"BumpTurnedAlongTheSurface", along, up, BLACK},
        {"LightFromBelowTheSurface", up, below, BLACK},
        // The eye straight above sees the highlight of the light's own colour added.
        {"GlossyFlatBump", glossyUp, up, {228, 255, 124, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        game.write("maps/test.dlit", DeluxeFile(Luxels(9, c.light)));
        std::unique_ptr<RE_HL1Bsp> world = Load(FloorBsp());
        ASSERT_TRUE(world->IsLoaded());
        ASSERT_NE(world->DeluxeAtlas(), nullptr);
        ASSERT_NE(RE_BspProgram(), nullptr);
        ASSERT_NE(RE_BspProgram()->Program(), 0u);
        const GLuint bump = c.bump ? SolidTexture(c.bump[0], c.bump[1], c.bump[2], c.bump[3]) : 0;
        RE_BumpImage()->texture = bump;
        Clear();
        BeginFrame(1);
        world->DrawWorld();
        EXPECT_TRUE(Near(gl.pixel(32, 32), c.centre));
        // The highlight fades away from the point below the eye.
        if (c.bump != glossyUp)
            EXPECT_TRUE(Near(gl.pixel(20, 44), c.centre));
        ExpectUnitZeroActive();
        for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE3})
        {
            glActiveTexture(unit);
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        }
        glActiveTexture(GL_TEXTURE0);
        glDeleteTextures(1, &bump);
    }

    // The program needs the eye: without a camera no bumped face is drawn.
    std::unique_ptr<RE_HL1Bsp> world = Load(FloorBsp());
    Clear();
    BeginFrame(1, false);
    world->DrawWorld();
    EXPECT_EQ(gl.pixel(32, 32), BLACK);
}

// Model 1 is a square from (8, 40) to (24, 56) above the floor; the record names it by index -2.
class SubmodelDrawingTest : public BspDrawingTest
{
protected:
    SubmodelDrawingTest()
    {
        BspBuilder bsp = FloorBsp();
        bsp.planes.push_back({Vector(0, 0, 1), 1.0f, 2});
        const auto offset = static_cast<int32_t>(bsp.lighting.size());
        bsp.lighting += Luxels(9, LIGHT);
        bsp.addPolygon({{8, 40, 1}, {24, 40, 1}, {24, 56, 1}, {8, 56, 1}}, 1, 0, offset);
        bsp.models.push_back({Vector(8, 40, 1), Vector(24, 56, 1), Vector(), {}, 0, 1, 1});
        world = Load(bsp);
        EXPECT_TRUE(world->IsLoaded());
        entity.modelIndex = -2;
        entity.pointFlag = 1;
        entity.renderMode = ENTITY_RENDER_TEXTURED;
    }

    Vector Field(size_t offset) const { return RE_ReadEntityVector(&entity, offset); }

    std::unique_ptr<RE_HL1Bsp> world;
    qte_entity_render_s entity{};
};

TEST_F(SubmodelDrawingTest, FirstDrawMovesTheOriginToTheCentreOnceAndEveryDrawShowsTheBox)
{
    SelectGameWith(world.get());
    BeginFrame(1);
    for (int draw = 0; draw < 2; ++draw)
    {
        SCOPED_TRACE("draw " + std::to_string(draw));
        Clear();
        engine->RE_DrawEntity(&entity);
        EXPECT_EQ(Field(offsetof(qte_entity_render_s, origin)), Vector(16, 48, 1));
        EXPECT_EQ(Field(offsetof(qte_entity_render_s, submodelOffset)), Vector(16, 48, 1));
        EXPECT_EQ(Field(offsetof(qte_entity_render_s, modelMins)), Vector(7, 39, 0));
        EXPECT_EQ(Field(offsetof(qte_entity_render_s, modelMaxs)), Vector(25, 57, 2));
        EXPECT_EQ(entity.pointFlag, 0);
        EXPECT_EQ(entity.flags, ENTITY_RENDER_SUBMODEL_OFFSET);
        EXPECT_TRUE(Near(gl.pixel(16, 48), LIT));
        EXPECT_EQ(gl.pixel(7, 48), MAGENTA);
        EXPECT_EQ(gl.pixel(25, 44), MAGENTA);
        EXPECT_EQ(gl.pixel(32, 32), BLACK) << "the world itself is not drawn";
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }

    // Moved by the host, the submodel follows by the same amount.
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, origin), Vector(36, 48, 1));
    Clear();
    engine->RE_DrawEntity(&entity);
    EXPECT_TRUE(Near(gl.pixel(36, 48), LIT));
    EXPECT_EQ(gl.pixel(16, 48), BLACK);
    EXPECT_EQ(gl.pixel(27, 48), MAGENTA);
}

// A number not below the world's model count draws nothing and leaves the record alone.
TEST_F(SubmodelDrawingTest, OnlyIndicesOfTheWorldsModelsDraw)
{
    SelectGameWith(world.get());
    BeginFrame(1);
    for (int32_t index : {-3, -100, INT32_MIN})
    {
        SCOPED_TRACE(index);
        entity.modelIndex = index;
        engine->RE_DrawEntity(&entity);
        EXPECT_EQ(entity.flags, 0u);
        EXPECT_EQ(entity.pointFlag, 1);
        EXPECT_EQ(Field(offsetof(qte_entity_render_s, origin)), Vector(0, 0, 0));
    }
    for (const Rgba& pixel : gl.pixels())
        ASSERT_EQ(pixel, BLACK);

    // Index -1 is no model at all; -2 draws model 1.
    entity.modelIndex = -1;
    engine->RE_DrawEntity(&entity);
    EXPECT_EQ(entity.flags, 0u);
    entity.modelIndex = -2;
    engine->RE_DrawEntity(&entity);
    EXPECT_TRUE(Near(gl.pixel(16, 48), LIT));
}

// A map as an entity's model is drawn whole at the record's origin in the record's render mode, which
// the frame gets back afterwards.
TEST_F(BspDrawingTest, MapAsAnEntityModelDrawsInTheRecordsModeAndReportsItsBounds)
{
    game.write("mod/maps/box.bsp", FloorBsp().build());
    const qte_re_game_s record = Game("Half-Life");
    engine->RE_SetGame(&record);
    const int32_t index = engine->RE_LoadModel(nullptr, "maps/box.bsp");
    ASSERT_EQ(index, 0);
    struct Case
    {
        int32_t mode;
        Rgba centre; // at the floor's centre moved by the origin
        Rgba inside;
    };
    const Case cases[] = {
        {ENTITY_RENDER_WIREFRAME, WHITE, BLACK},
        {ENTITY_RENDER_TEXTURED, LIT, LIT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("entity mode " + std::to_string(c.mode));
        Clear();
        BeginFrame(1);
        qte_entity_render_s entity{};
        entity.modelIndex = index;
        entity.renderMode = c.mode;
        RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, origin), Vector(8, 4, 0));
        engine->RE_DrawEntity(&entity);
        EXPECT_TRUE(Near(gl.pixel(40, 36), c.centre));
        EXPECT_TRUE(Near(gl.pixel(32, 44), c.inside));
        EXPECT_EQ(gl.pixel(20, 32), BLACK) << "drawn at the origin";
        EXPECT_EQ(RE_ReadEntityVector(&entity, offsetof(qte_entity_render_s, modelMins)), Vector(15, 15, -1));
        EXPECT_EQ(RE_ReadEntityVector(&entity, offsetof(qte_entity_render_s, modelMaxs)), Vector(49, 49, 1));
        EXPECT_EQ(RE_FrameState().renderMode, 1);
    }
}

// A map that did not load draws nothing and leaves the record's bounds.
TEST_F(BspDrawingTest, HullOnlyWorldDrawsNothingInEveryMode)
{
    std::unique_ptr<RE_HL1Bsp> world = Load(HullOnlyBsp());
    ASSERT_TRUE(world->IsLoaded()) << host.AllPrints();
    for (int32_t mode : {0, 1, 2, 3, 4, 6, 7})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Clear();
        BeginFrame(mode);
        world->DrawWorld();
        for (const Rgba& pixel : gl.pixels())
            ASSERT_EQ(pixel, BLACK);
    }
}

TEST_F(BspDrawingTest, MapThatDidNotLoadDrawsNothing)
{
    BspBuilder bsp = FloorBsp();
    bsp.version = 29;
    game.write("mod/maps/old.bsp", bsp.build());
    const qte_re_game_s record = Game("Half-Life");
    engine->RE_SetGame(&record);
    qte_entity_render_s entity{};
    entity.modelIndex = engine->RE_LoadModel(nullptr, "maps/old.bsp");
    ASSERT_EQ(entity.modelIndex, 0);
    entity.renderMode = ENTITY_RENDER_TEXTURED;
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, modelMins), Vector(-3, -3, -3));
    BeginFrame(1);
    engine->RE_DrawEntity(&entity);
    EXPECT_EQ(RE_ReadEntityVector(&entity, offsetof(qte_entity_render_s, modelMins)), Vector(-3, -3, -3));
    for (const Rgba& pixel : gl.pixels())
        ASSERT_EQ(pixel, BLACK);
}

// A world whose faces change texture, light, lightmap page and texture axes from one to the next,
// with sky faces, a face without texture, a back face and faces covering earlier ones: the picture is
// each face's own, in the world's order, whatever the faces before it drew with.
class MixedWorldDrawingTest : public BspDrawingTest
{
protected:
    static constexpr uint8_t PAINT_A[3] = {200, 100, 240};
    static constexpr uint8_t PAINT_B[3] = {90, 220, 160};
    static constexpr uint8_t LIGHT_1[3] = {128, 192, 64};
    static constexpr uint8_t LIGHT_2[3] = {255, 96, 160};
    static constexpr uint8_t LIGHT_3[3] = {64, 255, 200};
    static constexpr uint8_t WHITE_PAINT[3] = {255, 255, 255};

    // A square seen in the frame, and what it shows.
    struct Region
    {
        int x0, y0, x1, y1;
        Rgba colour;
        bool backFace;
        bool turnedTangent; // its texture's s axis runs along y
        bool textured;
    };

    MixedWorldDrawingTest()
    {
        host.textureColours["paint_a"] = {PAINT_A[0], PAINT_A[1], PAINT_A[2], 255};
        host.textureColours["paint_b"] = {PAINT_B[0], PAINT_B[1], PAINT_B[2], 255};
        bsp.miptex = {MiptexHeader("paint_a", 16, 16), MiptexHeader("paint_b", 16, 16),
                      MiptexHeader("sky", 16, 16), std::nullopt};
        bsp.planes.push_back({Vector(0, 0, 1), 0.0f, 2});
        bsp.planes.push_back({Vector(0, 0, 1), -100.0f, 2});
        const auto a = Info(Vector(1, 0, 0), Vector(0, -1, 0), 0);
        const auto b = Info(Vector(1, 0, 0), Vector(0, -1, 0), 1);
        const auto sky = Info(Vector(1, 0, 0), Vector(0, -1, 0), 2);
        const auto none = Info(Vector(1, 0, 0), Vector(0, -1, 0), 3);
        // t against x, so the bump texel's slight lean along t turns away from light along x.
        const auto turned = Info(Vector(0, 1, 0), Vector(-1, 0, 0), 0);

        Square(0, 0, 16, a, PAINT_A, LIGHT_1);
        Square(16, 0, 16, a, PAINT_A, LIGHT_2);
        Square(32, 0, 16, b, PAINT_B, LIGHT_1);
        Square(48, 0, 16, a, PAINT_A, LIGHT_3);
        Square(0, 16, 16, none, WHITE_PAINT, LIGHT_2); // the light alone
        Square(16, 16, 16, sky, nullptr, LIGHT_1);
        Square(32, 16, 16, b, PAINT_B, LIGHT_2);
        Square(40, 16, 16, a, PAINT_A, LIGHT_3); // over the right half of the last
        Square(0, 48, 16, a, PAINT_A, LIGHT_1, true);
        // Far below the view and filling a page of its own: the faces after it use the next page.
        const float side = 1022 * 16;
        bsp.addPolygon({{0, 0, -100}, {side, 0, -100}, {side, side, -100}, {0, side, -100}}, 1,
                       Info(Vector(1, 0, 0), Vector(0, -1, 0), 0, RE_BSP_TEXINFO_NO_EXTENT_LIMIT));
        Square(0, 32, 16, a, PAINT_A, LIGHT_1);
        Square(16, 32, 16, turned, PAINT_A, LIGHT_2);
        Square(32, 32, 16, b, PAINT_B, LIGHT_3);
        Square(32, 32, 16, sky, nullptr, LIGHT_2); // leaves the last as it is
        Square(16, 48, 16, a, PAINT_A, LIGHT_2, true);
        Square(48, 48, 16, b, PAINT_B, LIGHT_1);
        bsp.models.push_back(
            {Vector(0, 0, -100), Vector(side, side, 0), Vector(), {}, 0, 0, int32_t(bsp.faces.size())});
    }

    int16_t Info(const Vector& s, const Vector& t, int32_t texture, int32_t flags = 0)
    {
        return static_cast<int16_t>(bsp.addTexinfo(s, t, texture, flags));
    }

    // A square of the floor plane (its back with backFace) from the corner, every luxel the light; a
    // null paint for a face that shows nothing.
    void Square(int x, int y, int side, int16_t info, const uint8_t* paint, const uint8_t* light,
                bool backFace = false)
    {
        // Luxels every 16 units from the extents' rounded ends, both axes alike for a square.
        const auto luxels = [](int from, int to) { return (to + 15) / 16 - from / 16 + 1; };
        const auto offset = static_cast<int32_t>(bsp.lighting.size());
        bsp.lighting += Luxels(luxels(x, x + side) * luxels(y, y + side), light);
        const float x0 = float(x), y0 = float(y), x1 = float(x + side), y1 = float(y + side);
        const int32_t face =
            bsp.addPolygon({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, 0, info, offset);
        bsp.faces[size_t(face)].side = backFace ? 1 : 0;
        if (paint)
        {
            const auto times = [&](int c) { return uint8_t((paint[c] * light[c] + 127) / 255); };
            const bool turnedTangent = bsp.texinfos[size_t(info)].s[1] != 0.0f;
            regions.push_back({x,
                               y,
                               x + side,
                               y + side,
                               {times(0), times(1), times(2), 255},
                               backFace,
                               turnedTangent,
                               paint != WHITE_PAINT});
        }
    }

    // The last square over the point, null where none lies.
    const Region* RegionAt(int x, int y) const
    {
        const Region* top = nullptr;
        for (const Region& region : regions)
        {
            if (x >= region.x0 && x < region.x1 && y >= region.y0 && y < region.y1)
                top = &region;
        }
        return top;
    }

    // Checks the frame every 4 pixels, 2 in from each square's edges: what the last square over a point
    // shows, black where none lies.
    void ExpectPicture(const std::function<testing::AssertionResult(const Region*, const Rgba&)>& shows) const
    {
        for (int y = 2; y < 64; y += 4)
        {
            for (int x = 2; x < 64; x += 4)
                EXPECT_TRUE(shows(RegionAt(x, y), gl.pixel(x, y))) << "at " << x << ", " << y;
        }
    }

    // The last face's texture on unit 0 and the second texture (its page, or the bump picture) on unit 1
    // (off), unit 0 active and textured.
    void ExpectLastFacesBinds(const RE_HL1Bsp& world, GLuint second) const
    {
        ExpectUnitZeroActive();
        const re_bsp_face_s& last = world.Faces().back();
        GLint bound = -1, mode = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(GLuint(bound), last.texinfo->texture->glTexture);
        glActiveTexture(GL_TEXTURE1);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(GLuint(bound), second);
        EXPECT_EQ(mode, GL_MODULATE);
    }

    void DeluxeFileOf(const uint8_t* direction)
    {
        game.write("maps/test.dlit", DeluxeFile(Luxels(int(bsp.lighting.size() / 3), direction)));
    }

    BspBuilder bsp;
    std::vector<Region> regions;
};

TEST_F(MixedWorldDrawingTest, EachFaceShowsItsOwnTextureAndLightInOrder)
{
    std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
    ASSERT_TRUE(world->IsLoaded());
    const std::vector<re_bsp_face_s>& faces = world->Faces();
    ASSERT_EQ(faces.front().lightmapPage, 0);
    ASSERT_EQ(faces.back().lightmapPage, 2);
    for (int32_t mode : {1, 3})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        Clear();
        BeginFrame(mode);
        world->DrawWorld();
        ExpectPicture([](const Region* region, const Rgba& pixel)
                      { return Near(pixel, region ? region->colour : BLACK); });
        ExpectLastFacesBinds(*world, world->LightmapAtlas()->PageName(faces.back().lightmapPage));
    }
}

TEST_F(MixedWorldDrawingTest, BumpedFacesEachTakeTheirOwnAxesAndNormal)
{
    InstallBspShaders();
    const qte_re_game_s record = Game("Half-Life");
    engine->RE_SetGame(&record);
    const uint8_t up[3] = {128, 128, 255};
    const uint8_t alongX[3] = {255, 128, 128};

    // Flat bump, light along the plane's normal: the plain picture, but back faces face away from it,
    // and the program samples black for a face without texture.
    DeluxeFileOf(up);
    std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
    ASSERT_TRUE(world->IsLoaded());
    ASSERT_NE(world->DeluxeAtlas(), nullptr);
    ASSERT_NE(RE_BspProgram(), nullptr);
    ASSERT_NE(RE_BspProgram()->Program(), 0u);
    const GLuint flat = SolidTexture(128, 128, 255, 0);
    RE_BumpImage()->texture = flat;
    BeginFrame(1);
    world->DrawWorld();
    ExpectPicture(
        [](const Region* region, const Rgba& pixel)
        { return Near(pixel, region && region->textured && !region->backFace ? region->colour : BLACK); });
    ExpectLastFacesBinds(*world, flat);
    const re_bsp_face_s& last = world->Faces().back();
    for (const auto& [unit, texture] :
         {std::pair{GL_TEXTURE2, world->LightmapAtlas()->PageName(last.lightmapPage)},
          {GL_TEXTURE3, world->DeluxeAtlas()->PageName(last.deluxePage)}})
    {
        glActiveTexture(unit);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(GLuint(bound), texture);
    }
    glActiveTexture(GL_TEXTURE0);

    // Bumps leaning along each face's s axis, light along x: lit brighter where s runs along x, dark
    // where it runs along y.
    world.reset();
    DeluxeFileOf(alongX);
    world = Load(bsp);
    ASSERT_TRUE(world->IsLoaded());
    const GLuint leaning = SolidTexture(255, 128, 160, 0);
    RE_BumpImage()->texture = leaning;
    Clear();
    BeginFrame(1);
    world->DrawWorld();
    ExpectPicture(
        [](const Region* region, const Rgba& pixel)
        {
            if (!region || region->turnedTangent || !region->textured)
                return Near(pixel, BLACK);
            const Rgba& plain = region->colour;
            if (pixel.r >= plain.r && pixel.g >= plain.g && pixel.b >= plain.b && !Near(pixel, plain))
                return testing::AssertionSuccess();
            return testing::AssertionFailure() << testing::PrintToString(pixel) << " is not brighter than "
                                               << testing::PrintToString(plain);
        });
    glDeleteTextures(1, &flat);
    glDeleteTextures(1, &leaning);
}

} // namespace
