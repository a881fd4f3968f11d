// Sprite files: their frames decoded into images of the image library and drawn facing the camera in a
// real GL context, animated by the view time and blended by texture format; damaged files give
// messages and keep what they decoded before the damage.

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/EngineTable.h"
#include "plugins/Pavrel/EntityRecord.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/HL1SpriteModel.h"
#include "plugins/plugin_api/XrawBlock.h"
#include "tests/plugins/Pavrel/PavrelDrawingFixture.h"
#include "tests/support/SprBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// The clear colour before every draw; a pixel that still has it after the draw was covered by
// nothing, which is how these cases tell an empty draw from a drawn frame.
constexpr Rgba SPRITE_BACKGROUND = {0, 0, 100, 255};
// Name under which Load and LoadAfresh load every sprite; the header messages quote it, as in
// "sprites/x.spr has wrong version number".
constexpr const char* SPRITE = "sprites/x.spr";

// Index i of the palette: a colour of its own.
Rgba IndexColour(uint8_t i)
{
    // Red rises and green falls by 20 per index, so index 0 gives (10, 250, 60) and index 9 gives
    // (190, 70, 60); no channel wraps for indices 0 to 9, and with blue at 60 none of them equals
    // the background.
    return {uint8_t(10 + i * 20), uint8_t(250 - i * 20), 60, 255};
}

// A sprite of 8 x 8 pictures whose frame i is filled with index i; indices 0 to 9 have their colours.
SprBuilder FramesSprite(int frames)
{
    SprBuilder sprite;
    // Ten palette entries give a colour to every frame's index in a sprite of up to ten frames.
    for (uint8_t i = 0; i < 10; ++i)
        sprite.colour(i, IndexColour(i).r, IndexColour(i).g, IndexColour(i).b);
    // Each frame is one solid index, so the centre pixel alone tells which frame was drawn.
    for (int i = 0; i < frames; ++i)
        sprite.frame(SprBuilder::Filled(8, 8, uint8_t(i)));
    return sprite;
}

// Fixture whose draws clear to SPRITE_BACKGROUND, set the view time, draw one entity record and
// read back the centre pixel; Sprite and FramesWithImages look into the loaded model itself.
class SpriteTest : public PavrelDrawingTest
{
protected:
    // Every case loads through the selected game, so the game is chosen before any test body runs.
    SpriteTest() { SelectGame(); }

    int32_t Load(const std::string& bytes) { return LoadGameModel(SPRITE, bytes); }
    // The sprite loaded by an engine started again, with nothing recorded before.
    int32_t LoadAfresh(const std::string& bytes)
    {
        // Shutdown, game selection and record clearing come in this order so that images freed or
        // lines printed by the shutdown are not counted; afterwards the records hold only what
        // this Load did.
        RE_ShutdownEngine();
        SelectGame();
        host.ClearRecords();
        return Load(bytes);
    }
    // Matches a whole line against each print; cases that look for part of a line search
    // host.AllPrints() instead.
    bool Printed(const std::string& message) const
    {
        return std::find(host.prints.begin(), host.prints.end(), message) != host.prints.end();
    }

    // Draws the record over the background at the time and answers the centre pixel.
    Rgba DrawAt(qte_entity_render_s entity, float time = 0.0f)
    {
        // Clearing first keeps an earlier case's picture from passing as this one's.
        Clear(SPRITE_BACKGROUND);
        // The time given here is the view time that picks the animation frame.
        BeginFrame(time);
        engine->RE_DrawEntity(&entity);
        return gl.pixel(32, 32);
    }

    RE_HL1SpriteModel* Sprite(int32_t index) const
    {
        // dynamic_cast answers null when the slot holds a model of another kind.
        return dynamic_cast<RE_HL1SpriteModel*>(RE_CurrentContext()->Model(uint32_t(index)));
    }

