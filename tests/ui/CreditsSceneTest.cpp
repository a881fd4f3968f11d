#include "ui/CreditsScene.h"

#include "engine/GLEntryPoints.h"

#include "BuildPaths.h"
#include "brgui/HostBinding.h"
#include "brgui/UIXFont.h"
#include "core/FileSystem.h"
#include "core/PictavoBinding.h"
#include "engine/SpriteLoader.h"
#include "tests/support/FileContents.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/TextCount.h"
#include "tests/ui/CreditsFiles.h"
#include "ui/CreditsState.h"

#include <GL/gl.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{
constexpr int W = 609;
constexpr int H = 400;
const Rgba MAGENTA{255, 0, 255, 255};

// The scene's panel as a test context, the program folder with a credits archive of the test's own and
// the toolkit's fonts, the credits font among them.
class CreditsScene : public testing::Test
{
protected:
    void Start(const std::string& walker)
    {
        UseCreditsArchive(library.dir(), CreditsTestArchive(walker));
        BrGuiInit();
        ASSERT_NE(g_BrGuiCreditsFont, nullptr);
        scene.Load();
    }
    ~CreditsScene() override
    {
        gl.makeCurrent();
        BrGuiShutdown();
    }

    // One frame as the panel draws it: cleared to magenta, so what the scene leaves uncovered shows.
    void DrawFrame()
    {
        qe_gl_setup_2d(gl.descriptor());
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        scene.DrawFrame(W, H, g_BrGuiCreditsFont);
        glFinish();
    }
    // The pixel at (x, y) counted from the top-left corner, as the scene places things.
    Rgba At(int x, int y) const { return gl.pixel(x, H - 1 - y); }
    bool RowHasTextBetween(int top, int bottom) const
    {
        for (int y = top; y < bottom; ++y)
        {
            for (int x = 20; x < 200; ++x)
            {
                const Rgba c = At(x, y);
                if (c.g > 200 && c.b > 200)
                    return true;
            }
        }
        return false;
    }

    GLTestContext gl{W, H};
    ImageLibraryScope library;
    QTE_CreditsScene scene;
};
} // namespace

TEST_F(CreditsScene, FrameDrawsBackgroundForegroundWalkerAndTexts)
{
    Start(CreditsTestWalker());
    g_CreditsState = QTE_CreditsState{};
    g_CreditsState.phase = 2;
    g_CreditsState.x = 20;
    DrawFrame();

    // The background covers the panel; the foreground starts at y = 320.
    for (int x : {0, 300, W - 1})
    {
        EXPECT_EQ(At(x, 100), RED) << x;
        EXPECT_EQ(At(x, H - 1), GREEN) << x;
    }
    EXPECT_EQ(At(300, 318), RED);
    EXPECT_EQ(At(300, 322), GREEN);
    // The walker's quad: 64 x 64 from (40, 310); its transparent half fails the alpha test and leaves
    // what lies beneath.
    EXPECT_EQ(At(45, 315), BLUE);
    EXPECT_EQ(At(45, 370), BLUE);
    EXPECT_EQ(At(45, 305), RED);
    EXPECT_EQ(At(45, 377), GREEN);
    EXPECT_EQ(At(95, 315), RED);
    EXPECT_EQ(At(95, 340), GREEN);
    EXPECT_EQ(At(36, 340), GREEN);
    // Heading at y = 20, content at y = 40, nothing printed below them.
    EXPECT_TRUE(RowHasTextBetween(20, 30));
    EXPECT_TRUE(RowHasTextBetween(40, 50));
    EXPECT_FALSE(RowHasTextBetween(0, 20));
    EXPECT_FALSE(RowHasTextBetween(30, 40));
    EXPECT_FALSE(RowHasTextBetween(50, 300));
    // The frame also moved the text on by one step of its phase.
    EXPECT_FLOAT_EQ(g_CreditsState.holdCounter, 0.3f);
}

