#include "brgui/UIXFont.h"

#include "core/FileSystem.h"
#include "tests/brgui/TestHost.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/XfntBuilder.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Widths: '^' 0 + 5, '1' 1 + 4, 'A' 2 + 8 with 8 pixels drawn, 'Ж' (0xC6) 0 + 12, blank 7.
XfntBuilder SmallFont()
{
    return XfntBuilder()
        .spaceAdvance(7)
        .glyph('^', 0, 4, 10, 5)
        .glyph('1', 1, 3, 10, 4)
        .glyph('A', 2, 8, 10, 8)
        .glyph('o', 0, 6, 11, 7)
        .glyph(0xC6, 0, 10, 10, 12);
}

// A program folder of the test's own, read through the file system, with the test host.
class FontFiles : public testing::Test
{
protected:
    FontFiles()
    {
        app.dir().write("zzzeditor.pak", PakBuilder().build());
        QTE_FS_Init();
        UseTestHost();
    }
    ~FontFiles() override { QTE_FS_Shutdown(); }

    AppDirectoryScope app;
};
} // namespace

TEST_F(FontFiles, GoodFileGivesGlyphsHeightOfOAndImageWithItsRealSize)
{
    const std::string image = XfntBuilder::WhiteImage() + "trailing bytes";
    app.dir().write("small.xft", SmallFont().image(image).build());
    CUIXFont font("small.xft");
    EXPECT_EQ(font.Height(), 11);
    EXPECT_EQ(font.SpaceAdvance(), 7);
    EXPECT_EQ(font.CharWidth(), 12);
    EXPECT_EQ(font.m_fScale, 1.0f);
    EXPECT_EQ(font.GetGlyph('A').xOffset, 2);
    EXPECT_EQ(font.GetGlyph('A').s1, 1.0f);
    EXPECT_NE(font.GlyphTable(), nullptr);
    // Everything from the image offset to the end of the file, not a made-up length.
    EXPECT_EQ(g_TestImageBlock, image);
    EXPECT_EQ(app.read("conlog.txt"), "");
}

TEST_F(FontFiles, RefusedFileGivesItsMessageAndAnEmptyFont)
{
    const std::string good = SmallFont().build();
    std::string wrongMagic = good;
    wrongMagic.replace(1, 3, "FNX");
    struct Case
    {
        const char* name;
        std::string bytes; // "" with write false: no file at all
        bool write;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"missing.xft", "", false, "CUIXFont(): ошибка загрузки missing.xft: файл не найден!\n"},
        {"wrong.xft", wrongMagic, true, "CUIXFont(): файл wrong.xft не является шрифтом!\n"},
        {"text.xft", "just some text", true, "CUIXFont(): файл text.xft не является шрифтом!\n"},
        {"tiny.xft", "XF", true, "CUIXFont(): файл tiny.xft не является шрифтом!\n"},
        // The file system answers no file for one that is empty everywhere.
        {"empty.xft", "", true, "CUIXFont(): ошибка загрузки empty.xft: файл не найден!\n"},
        {"short.xft", good.substr(0, 6167), true,
         "CUIXFont(): файл short.xft обрезан: 6167 байт, а заголовок и 256 знаков занимают 6168!\n"},
        {"beyond.xft", SmallFont().imageOffset(uint32_t(good.size())).build(), true,
         "CUIXFont(): в файле beyond.xft картинка начинается со смещения 6241, за концом файла (6241 "
         "байт)!\n"},
        // An XRAW image 9 bytes short: the size left is that of its pixels alone.
        {"cut.xft", SmallFont().image(XfntBuilder::WhiteImage().substr(0, 64)).build(), true,
         "CUIXFont(): в файле cut.xft картинка обрезана: 64 байт, а ее блок занимает 73!\n"},
        {"far.xft", SmallFont().imageOffset(0xFFFFFFFFu).build(), true,
         "CUIXFont(): в файле far.xft картинка начинается со смещения 4294967295, за концом файла (6241 "
         "байт)!\n"},
    };
    for (const Case& c : cases)
    {
        app.dir().write("conlog.txt", "");
        if (c.write)
            app.dir().write(c.name, c.bytes);
        CUIXFont font(c.name);
        EXPECT_EQ(app.read("conlog.txt"), c.message) << c.name;
        EXPECT_EQ(font.GlyphTable(), nullptr) << c.name;
        EXPECT_EQ(font.Texture(), 0) << c.name;
        EXPECT_EQ(font.Height(), 0) << c.name;
        EXPECT_EQ(font.SpaceAdvance(), 0) << c.name;
        EXPECT_EQ(font.TextWidth("^1A Ж"), 0) << c.name;
        EXPECT_EQ(font.TextWidthN("^1A Ж", 4), 0) << c.name;
        EXPECT_EQ(g_TestImageBlock, "") << c.name;
    }
}