    // How many of the sprite's frames have an image.
    size_t FramesWithImages(int32_t index) const
    {
        size_t count = 0;
        // Frames() has a slot for each frame of the file even when decoding stopped early; only
        // slots with an image are counted, so the count shows how far decoding got.
        for (const RE_ImagePtr& frame : Sprite(index)->Frames())
            count += frame != nullptr;
        return count;
    }
};
} // namespace

TEST_F(SpriteTest, TheViewTimePicksTheFrameAtThirtyFramesASecond)
{
    // Each case expects frame trunc(time * 30) mod frames, e.g. 0.5 s gives 15 mod 10 = 5 and 0.07
    // s on three frames gives trunc(2.1) = 2; negative, NaN, infinite and too-large times all show
    // frame 0.
    const struct
    {
        int frames;
        float time;
        int shown;
    } cases[] = {
        {10, 0.0f, 0},
        {10, 1.25f, 7}, // trunc(37.5) mod 10
        {10, 0.5f, 5},
        {10, 1.0f, 0},
        {10, -1.0f, 0},
        {10, std::numeric_limits<float>::quiet_NaN(), 0},
        {10, std::numeric_limits<float>::infinity(), 0},
        {10, 1e30f, 0}, // too large for 64 bits
        {3, 0.04f, 1},
        {3, 0.07f, 2},
        {3, 0.1f, 0},
    };
    // Two names keep both models loaded at once; each case picks one by its frame count.
    const int32_t ten = LoadGameModel("sprites/ten.spr", FramesSprite(10).build());
    const int32_t three = LoadGameModel("sprites/three.spr", FramesSprite(3).build());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.time));
        EXPECT_EQ(DrawAt(Record(c.frames == 10 ? ten : three), c.time), IndexColour(uint8_t(c.shown)));
    }
    // None of these times, however odd, makes the loader or the drawer print a message.
    EXPECT_EQ(host.AllPrints().find("Mod_"), std::string::npos) << host.AllPrints();
}

TEST_F(SpriteTest, BlendingFollowsTheTextureFormat)
{
    // Index 1 is dark red, index 0 black, entry 255 bright red.
    const struct
    {
        int32_t type;
        int32_t format;
        uint8_t index;
        // Compared with NearColour since blending rounds: in the index-alpha rows red is 200 * 200
        // / 255 ≈ 157 and the background's blue left over is 100 * 55 / 255 ≈ 22.
        Rgba shown;
        // For format 0 the type decides blending: type 0 draws opaque, type 2 blends; every case
        // of formats 1 to 3 blends whatever its type.
        bool blends;
        GLenum destination;
    } cases[] = {
        {0, 0, 1, {100, 0, 0, 255}, false, 0},
        {2, 0, 1, {100, 0, 0, 255}, true, GL_ONE_MINUS_SRC_ALPHA},
        // Additive: added onto what is behind; a glow's black leaves it as it was.
        {0, 1, 1, {100, 0, 100, 255}, true, GL_ONE},
        {2, 1, 1, {100, 0, 100, 255}, true, GL_ONE},
        {2, 1, 0, SPRITE_BACKGROUND, true, GL_ONE},
        // Index alpha: entry 255's colour at alpha 200, whatever the type.
        {0, 2, 200, {157, 0, 22, 255}, true, GL_ONE_MINUS_SRC_ALPHA},
        {3, 2, 200, {157, 0, 22, 255}, true, GL_ONE_MINUS_SRC_ALPHA},
        // Alpha test: index 255 is see-through, whatever the type.
        {0, 3, 255, SPRITE_BACKGROUND, true, GL_ONE_MINUS_SRC_ALPHA},
        {3, 3, 255, SPRITE_BACKGROUND, true, GL_ONE_MINUS_SRC_ALPHA},
        {0, 3, 1, {100, 0, 0, 255}, true, GL_ONE_MINUS_SRC_ALPHA},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", format " + std::to_string(c.format) + ", index " +
                     std::to_string(c.index));
        // Each case gets its own file name, e.g. type 2, format 1, index 0 gives
        // "sprites/blend210.spr", so no case draws a model loaded by another.
        const std::string name = "sprites/blend" + std::to_string(c.type) + std::to_string(c.format) +
                                 std::to_string(c.index) + ".spr";
        const std::string bytes = SprBuilder()
                                      .type(c.type)
                                      .textureFormat(c.format)
                                      .colour(1, 100, 0, 0)
                                      .colour(255, 200, 0, 0)
                                      .frame(SprBuilder::Filled(8, 8, c.index))
                                      .build();
        const Rgba shown = DrawAt(Record(LoadGameModel(name, bytes)));
        EXPECT_TRUE(NearColour(shown, c.shown)) << testing::PrintToString(shown);
        // The blend settings are read back after the draw, so they are the ones the draw left in
        // place.
        EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), c.blends);
        if (c.blends)
        {
            GLint source = 0;
            GLint destination = 0;
            glGetIntegerv(GL_BLEND_SRC, &source);
            glGetIntegerv(GL_BLEND_DST, &destination);
            // The source factor is the same in every blending case; only the destination factor
            // separates additive from alpha blending.
            EXPECT_EQ(source, GL_SRC_ALPHA);
            EXPECT_EQ(GLenum(destination), c.destination);
        }
        // Culling off and depth writes on are expected after every draw, whatever the format.
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites);
    }
}