// The heading is printed at y = 20 and the content at y = 40, each glyph a cell of the font's line height
// from its top: the program's own credits font keeps every glyph within those 20 pixels, so the heading
// never runs into the content line.
TEST_F(CreditsScene, TheProgramsCreditsFontKeepsTheHeadingClearOfTheContentLine)
{
    UseCreditsArchive(library.dir(), ReadWholeFile(QTE_PROGRAM_DIR "/credits.pak"));
    BrGuiInit();
    ASSERT_NE(g_BrGuiCreditsFont, nullptr);
    ASSERT_NE(g_BrGuiCreditsFont->GlyphTable(), nullptr);
    EXPECT_GT(g_BrGuiCreditsFont->Height(), 0);
    for (int code = 33; code < 256; ++code)
        EXPECT_LE(g_BrGuiCreditsFont->GetGlyph(static_cast<unsigned char>(code)).height, 40 - 20) << code;
}

TEST_F(CreditsScene, TextSlidingInFromTheRightIsOffThePanel)
{
    Start(CreditsTestWalker());
    QTE_ResetCreditsState(g_CreditsState);
    DrawFrame();
    EXPECT_EQ(g_CreditsState.x, 995);
    EXPECT_FALSE(RowHasTextBetween(0, H));
    EXPECT_EQ(At(300, 25), RED);
}

// A missing sprite, and one whose header names more frames than the file has, leave the figure out or
// within its frames; the rest of the scene is drawn frame after frame.
TEST_F(CreditsScene, MissingOrOvercountedWalkerDrawsTheRest)
{
    struct Case
    {
        const char* what;
        std::string walker;
        int32_t frameCount;
    };
    const Case cases[] = {{"missing", "", -1}, {"count above its frames", CreditsTestWalker(2, -5), 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        QTE_CreditsScene local;
        UseCreditsArchive(library.dir(), CreditsTestArchive(c.walker));
        local.Load();
        if (c.frameCount < 0)
            EXPECT_EQ(local.Walker(), nullptr);
        else
            ASSERT_EQ(local.Walker()->frameCount, c.frameCount);
        for (int frame = 0; frame < 40; ++frame)
        {
            qe_gl_setup_2d(gl.descriptor());
            local.DrawFrame(W, H, nullptr);
        }
        glFinish();
        EXPECT_EQ(At(300, 100), RED);
        EXPECT_EQ(At(300, 350), GREEN);
        EXPECT_EQ(At(45, 340), c.frameCount < 0 ? GREEN : BLUE);
    }
}

// The build's own credits archive and editor archive hold the scene's files, which the editor's loaders
// read.
TEST(CreditsData, BuiltArchivesHoldThePicturesTheWalkerAndTheTune)
{
    GLTestContext gl;
    ImageLibraryScope library(true);
    std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/credits.pak",
                                    library.dir().file("credits.pak"));
    QTE_FS_Shutdown();
    QTE_FS_Init();
    ASSERT_EQ(g_bCreditsPakPresent, 1);

    for (const char* name : {"credits/background.png", "credits/foreground.png"})
    {
        SCOPED_TRACE(name);
        PictavoImage* picture = QTE_LoadImage(name, nullptr, 0);
        ASSERT_NE(picture, nullptr);
        EXPECT_GE(picture->pictureWidth, 128);
        EXPECT_GE(picture->pictureHeight, 64);
        EXPECT_EQ(glIsTexture(picture->texture), GL_TRUE);
        QTE_FreeImage(picture);
    }
    spz_sprite_s* walker = R_LoadSprite("credits/walker.spz");
    ASSERT_NE(walker, nullptr);
    EXPECT_GE(walker->frameCount, 1);
    EXPECT_EQ(walker->width, 64);
    EXPECT_EQ(walker->height, 64);
    for (int i = 0; i < walker->frameCount; ++i)
        EXPECT_EQ(glIsTexture(walker->textures[i]), GL_TRUE) << i;
    R_FreeSprite(walker);
    EXPECT_EQ(CountOccurrences(library.read("conlog.txt"), "R_LoadSprite"), 0u);

    int32_t size = 0;
    char* tune = QTE_FS_LoadFile("credits_theme.mid", &size);
    ASSERT_NE(tune, nullptr);
    EXPECT_GT(size, 14);
    EXPECT_EQ(std::string(tune, 4), "MThd");
    QTE_FS_FreeFile(tune);
}