TEST_F(FontFiles, WidthsCountColourCodesAsGlyphsAndCyrillicByItsCodePage)
{
    app.dir().write("small.xft", SmallFont().build());
    CUIXFont font("small.xft");
    // Colour codes are measured as glyphs here, and skipped by the character-cell font.
    EXPECT_EQ(font.TextWidth("^1A"), 20);
    EXPECT_EQ(CUIFont(0, 16, 0).TextWidth("^1A"), 12);
    EXPECT_EQ(CUIFont(0, 16, 0).TextWidth("A^"), 24);
    // Cut after four bytes, the last '^' has no code after it.
    EXPECT_EQ(CUIFont(0, 16, 0).TextWidthN("^1A^2", 4), 24);
    EXPECT_EQ(font.TextWidth("A A"), 27);
    // One UTF-8 letter, one code-page glyph; the code-page byte itself measures the same.
    EXPECT_EQ(font.TextWidth("Ж"), 12);
    EXPECT_EQ(font.TextWidth("ЖЖ"), 24);
    EXPECT_EQ(font.TextWidth("\xC6"), 12);

    // Counting n glyphs: pen moves by the offset, the drawn width, then the advance; blanks are free.
    EXPECT_EQ(font.TextWidthN("^1A", 2), 17);
    EXPECT_EQ(font.TextWidthN("A A", 1), 18);
    EXPECT_EQ(font.TextWidthN("A A", 2), 43);
    EXPECT_EQ(font.TextWidthN("A A", 99), 43);

    // The scale applies to the whole sum for the width, and to glyph moves only when counting.
    font.m_fScale = 2.0f;
    EXPECT_EQ(font.TextWidth("A A"), 54);
    EXPECT_EQ(font.TextWidthN("A A", 2), 63);
    font.m_fScale = 0.5f;
    EXPECT_EQ(font.TextWidth("^"), 2);
}

TEST_F(FontFiles, GlyphBatchTakesQuadsUpToItsRoom)
{
    app.dir().write("small.xft", SmallFont().build());
    CUIXFont font("small.xft");
    EXPECT_EQ(font.AddGlyph(10, 20, 'A'), 10);
    EXPECT_EQ(font.AddGlyph(0, 0, ' '), 7);
    const std::vector<float> positions(font.BatchPositions(0), font.BatchPositions(0) + 8);
    EXPECT_EQ(positions, (std::vector<float>{12, 20, 20, 20, 20, 30, 12, 30}));
    const std::vector<float> texCoords(font.BatchTexCoords(0), font.BatchTexCoords(0) + 8);
    EXPECT_EQ(texCoords, (std::vector<float>{0, 1, 1, 1, 1, 0, 0, 0}));

    for (int i = 0; i < CUIFont::BATCH_QUADS + 100; ++i)
        font.AddGlyph(i, 0, 'A');
    EXPECT_EQ(font.BatchQuads(), CUIFont::BATCH_QUADS);

    // The character-cell font: code 65 is cell 33, column 1 and row 2 of a 16-cell grid.
    CUIFont cells(0, 16, 0);
    EXPECT_EQ(cells.AddGlyph(3, 4, 'A'), 12);
    const std::vector<float> cellTexCoords(cells.BatchTexCoords(0), cells.BatchTexCoords(0) + 8);
    const float n = 1.0f / 16.0f;
    EXPECT_EQ(cellTexCoords,
              (std::vector<float>{n, 1 - 2 * n, 2 * n, 1 - 2 * n, 2 * n, 1 - 3 * n, n, 1 - 3 * n}));
    const std::vector<float> cellPositions(cells.BatchPositions(0), cells.BatchPositions(0) + 8);
    EXPECT_EQ(cellPositions, (std::vector<float>{3, 4, 19, 4, 19, 20, 3, 20}));
}