// The XRAW blocks handed to the image library: 32 bits, the picture's bottom row first, the palette
// entries as the texture format makes them.
TEST_F(SpriteTest, FramesReachTheImageLibraryAsXrawBlocks)
{
    const struct
    {
        int32_t format;
        std::vector<uint8_t> indices; // 2 x 2, top row first
        std::vector<uint8_t> pixels;  // bottom row first
    } cases[] = {
        {0, {1, 2, 3, 255}, {7, 8, 9, 255, 40, 50, 60, 255, 1, 2, 3, 255, 4, 5, 6, 255}},
        {1, {1, 2, 3, 255}, {7, 8, 9, 255, 40, 50, 60, 255, 1, 2, 3, 255, 4, 5, 6, 255}},
        {2, {200, 0, 1, 255}, {40, 50, 60, 1, 40, 50, 60, 255, 40, 50, 60, 200, 40, 50, 60, 0}},
        {3, {255, 1, 2, 3}, {4, 5, 6, 255, 7, 8, 9, 255, 0, 0, 0, 0, 1, 2, 3, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("format " + std::to_string(c.format));
        // Cleared so host.images holds only the image this case's single frame made.
        host.ClearRecords();
        const std::string bytes = SprBuilder()
                                      .textureFormat(c.format)
                                      .colour(1, 1, 2, 3)
                                      .colour(2, 4, 5, 6)
                                      .colour(3, 7, 8, 9)
                                      .colour(255, 40, 50, 60)
                                      .frame({2, 2, c.indices})
                                      .build();
        LoadGameModel("sprites/xraw" + std::to_string(c.format) + ".spr", bytes);
        // One frame of one picture makes exactly one image.
        ASSERT_EQ(host.images.size(), 1u);
        EXPECT_EQ(host.images[0].name, "ХЫХЫ");
        const std::string& block = host.images[0].bytes;
        // Four pixels of four bytes each follow the header.
        ASSERT_EQ(block.size(), XRAW_HEADER_SIZE + 16);
        // The pixels start at byte 9 and the block is the header plus 16 bytes, so these 9 bytes
        // are the whole header.
        EXPECT_EQ(block.substr(0, 9), std::string("XRAW\x02\x00\x02\x00\x20", 9));
        // Rows come reversed: for format 0 the bottom row [3, 255] comes first as (7, 8, 9) and
        // (40, 50, 60), then [1, 2]; format 2 keeps entry 255's colour and puts the index into
        // alpha, and format 3 turns index 255 into (0, 0, 0, 0) while the others stay opaque.
        EXPECT_EQ(std::vector<uint8_t>(block.begin() + 9, block.end()), c.pixels);
    }
}

TEST_F(SpriteTest, PicturesStandUpright)
{
    // Top row: indices 1, 2; bottom row: 3, 4; drawn 16 x 16, one index to a quarter.
    SprBuilder sprite;
    for (uint8_t i = 1; i <= 4; ++i)
        sprite.colour(i, IndexColour(i).r, IndexColour(i).g, IndexColour(i).b);
    // size(16, 16) sets the drawn size apart from the 2 x 2 picture, so each index covers an 8 x 8
    // quarter between pixels 24 and 40.
    const int32_t model = Load(sprite.size(16, 16).frame({2, 2, {1, 2, 3, 4}}).build());
    DrawAt(Record(model));
    // gl.pixel counts rows upward: the top row's index 1 is read at y 36, above the centre at 32.
    EXPECT_EQ(gl.pixel(27, 36), IndexColour(1));
    EXPECT_EQ(gl.pixel(36, 36), IndexColour(2));
    EXPECT_EQ(gl.pixel(27, 27), IndexColour(3));
    EXPECT_EQ(gl.pixel(36, 27), IndexColour(4));
    // Pixel 22 lies left of the sprite's edge at 24.
    EXPECT_EQ(gl.pixel(22, 32), SPRITE_BACKGROUND);
}

TEST_F(SpriteTest, ScaleRenderModeAndOverlay)
{
    // A 16 x 16 sprite; at (0.5, 0.5) its edges run through the centres of pixels 24 and 40.
    const int32_t model =
        Load(SprBuilder().colour(1, 200, 200, 200).frame(SprBuilder::Filled(16, 16, 1)).build());
    const Rgba grey = {200, 200, 200, 255};
    const struct
    {
        const char* name;
        float scale;
        int32_t mode;
        uint32_t flags;
        Rgba centre;
        Rgba edge;    // pixel 24 of the middle row
        Rgba outside; // pixel 20 of the middle row
    } cases[] = {
        {"scale 1", 1.0f, 3, 0, grey, grey, SPRITE_BACKGROUND},
        {"scale 2 doubles both sides", 2.0f, 3, 0, grey, grey, grey},
        {"mode 0 draws the outline in the record's colour", 1.0f, 0, 0, SPRITE_BACKGROUND, GREEN,
         SPRITE_BACKGROUND},
        {"the overlay draws a red outline over it", 1.0f, 3, ENTITY_RENDER_OVERLAY, grey, RED,
         SPRITE_BACKGROUND},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh record, so one case's scale, mode and flags don't reach
        // the next.
        qte_entity_render_s entity = Record(model);
        entity.scale = c.scale;
        entity.renderMode = c.mode;
        entity.flags = c.flags;
        // The same half-unit origin in every case makes pixel 24 the edge at scale 1 and an inside
        // pixel at scale 2.
        RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, origin), Vector(0.5f, 0.5f, 0));
        // The overlay's polygon offset goes back as it was found, for the host's later draws.
        glPolygonOffset(2.0f, 3.0f);
        // Mode 0 leaves the centre at the background since only the outline is drawn; the overlay
        // keeps the grey fill and adds its outline.
        EXPECT_EQ(DrawAt(entity), c.centre);
        GLfloat factor = 0.0f;
        GLfloat units = 0.0f;
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
        // Set to 2 and 3 before the draw, so equality here shows the draw put back the factor and
        // units it found.
        EXPECT_EQ(factor, 2.0f);
        EXPECT_EQ(units, 3.0f);
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
        // Pixel 24 carries the outline's colour in the two outline cases: GREEN for mode 0, RED
        // for the overlay.
        EXPECT_EQ(gl.pixel(24, 32), c.edge);
        EXPECT_EQ(gl.pixel(20, 32), c.outside);
        // Scale 2 reaches from pixel 16 to 48, both ways.
        EXPECT_EQ(gl.pixel(32, 14), SPRITE_BACKGROUND);
        // Pixel 18 lies inside 16 to 48 only at scale 2.
        EXPECT_EQ(gl.pixel(32, 18), c.scale == 2.0f ? grey : SPRITE_BACKGROUND);
        // Texturing stays enabled after each case, the outline ones included.
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(SpriteTest, NothingWithoutACamera)
{
    const int32_t model = Load(FramesSprite(1).build());
    // Without a camera nothing is placed, so the centre keeps the background.
    host.camera.reset();
    EXPECT_EQ(DrawAt(Record(model)), SPRITE_BACKGROUND);
}

TEST_F(SpriteTest, AGroupFrameKeepsItsLastPicture)
{
    const int32_t model =
        Load(FramesSprite(3)
                 .group({0.1f, 0.1f}, {SprBuilder::Filled(8, 8, 1), SprBuilder::Filled(8, 8, 2)})
                 .build());
    // Three single frames and a group of two pictures make five images; host.images[3] is the
    // group's first picture.
    ASSERT_EQ(host.images.size(), 5u);
    // The group's first picture went back as soon as the second replaced it.
    EXPECT_EQ(host.freedImages, std::vector<PictavoImage*>{host.images[3].image});
    // Frame 3 is the group; 0.001 s past 3/30 keeps trunc(time * 30) at 3 despite float rounding,
    // and the group shows its last picture, index 2.
    EXPECT_EQ(DrawAt(Record(model), 3.0f / 30.0f + 0.001f), IndexColour(2));
    // Three single frames and one group give four frame slots, not five.
    EXPECT_EQ(Sprite(model)->Frames().size(), 4u);
}

TEST_F(SpriteTest, AnIntervalBelowOneHundredthStopsTheSetup)
{
    const struct
    {
        float interval;
        size_t frames;
    } cases[] = {{0.005f, 1}, {0.0f, 1}, {-1.0f, 1}, {0.01f, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.interval);
        host.ClearRecords();
        const std::string bytes =
            FramesSprite(1)
                .group({c.interval, 0.1f}, {SprBuilder::Filled(8, 8, 1), SprBuilder::Filled(8, 8, 2)})
                .frame(SprBuilder::Filled(8, 8, 3))
                .build();
        // Each interval makes its own name, e.g. "sprites/interval0.005000.spr".
        const int32_t model = LoadGameModel("sprites/interval" + std::to_string(c.interval) + ".spr", bytes);
        EXPECT_EQ(FramesWithImages(model), c.frames);
        EXPECT_EQ(host.AllPrints().find("Mod_Sprite_SharedSetup: invalid interval") != std::string::npos,
                  c.frames == 1);
        // Frame 0 was decoded before the group in every case, so time 0 draws its index 0.
        EXPECT_EQ(DrawAt(Record(model)), IndexColour(0));
        // Frame 2 has no image when the setup stopped: nothing is drawn.
        EXPECT_EQ(DrawAt(Record(model), 2.0f / 30.0f + 0.001f),
                  c.frames == 1 ? SPRITE_BACKGROUND : IndexColour(3));
    }
}

TEST_F(SpriteTest, WholeFilesLoadEveryFrame)
{
    const std::string exact = FramesSprite(3).build();
    const struct
    {
        const char* name;
        std::string bytes;
        size_t frames;
    } cases[] = {
        {"a frame walk ending at the last byte", exact, 3},
        {"bytes after the last frame", exact + std::string(100, '\x7f'), 3},
        // A picture without pixels is passed over: its frame has no image, the next frames do.
        {"an empty picture", FramesSprite(1).frame({0, 4, {}}).frame(SprBuilder::Filled(8, 8, 1)).build(), 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.ClearRecords();
        const int32_t model = LoadGameModel(std::string("sprites/") + c.name + ".spr", c.bytes);
        EXPECT_EQ(FramesWithImages(model), c.frames);
        // The empty picture keeps its slot, so all three cases have three slots while only two of
        // the last case's have images.
        EXPECT_EQ(Sprite(model)->Frames().size(), 3u);
        // One image per picture with pixels, none for the empty one.
        EXPECT_EQ(host.images.size(), c.frames);
        // Neither trailing bytes nor a zero-width picture prints a message.
        EXPECT_EQ(host.AllPrints().find("Mod_"), std::string::npos) << host.AllPrints();
    }
}

TEST_F(SpriteTest, HeaderMessages)
{
    const std::string good = FramesSprite(1).build();
    // Copies the good file with one 32-bit field at a byte offset overwritten.
    const auto with = [&](size_t position, int32_t value)
    {
        std::string bytes = good;
        SprBuilder::setInt32(bytes, position, value);
        return bytes;
    };
    std::string palette255 = good;
    // The palette count is a 16-bit field; 255 is one short of the count the message asks for.
    SprBuilder::setUint16(palette255, SprBuilder::PALETTE_COUNT_FIELD, 255);
    const struct
    {
        const char* name;
        std::string bytes;
        std::string message;
        bool placeholder;
    } cases[] = {
        {"palette of 255 colours", palette255,
         "Mod_IDSP_Load: unexpected number of palette colors 255 (should be 256)", false},
        {"unknown texture format", with(12, 4),
         "Mod_IDSP_Load: unknown texFormat (4, should be 0, 1, 2, or 3)", false},
        {"wrong version", with(SprBuilder::VERSION_FIELD, 3),
         "Mod_IDSP_Load: sprites/x.spr has wrong version number (3). Only 1 (quake), 2 (HalfLife), and 32 "
         "(sprite32) supported",
         true},
        {"version 1", FramesSprite(1).version(1).build(), "", true},
        {"version 32", FramesSprite(1).version(32).build(), "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int32_t model = LoadAfresh(c.bytes);
        // An empty message means no "Mod_" line may appear at all.
        if (c.message.empty())
            EXPECT_EQ(host.AllPrints().find("Mod_"), std::string::npos) << host.AllPrints();
        else
            EXPECT_TRUE(Printed(c.message)) << host.AllPrints();
        // No case decodes a frame, so no image is made.
        EXPECT_TRUE(host.images.empty());
        // A wrong version and versions 1 and 32 draw the GREEN placeholder; a bad palette or
        // texture format draws nothing.
        EXPECT_EQ(DrawAt(Record(model)), c.placeholder ? GREEN : SPRITE_BACKGROUND);
    }
}

TEST_F(SpriteTest, AFileThatCannotBeReadDrawsThePlaceholder)
{
    // With a null buffer the file is sought by name, and "sprites/none.spr" is nowhere to be read.
    const int32_t model = engine->RE_LoadModel(nullptr, "sprites/none.spr");
    EXPECT_EQ(host.prints.back(), "RE_HL1SpriteModel(): не удалось загрузить файл \"sprites/none.spr\"!");
    EXPECT_EQ(DrawAt(Record(model)), GREEN);
}

// Each damaged file is a good one with one fault; what was decoded before the fault stays.
TEST_F(SpriteTest, DamagedFilesGiveMessagesAndKeepEarlierFrames)
{
    // Frame 0 solid index 0, frame 1 a group of two pictures, frame 2 solid index 3; a fault in
    // frame 1 or 2 still leaves frame 0 drawable.
    SprBuilder sprite = FramesSprite(1)
                            .group({0.1f, 0.1f}, {SprBuilder::Filled(8, 8, 1), SprBuilder::Filled(8, 8, 2)})
                            .frame(SprBuilder::Filled(8, 8, 3));
    const std::string good = sprite.build();
    // Keeps the first size bytes of the good file.
    const auto cut = [&](size_t size) { return good.substr(0, size); };
    const auto with = [&](size_t position, int32_t value)
    {
        std::string bytes = good;
        SprBuilder::setInt32(bytes, position, value);
        return bytes;
    };
    // Byte offset of frame 2's first picture; its width and height fields are reached by adding
    // their field offsets to it.
    const size_t lastPicture = sprite.pictureOffset(2, 0);
    // Frame counts of -1, 0 and 10^9 are refused before any frame decodes and draw nothing; only
    // header faults draw the placeholder. A 65535-wide picture passes the size check and fails on
    // its pixels, while 70,000 and a negative height fail the size check.
    const struct
    {
        const char* name;
        std::string bytes;
        std::string message;
        size_t frames; // frames with an image
        bool placeholder;
    } cases[] = {
        {"a header cut short", cut(800), "Mod_IDSP_Load: файл sprites/x.spr повреждён: заголовок обрезан", 0,
         true},
        {"no version", cut(6), "Mod_IDSP_Load: файл sprites/x.spr повреждён: заголовок обрезан", 0, true},
        {"an old header cut short", FramesSprite(1).version(1).build().substr(0, 30),
         "Mod_IDSP_Load: файл sprites/x.spr повреждён: заголовок обрезан", 0, true},
        {"frame count -1", with(SprBuilder::FRAME_COUNT_FIELD, -1),
         "Mod_Sprite_SharedSetup: Invalid # of frames: -1", 0, false},
        {"frame count 0", with(SprBuilder::FRAME_COUNT_FIELD, 0),
         "Mod_Sprite_SharedSetup: Invalid # of frames: 0", 0, false},
        {"frame count 10^9", with(SprBuilder::FRAME_COUNT_FIELD, 1000000000),
         "Mod_Sprite_SharedSetup: Invalid # of frames: 1000000000", 0, false},
        {"a picture's pixels past the end", cut(good.size() - 1),
         "Mod_Sprite_SharedSetup: кадр 2 файла sprites/x.spr повреждён: точки картинки за концом файла", 2,
         false},
        {"a picture's header past the end", cut(lastPicture + 10),
         "Mod_Sprite_SharedSetup: кадр 2 файла sprites/x.spr повреждён: картинка за концом файла", 2, false},
        {"a frame past the end", with(SprBuilder::FRAME_COUNT_FIELD, 4),
         "Mod_Sprite_SharedSetup: кадр 3 файла sprites/x.spr повреждён: кадр за концом файла", 3, false},
        {"a 70,000-wide picture", with(lastPicture + SprBuilder::PICTURE_WIDTH_FIELD, 70000),
         "Mod_Sprite_SharedSetup: кадр 2 файла sprites/x.spr повреждён: недопустимый размер картинки", 2,
         false},
        {"a negative height", with(lastPicture + SprBuilder::PICTURE_HEIGHT_FIELD, -8),
         "Mod_Sprite_SharedSetup: кадр 2 файла sprites/x.spr повреждён: недопустимый размер картинки", 2,
         false},
        {"a 65535-wide picture", with(lastPicture + SprBuilder::PICTURE_WIDTH_FIELD, 65535),
         "Mod_Sprite_SharedSetup: кадр 2 файла sprites/x.spr повреждён: точки картинки за концом файла", 2,
         false},
        {"a group count past the end", with(sprite.groupCountOffset(1), 1000000),
         "Mod_Sprite_SharedSetup: кадр 1 файла sprites/x.spr повреждён: число картинок группы вне файла", 1,
         false},
        {"a group without pictures", with(sprite.groupCountOffset(1), 0),
         "Mod_Sprite_SharedSetup: кадр 1 файла sprites/x.spr повреждён: число картинок группы вне файла", 1,
         false},
        {"a negative group count", with(sprite.groupCountOffset(1), -2),
         "Mod_Sprite_SharedSetup: кадр 1 файла sprites/x.spr повреждён: число картинок группы вне файла", 1,
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh engine, so the model and messages belong to this case
        // alone.
        const int32_t model = LoadAfresh(c.bytes);
        EXPECT_TRUE(Printed(c.message)) << host.AllPrints();
        EXPECT_EQ(FramesWithImages(model), c.frames);
        // The placeholder gives GREEN; otherwise frame 0 is drawn at time 0 when any frame kept
        // its image, and nothing when none did.
        EXPECT_EQ(DrawAt(Record(model)), c.placeholder ? GREEN
                                         : c.frames    ? IndexColour(0)
                                                       : SPRITE_BACKGROUND);
    }
}
