/*
 * Checks R_LoadSprite and R_FreeSprite against a live GL context. Each test writes sprite bytes to
 * credits/walker.spz in a scoped image library and loads them, then reads textures back and counts
 * messages in conlog.txt. Every frame the header declares gets a texture name, whether or not it
 * is read. frameCount is the header count less its adjustment, kept within the frames.
 */
#include "engine/SpriteLoader.h"

#include "engine/GLEntryPoints.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/SpzBuilder.h"
#include "tests/support/TextCount.h"
#include "tests/support/TextureReadback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>

namespace
{
// B, G, R triples of a 2 x 2 frame, bottom row first.
const std::vector<uint8_t> LOADED_BGR_2X2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

struct FreeSprite
{
    // Lets unique_ptr release a loaded sprite; unique_ptr never passes null to its deleter.
    void operator()(spz_sprite_s* sprite) const { R_FreeSprite(sprite); }
};
using Sprite = std::unique_ptr<spz_sprite_s, FreeSprite>;

class SpriteLoader : public testing::Test
{
protected:
    Sprite Load(const std::string& bytes)
    {
        m_library.dir().write("credits/walker.spz", bytes);
        return Sprite(R_LoadSprite("credits/walker.spz"));
    }
    std::string Log() const { return m_library.read("conlog.txt"); }

    // Declared before m_library, the GL context is built first and destroyed last, and each test's
    // Sprite is destroyed before either.
    GLTestContext m_gl;
    ImageLibraryScope m_library;
};
} // namespace

TEST_F(SpriteLoader, OneFrameBecomesOneTextureWithRedAndBlueSwapped)
{
    Sprite sprite = Load(SpzFile(1, 1234, 0, {PackedSpzFrame(2, 2, 24, LOADED_BGR_2X2)}));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->frameCount, 1);
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(sprite->height, 2);
    EXPECT_EQ(sprite->headerValue, 1234);
    // A 24-bit frame becomes a GL_RGB texture holding the bytes already swapped by the reader.
    EXPECT_EQ(TextureInternalFormat(sprite->textures[0]), GL_RGB);
    EXPECT_EQ(TexturePixels(sprite->textures[0]),
              (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
}

TEST_F(SpriteLoader, FrameCountIsLessTheHeaderAdjustment)
{
    const SpzFrame frame = PackedSpzFrame(1, 1, 32, {10, 20, 30, 40});
    // Four frames with an adjustment of 2 give frameCount 4 - 2 = 2, yet all four frames still get
    // textures.
    Sprite sprite = Load(SpzFile(4, 0, 2, {frame, frame, frame, frame}));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->frameCount, 2);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextureInternalFormat(sprite->textures[i]), GL_RGBA);
        EXPECT_EQ(TexturePixels(sprite->textures[i]), (std::vector<uint8_t>{30, 20, 10, 40}));
    }
    // An adjustment is not taken as the file ending early, so no incomplete-sprite message
    // appears.
    EXPECT_EQ(CountOccurrences(Log(), "незавершен"), 0u);
}

// The name array holds the file's frames: a header adjustment that would make the count name more of
// them, or fewer than none, is refused with a message and the count kept within the frames.
TEST_F(SpriteLoader, FrameCountStaysWithinTheFramesOfTheFile)
{
    const SpzFrame frame = PackedSpzFrame(1, 1, 32, {10, 20, 30, 40});
    struct Case
    {
        int32_t adjust;
        int32_t frameCount;
        bool reported;
    };
    // With two frames, 2 - adjust must fall in 0..2. An adjustment of -1 would give 3 and one of 3
    // would give -1, and the extremes fall outside likewise. Each is clamped to the nearer bound
    // and reported.
    const Case cases[] = {{0, 2, false},           {2, 0, false}, {-1, 2, true}, {3, 0, true},
                          {INT32_MIN, 2, true}, {INT32_MAX, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.adjust);
        // The log grows across cases, so only the messages this load adds are counted.
        const size_t before = CountOccurrences(Log(), "вне пределов 0..2");
        Sprite sprite = Load(SpzFile(2, 0, c.adjust, {frame, frame}));
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->frameCount, c.frameCount);
        EXPECT_EQ(CountOccurrences(Log(), "вне пределов 0..2") - before, c.reported ? 1u : 0u);
    }
}

