// qte_fontmaker: renders a TrueType font into an XFNT font file (brgui/XfntLayout.h) for the editor.
//   qte_fontmaker <font.ttf> <pixel height> <output.xft>
// Every Windows-1251 code gets a glyph record; each glyph is a cell of the full line height with the
// baseline at the same row, since the records hold no vertical offset. The image is a grey-and-alpha
// PNG whose grey equals its alpha: white with premultiplied alpha, as the fonts are blended.

#include "brgui/XfntLayout.h"
#include "core/SafeFileWriter.h"
#include "core/common/ByteWriter.h"
#include "core/common/Windows1251.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace
{
// Only the width is fixed; PlaceGlyphs derives the height.
constexpr int ATLAS_WIDTH = 512;
// Empty texels around each glyph, so that filtering never pulls in a neighbour.
constexpr int PADDING = 2;

// The xOffset is the distance from the pen to the bitmap's left column, clamped to the int8 range.
// The advance is measured from that column, clamped to a byte. The atlas position is the cell's
// top-left corner, and it stays 0,0 for a glyph with no pixels.
struct GlyphImage
{
    int xOffset = 0;
    int width = 0;
    int advance = 0;
    std::vector<uint8_t> coverage; // width x cell height, top row first
    int atlasX = 0;
    int atlasY = 0;
};

// Returns false so that callers can write "return Fail(...)".
bool Fail(const std::string& message)
{
    fprintf(stderr, "qte_fontmaker: %s\n", message.c_str());
    return false;
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail("cannot read " + path);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    QTE_SafeFileWriter writer(path);
    if (!writer.file() || fwrite(bytes.data(), 1, bytes.size(), writer.file()) != bytes.size() ||
        !writer.Commit())
        return Fail("cannot write " + path);
    return true;
}

// The glyph of the code clipped to its cell; nothing for control codes and the unassigned 0x98.
GlyphImage RenderGlyph(const stbtt_fontinfo& font, unsigned char code, float scale, int baseline,
                       int cellHeight)
{
    GlyphImage glyph;
    const char32_t codePoint = QTE_Win1251ToUnicode(code);
    // A skipped code keeps an all-zero record: no pixels, no offset and no advance.
    if (code < 32 || code == 127 || codePoint == 0xFFFD)
        return glyph;
    const int index = stbtt_FindGlyphIndex(&font, int(codePoint));
    int advance = 0;
    int leftBearing = 0;
    stbtt_GetGlyphHMetrics(&font, index, &advance, &leftBearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&font, index, scale, scale, &x0, &y0, &x1, &y1);
    const int width = x1 - x0;
    const int height = y1 - y0;
    glyph.xOffset = std::clamp(x0, -128, 127);
    // The font advance is scaled and rounded, then reduced by xOffset because drawing starts at
    // the bitmap's left edge; 600 units at scale 0.02 is 12 px, which gives 11 with x0 = 1.
    glyph.advance = std::clamp(int(std::lround(float(advance) * scale)) - glyph.xOffset, 0, 255);
    // A blank glyph such as the space keeps its advance but gets width 0 and no coverage.
    if (width <= 0 || height <= 0)
        return glyph;
    std::vector<uint8_t> bitmap(size_t(width) * size_t(height));
    stbtt_MakeGlyphBitmap(&font, bitmap.data(), width, height, width, scale, scale, index);
    glyph.width = width;
    glyph.coverage.assign(size_t(width) * size_t(cellHeight), 0);
    for (int row = 0; row < height; ++row)
    {
        // y0 is negative above the baseline in stb_truetype's downward y, so with baseline 12 and
        // y0 = -10 the glyph starts at cell row 2; rows outside the cell are dropped.
        const int cellRow = baseline + y0 + row;
        if (cellRow < 0 || cellRow >= cellHeight)
            continue;
        std::copy_n(&bitmap[size_t(row) * size_t(width)], width,
                    &glyph.coverage[size_t(cellRow) * size_t(width)]);
    }
    return glyph;
}

// Rows of cells from the top-left; returns the atlas height, a power of two.
int PlaceGlyphs(std::vector<GlyphImage>* glyphs, int cellHeight)
{
    int x = PADDING;
    int y = PADDING;
    for (GlyphImage& glyph : *glyphs)
    {
        // Zero-width glyphs take no atlas space.
        if (glyph.width == 0)
            continue;
        // A glyph wraps to the next row when it plus its trailing padding would pass the right
        // edge; each row is one cell height plus padding.
        if (x + glyph.width + PADDING > ATLAS_WIDTH)
        {
            x = PADDING;
            y += cellHeight + PADDING;
        }
        glyph.atlasX = x;
        glyph.atlasY = y;
        x += glyph.width + PADDING;
    }
    int height = 1;
    // The height covers the last row and its bottom padding; y = 2 with cell height 16 needs 20,
    // so the atlas becomes 32.
    while (height < y + cellHeight + PADDING)
        height *= 2;
    return height;
}

// The write callback for stbi_write_png_to_func; context is the output vector.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<uint8_t> EncodeAtlas(const std::vector<GlyphImage>& glyphs, int cellHeight, int atlasHeight)
{
    // Grey and alpha per texel.
    std::vector<uint8_t> texels(size_t(ATLAS_WIDTH) * size_t(atlasHeight) * 2, 0);
    for (const GlyphImage& glyph : glyphs)
    {
        // Whole cell rows are copied, including the empty ones above and below the glyph, so that
        // each record can cover the full cell height.
        for (int row = 0; row < cellHeight && glyph.width > 0; ++row)
        {
            for (int column = 0; column < glyph.width; ++column)
            {
                const uint8_t value = glyph.coverage[size_t(row) * size_t(glyph.width) + size_t(column)];
                const size_t at =
                    (size_t(glyph.atlasY + row) * ATLAS_WIDTH + size_t(glyph.atlasX + column)) * 2;
                texels[at] = value;
                // Grey equal to alpha gives white with premultiplied alpha.
                texels[at + 1] = value;
            }
        }
    }
    std::vector<uint8_t> png;
    // main treats an empty result as an encoding failure.
    stbi_write_png_to_func(AppendBytes, &png, ATLAS_WIDTH, atlasHeight, 2, texels.data(), ATLAS_WIDTH * 2);
    return png;
}

std::vector<uint8_t> BuildFontFile(const std::vector<GlyphImage>& glyphs, int spaceAdvance, int cellHeight,
                                   int atlasHeight, const std::vector<uint8_t>& png)
{
    ByteWriter out;
    // The header holds the magic, a zero word, the space advance byte, three zero bytes, the glyph
    // table end value and eight zero bytes.
    out.writeBytes(xfnt::MAGIC, sizeof(xfnt::MAGIC));
    out.write(uint32_t(0));
    out.write(uint8_t(spaceAdvance));
    out.writeBytes("\0\0\0", 3);
    out.write(uint32_t(xfnt::GLYPH_TABLE_END));
    out.write(uint64_t(0));
    // One record per code in ascending order, so the record index is the Windows-1251 code.
    // Texture coordinates are divided by the atlas size; atlasX 10 gives 10/512.
    for (const GlyphImage& glyph : glyphs)
    {
        const auto width = float(ATLAS_WIDTH);
        const auto height = float(atlasHeight);
        out.write(int8_t(glyph.xOffset));
        out.write(uint8_t(0));
        out.write(int16_t(glyph.width));
        // Every record spans the full cell height, since the baseline is fixed within the cell.
        out.write(int16_t(cellHeight));
        out.write(uint8_t(glyph.advance));
        out.write(uint8_t(0));
        out.write(float(glyph.atlasX) / width);
        out.write(float(glyph.atlasY) / height);
        out.write(float(glyph.atlasX + glyph.width) / width);
        out.write(float(glyph.atlasY + cellHeight) / height);
    }
    // The PNG follows directly after the last glyph record.
    out.writeBytes(png.data(), png.size());
    return out.bytes();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        fprintf(stderr, "usage: qte_fontmaker <font.ttf> <pixel height> <output.xft>\n");
        return 2;
    }
    // atoi yields 0 for non-numeric text, which the range check rejects.
    const int pixelHeight = atoi(argv[2]);
    if (pixelHeight < 4 || pixelHeight > 128)
    {
        Fail("pixel height must be from 4 to 128");
        return 1;
    }

    std::vector<uint8_t> ttf;
    if (!ReadWhole(argv[1], &ttf))
        return 1;
    stbtt_fontinfo font;
    // Uses the first font in the file, which also covers font collections.
    if (!stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    {
        Fail(std::string("not a TrueType font: ") + argv[1]);
        return 1;
    }

    const float scale = stbtt_ScaleForPixelHeight(&font, float(pixelHeight));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    // The baseline's row from the cell top is the ascent scaled and rounded.
    const int baseline = int(std::lround(float(ascent) * scale));

    std::vector<GlyphImage> glyphs;
    for (int code = 0; code < int(xfnt::GLYPH_COUNT); ++code)
        glyphs.push_back(RenderGlyph(font, static_cast<unsigned char>(code), scale, baseline, pixelHeight));
    // Adding xOffset back restores the space's full rounded advance, since the stored advance had
    // it subtracted.
    const int spaceAdvance = glyphs[' '].xOffset + glyphs[' '].advance;
    // Placement must come before encoding and building the file, because both read the atlas
    // positions it sets.
    const int atlasHeight = PlaceGlyphs(&glyphs, pixelHeight);
    const std::vector<uint8_t> png = EncodeAtlas(glyphs, pixelHeight, atlasHeight);
    if (png.empty())
    {
        Fail("cannot encode the glyph image");
        return 1;
    }
    return WriteWhole(argv[3], BuildFontFile(glyphs, spaceAdvance, pixelHeight, atlasHeight, png)) ? 0 : 1;
}
