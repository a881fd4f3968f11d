#include "brgui/HostBinding.h"
#include "BuildPaths.h"

#include "brgui/Panel.h"
#include "brgui/UIGlyphBatch.h"
#include "brgui/UIXFont.h"
#include "core/FileSystem.h"
#include "engine/GLEntryPoints.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/XfntBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
constexpr int TARGET_WIDTH = 64;
constexpr int TARGET_HEIGHT = 32;

// Every glyph is a solid rectangle 10 pixels high: 'A' drawn over [2, 10) with the pen moving 10,
// 'B' over [0, 6) moving 8, '^' over [0, 4) moving 5, '1' over [1, 4) moving 5, '%' over [0, 5)
// moving 6, 'Ж' over [0, 10) moving 12; a blank moves 7.
XfntBuilder TestUiFontGlyphs()
{
    return XfntBuilder()
        .spaceAdvance(7)
        .glyph('A', 2, 8, 10, 8)
        .glyph('B', 0, 6, 10, 8)
        .glyph('^', 0, 4, 10, 5)
        .glyph('1', 1, 3, 10, 4)
        .glyph('%', 0, 5, 10, 6)
        .glyph('o', 0, 5, 10, 6)
        .glyph(0xC6, 0, 10, 10, 12);
}

std::string TestUiFont()
{
    return TestUiFontGlyphs().build();
}

// A 4 x 4 picture with a colour of its own in every texel, half of them half transparent: a glyph
// drawn from other texture coordinates, or blended otherwise, shows.
std::string PatternImage()
{
    std::string block = "XRAW";
    block += std::string("\x04\x00\x04\x00\x20", 5);
    for (int texel = 0; texel < 16; ++texel)
    {
        block += char(texel * 16);
        block += char(255 - texel * 16);
        block += char((texel % 4) * 80);
        block += char(texel % 2 ? 128 : 255);
    }
    return block;
}

// A program folder with the image library, a GL context drawing into a TARGET_WIDTH x TARGET_HEIGHT
// framebuffer with pixel coordinates from the top-left corner, and the toolkit bound once the test has
// written its files.
class Binding : public testing::Test
{
protected:
    Binding() { qe_gl_setup_2d(gl.descriptor()); }
    ~Binding() override { BrGuiShutdown(); }

    void Init()
    {
        BrGuiInit();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Row 0 is the top row, as printed.
    Rgba At(int x, int row) const { return gl.pixel(x, TARGET_HEIGHT - 1 - row); }
    int LitPixels() const
    {
        int lit = 0;
        for (const Rgba& colour : gl.pixels())
            lit += colour != BLACK;
        return lit;
    }
    // Replaces the program folder's archives with the build's own, credits.pak only when asked.
    void UseBuiltData(bool credits)
    {
        QTE_FS_Shutdown();
        const std::string built = QTE_PROGRAM_DIR;
        std::filesystem::copy_file(built + "/zzzeditor.pak", lib.dir().file("zzzeditor.pak"),
                                   std::filesystem::copy_options::overwrite_existing);
        if (credits)
            std::filesystem::copy_file(built + "/credits.pak", lib.dir().file("credits.pak"));
        QTE_FS_Init();
    }

    ImageLibraryScope lib;
    GLTestContext gl{TARGET_WIDTH, TARGET_HEIGHT};
};
} // namespace

TEST_F(Binding, PrintfDrawsColourCodesAsColoursAndTrailingCaretAsGlyph)
{
    lib.dir().write("GLFont.xft", TestUiFont());
    Init();
    BrGuiPrintf(0, 0, "^1A^2B^");
    EXPECT_EQ(At(1, 5), BLACK);
    EXPECT_EQ(At(5, 5), GREEN);
    EXPECT_EQ(At(12, 5), BLUE);
    EXPECT_EQ(At(17, 5), BLACK);
    // The '^' at the end is a glyph, in the last colour, over [18, 22).
    EXPECT_EQ(At(19, 5), BLUE);
    EXPECT_EQ(At(23, 5), BLACK);
    EXPECT_EQ(At(5, 11), BLACK);
    EXPECT_EQ(g_BrGuiFont->TextWidth("^1A"), 20);

    // Every printing starts with the text colour, and 'W' goes back to it.
    glClear(GL_COLOR_BUFFER_BIT);
    g_BrGuiTextColour[0] = 1;
    g_BrGuiTextColour[1] = 0;
    g_BrGuiTextColour[2] = 0;
    BrGuiPrintf(0, 12, "A^BA^WA");
    g_BrGuiTextColour[1] = g_BrGuiTextColour[2] = 1;
    EXPECT_EQ(At(5, 17), RED);
    EXPECT_EQ(At(15, 17), BLACK);
    EXPECT_EQ(At(25, 17), RED);
}