// Frames that were not read keep the fresh names made for them, which name no texture yet.
TEST_F(SpriteLoader, FileEndingEarlyIsReportedAndKeepsFreshNames)
{
    const SpzFrame frame = PackedSpzFrame(2, 2, 24, LOADED_BGR_2X2);
    const std::string twoOfFour = SpzFile(4, 0, 0, {frame, frame});
    // Dropping the last three bytes cuts into the second frame's packed data, so only the first
    // frame is read.
    const std::string cutInSecondFrame = twoOfFour.substr(0, twoOfFour.size() - 3);
    struct Case
    {
        const char* what;
        std::string bytes;
        int framesRead;
    };
    const Case cases[] = {{"two of four frames", twoOfFour, 2}, {"second frame cut", cutInSecondFrame, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Sprite sprite = Load(c.bytes);
        ASSERT_TRUE(sprite);
        for (int i = 0; i < 4; ++i)
        {
            // A name from glGenTextures is no texture until it is first bound, so glIsTexture
            // tells read frames from unread ones.
            EXPECT_NE(sprite->textures[i], 0u);
            EXPECT_EQ(glIsTexture(sprite->textures[i]) == GL_TRUE, i < c.framesRead) << i;
        }
    }
    // Each of the two loads reports the sprite as incomplete; only the cut one also reports frame
    // 1.
    EXPECT_EQ(CountOccurrences(Log(), "Спрайт credits/walker.spz незавершен!\n"), 2u);
    EXPECT_EQ(CountOccurrences(Log(), "кадр 1 спрайта credits/walker.spz обрезан"), 1u);
}

TEST_F(SpriteLoader, SurplusBytesAreReportedOnceAndIgnored)
{
    Sprite sprite =
        Load(SpzFile(1, 0, 0, {PackedSpzFrame(2, 2, 24, LOADED_BGR_2X2)}) + std::string(100, 'x'));
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(glIsTexture(sprite->textures[0]));
    EXPECT_EQ(
        CountOccurrences(Log(), "В спрайте credits/walker.spz обнаружены избыточные данные, игнорирую...\n"),
        1u);
}

TEST_F(SpriteLoader, DamagedFrameIsSkippedAndTheRestLoads)
{
    SpzFrame damaged = PackedSpzFrame(2, 2, 24, LOADED_BGR_2X2);
    damaged.bitsPerPixel = 16;
    Sprite sprite = Load(SpzFile(2, 0, 0, {damaged, PackedSpzFrame(2, 2, 24, LOADED_BGR_2X2)}));
    ASSERT_TRUE(sprite);
    // The 16-bit frame gets no texture and the next one does, and skipping a frame is not taken as
    // the file ending.
    EXPECT_FALSE(glIsTexture(sprite->textures[0]));
    EXPECT_TRUE(glIsTexture(sprite->textures[1]));
    EXPECT_EQ(CountOccurrences(Log(), "незавершен"), 0u);
}

TEST_F(SpriteLoader, MissingEmptyOrFramelessFileGivesNull)
{
    EXPECT_EQ(R_LoadSprite("credits/missing.spz"), nullptr);
    EXPECT_EQ(CountOccurrences(Log(), "R_LoadSprite(): файл credits/missing.spz не найден!\n"), 1u);
    // An empty file is reported the same way as a missing one.
    EXPECT_FALSE(Load(""));
    EXPECT_EQ(CountOccurrences(Log(), "R_LoadSprite(): файл credits/walker.spz не найден!\n"), 1u);
    EXPECT_FALSE(Load(SpzFile(0, 0, 0, {})));
    EXPECT_FALSE(Load(SpzFile(-3, 0, 0, {PackedSpzFrame(2, 2, 24, LOADED_BGR_2X2)})));
    EXPECT_FALSE(Load(SpzFile(1, 0, 0, {}).substr(0, 10)));
}
