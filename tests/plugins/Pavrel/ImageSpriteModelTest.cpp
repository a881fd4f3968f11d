// Picture sprites: a picture file loaded whole by the image library and drawn as one quad facing the
// camera, its image's size times the record's scale, blended when the picture has alpha.

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/EngineTable.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/ImageSpriteModel.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "tests/plugins/Pavrel/PavrelDrawingFixture.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/SprBuilder.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr Rgba IMAGE_BACKGROUND = {0, 0, 255, 255};

// A picture of one colour throughout.
std::string Picture(PictureFormat format, int width, int height, std::vector<uint8_t> pixel)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    return EncodePicture(format, width, height, int(pixel.size()), pixels);
}

class ImageSpriteTest : public PavrelDrawingTest
{
protected:
    ImageSpriteTest() { SelectGame(); }

    Rgba DrawAt(qte_entity_render_s entity)
    {
        Clear(IMAGE_BACKGROUND);
        BeginFrame(0.0f);
        engine->RE_DrawEntity(&entity);
        return gl.pixel(32, 32);
    }
};

} // namespace

TEST_F(ImageSpriteTest, PicturesWithAlphaBlend)
{
    const struct
    {
        const char* name;
        std::string bytes;
        Rgba shown;
        bool blends;
    } cases[] = {
        {"with alpha.tga", Picture(PictureFormat::Tga, 8, 8, {255, 0, 0, 128}), {128, 0, 127, 255}, true},
        {"with alpha.png", Picture(PictureFormat::Png, 8, 8, {255, 0, 0, 0}), IMAGE_BACKGROUND, true},
        {"without alpha.tga", Picture(PictureFormat::Tga, 8, 8, {255, 0, 0}), {255, 0, 0, 255}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        game.write(c.name, c.bytes);
        const int32_t model = engine->RE_LoadModel(game.file(c.name).c_str(), c.name);
        const Rgba shown = DrawAt(Record(model));
        EXPECT_TRUE(NearColour(shown, c.shown)) << testing::PrintToString(shown);
        EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), c.blends);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites);
    }
}

TEST_F(ImageSpriteTest, TheQuadIsTheImagesSizeTimesTheScale)
{
    // 8 x 4 units at scale 1: x from -4 to 4, y from -2 to 2.
    library.dir().write("gfx/logo.tga", Picture(PictureFormat::Tga, 8, 4, {255, 255, 255}));
    const int32_t model = engine->RE_LoadModel(nullptr, "gfx/logo.tga");
    const struct
    {
        float scale;
        int right; // the last pixel covered right of the centre
        int top;   // the last pixel covered above the centre
    } cases[] = {{1.0f, 35, 33}, {2.0f, 39, 35}, {0.5f, 33, 32}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        qte_entity_render_s entity = Record(model);
        entity.scale = c.scale;
        DrawAt(entity);
        EXPECT_EQ(gl.pixel(c.right, 32), (Rgba{255, 255, 255, 255}));
        EXPECT_EQ(gl.pixel(c.right + 1, 32), IMAGE_BACKGROUND);
        EXPECT_EQ(gl.pixel(32, c.top), (Rgba{255, 255, 255, 255}));
        EXPECT_EQ(gl.pixel(32, c.top + 1), IMAGE_BACKGROUND);
    }
}

// A name without a path is read from the program folder, found regardless of letter case; a picture
// found nowhere shows the image library's placeholder picture.
TEST_F(ImageSpriteTest, PicturesByName)
{
    library.dir().write("gfx/entities/light.tga", Picture(PictureFormat::Tga, 8, 8, {0, 255, 0}));
    const int32_t light = engine->RE_LoadModel(nullptr, "GFX/Entities/Light.TGA");
    EXPECT_EQ(DrawAt(Record(light)), (Rgba{0, 255, 0, 255}));
    EXPECT_FALSE(host.images.back().bytes.empty()) << "read from disk";

    const int32_t missing = engine->RE_LoadModel(nullptr, "gfx/none.tga");
    EXPECT_EQ(host.images.back().name, "gfx/none.tga");
    EXPECT_TRUE(host.images.back().bytes.empty()) << "asked of the host by name";
    DrawAt(Record(missing));
    // Magenta and black squares.
    const std::vector<Rgba> pixels = gl.pixels();
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), Rgba{255, 0, 255, 255}), pixels.end());
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), Rgba{0, 0, 0, 255}), pixels.end());
}

TEST_F(ImageSpriteTest, NothingWithoutACameraOrATexture)
{
    library.dir().write("gfx/logo.tga", Picture(PictureFormat::Tga, 8, 8, {255, 255, 255}));
    const int32_t model = engine->RE_LoadModel(nullptr, "gfx/logo.tga");
    host.camera.reset();
    EXPECT_EQ(DrawAt(Record(model)), IMAGE_BACKGROUND);
    // A host without image library answers with records without texture.
    RE_ShutdownEngine();
    host.imageLibrary = false;
    SelectGame();
    host.camera = re_camera_s{Vector(0, 0, 500), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)};
    EXPECT_EQ(DrawAt(Record(engine->RE_LoadModel(nullptr, "gfx/logo.tga"))), IMAGE_BACKGROUND);
}

// Sprite frames, picture sprites and sky sides: every image the engine asked for goes back once when
// its model or context goes.
TEST_F(ImageSpriteTest, EveryImageGoesBackOnceWithItsModel)
{
    library.dir().write("gfx/logo.tga", Picture(PictureFormat::Tga, 8, 8, {255, 255, 255}));
    game.write("mod/sprites/group.spr",
               SprBuilder()
                   .frame(SprBuilder::Filled(4, 4, 1))
                   .group({0.1f, 0.1f, 0.1f}, {SprBuilder::Filled(4, 4, 1), SprBuilder::Filled(4, 4, 2),
                                               SprBuilder::Filled(4, 4, 3)})
                   .build());
    ASSERT_GE(engine->RE_LoadModel(nullptr, "sprites/group.spr"), 0);
    ASSERT_GE(engine->RE_LoadModel(nullptr, "gfx/logo.tga"), 0);
    ASSERT_GE(engine->RE_LoadModel(nullptr, "gfx/none.png"), 0);
    ASSERT_EQ(host.images.size(), 6u);

    RE_ShutdownEngine();
    EXPECT_TRUE(host.EveryImageGivenBackOnce());
}