TEST_F(Binding, BatchedTextsLookAsIfPrintedOneByOne)
{
    lib.dir().write("GLFont.xft", TestUiFontGlyphs().image(PatternImage()).build());
    Init();
    struct Text
    {
        int x, y;
        float scale;
        const char* text;
    };
    // Overlapping, scaled to half pixels, with colour codes that must not reach the next text.
    const Text texts[] = {
        {0, 0, 1.0f, "A^1B A"}, {3, 6, 0.5f, "ЖA^WB^"}, {20, 4, 2.0f, "^2A^BA"}, {41, 20, 1.0f, "BB"}};
    CUIXFont& font = *g_BrGuiFont;
    for (const Text& text : texts)
    {
        font.m_fScale = text.scale;
        font.Print(text.x, text.y, text.text);
    }
    const std::vector<Rgba> printed = gl.pixels();
    ASSERT_GT(LitPixels(), 300);

    glClear(GL_COLOR_BUFFER_BIT);
    CUIGlyphBatch batch;
    for (const Text& text : texts)
    {
        font.m_fScale = text.scale;
        font.AddText(batch, text.x, text.y, text.text);
    }
    font.m_fScale = 1.0f;
    EXPECT_EQ(batch.Quads(), 11);
    EXPECT_EQ(LitPixels(), 0) << "nothing drawn before the batch is printed";
    font.PrintBatch(batch);
    EXPECT_EQ(gl.pixels(), printed);
    EXPECT_EQ(batch.Quads(), 0);

    // Left as Print leaves it.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

TEST_F(Binding, DoubledPercentDrawsOnePercentAndFormattedPercentsStay)
{
    lib.dir().write("GLFont.xft", TestUiFont());
    Init();
    BrGuiPrintf(0, 0, "%%");
    EXPECT_EQ(At(2, 5), WHITE);
    EXPECT_EQ(At(8, 5), BLACK);
    // Formatted once: a '%' in an argument is drawn as it is.
    BrGuiPrintf(20, 0, "%s", "%%");
    EXPECT_EQ(At(22, 5), WHITE);
    EXPECT_EQ(At(28, 5), WHITE);
    EXPECT_EQ(At(34, 5), BLACK);
}

TEST_F(Binding, CyrillicMeasuresAndDrawsByItsCodePageGlyph)
{
    lib.dir().write("GLFont.xft", TestUiFont());
    Init();
    EXPECT_EQ(g_BrGuiFont->TextWidth("ЖЖ"), 24);
    BrGuiPrintf(0, 0, "ЖЖ");
    EXPECT_EQ(At(5, 5), WHITE);
    EXPECT_EQ(At(11, 5), BLACK);
    EXPECT_EQ(At(17, 5), WHITE);
    EXPECT_EQ(At(23, 5), BLACK);
}

TEST_F(Binding, BlankMovesBySpaceAdvanceWhateverTheScale)
{
    lib.dir().write("GLFont.xft", TestUiFont());
    Init();
    g_BrGuiFont->m_fScale = 2.0f;
    BrGuiPrintf(0, 0, "A A");
    // 'A' over [4, 20), the blank to 27, 'A' over [31, 47), 20 rows high.
    EXPECT_EQ(At(3, 5), BLACK);
    EXPECT_EQ(At(10, 15), WHITE);
    EXPECT_EQ(At(25, 5), BLACK);
    EXPECT_EQ(At(29, 5), BLACK);
    EXPECT_EQ(At(33, 5), WHITE);
    EXPECT_EQ(At(48, 5), BLACK);
}

TEST_F(Binding, MissingFontsLeaveEmptyFontsThatPrintNothing)
{
    lib.dir().write("arial30.xft", "not a font at all");
    Init();
    EXPECT_EQ(lib.read("conlog.txt"), "BrGUI(): создан вьюпорт размером 100 100  в позиции 0 0\n"
                                      "CUIXFont(): ошибка загрузки GLFont.xft: файл не найден!\n"
                                      "CUIXFont(): файл arial30.xft не является шрифтом!\n"
                                      "CUIXFont(): ошибка загрузки arial30_bold.xft: файл не найден!\n");
    ASSERT_NE(g_BrGuiFont, nullptr);
    EXPECT_EQ(g_BrGuiFont->TextWidth("Текст"), 0);
    BrGuiPrintf(0, 0, "^1Текст AB%%");
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(Binding, BuiltDataGivesThreeFontsWithoutCreditsAndFourWithThem)
{
    for (bool credits : {false, true})
    {
        UseBuiltData(credits);
        lib.dir().write("conlog.txt", "");
        Init();
        EXPECT_EQ(lib.read("conlog.txt"), "BrGUI(): создан вьюпорт размером 100 100  в позиции 0 0\n");
        for (CUIXFont* font : {g_BrGuiFont, g_BrGuiFontLarge, g_BrGuiFontLargeBold})
        {
            ASSERT_NE(font, nullptr);
            EXPECT_NE(font->Texture(), 0);
        }
        EXPECT_EQ(g_BrGuiFont->Height(), 14);
        EXPECT_EQ(g_BrGuiFontLarge->Height(), 30);
        EXPECT_EQ(g_BrGuiCreditsFont != nullptr, credits);
        EXPECT_EQ(BrGUI(0, 0, 0, 0, 0)->m_pFont, g_BrGuiFont);

        // Every Cyrillic letter has a glyph of its own in the editor's fonts.
        const int width = g_BrGuiFont->TextWidth("Привет");
        EXPECT_GT(width, g_BrGuiFont->TextWidth("При"));
        EXPECT_GT(g_BrGuiFont->TextWidth("При"), 0);
        BrGuiPrintf(0, 0, "Привет");
        EXPECT_GT(LitPixels(), 0);
        for (int row = 0; row < TARGET_HEIGHT; ++row)
        {
            for (int x = width + 1; x < TARGET_WIDTH; ++x)
                ASSERT_EQ(At(x, row), BLACK) << x << ", " << row;
        }
        BrGuiShutdown();
        EXPECT_EQ(g_BrGuiFont, nullptr);
        EXPECT_EQ(g_BrGuiCreditsFont, nullptr);
    }
}
