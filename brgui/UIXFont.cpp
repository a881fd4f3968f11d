/*
 * Loads a font file made of a magic, a header, a glyph record for each code and an embedded image.
 * The font keeps the file buffer until it is deleted and makes a texture from the image. Text is
 * converted to Windows-1251 bytes and placed using each glyph's offset, width, height and advance,
 * scaled by m_fScale; spaces take the header's space advance instead. LayOut does the placement
 * for two users: Print draws each glyph at once in immediate mode, and AddText appends the quads
 * to a CUIGlyphBatch that PrintBatch later draws with this font's texture. SetPrintState and
 * EndPrintState bracket both kinds of drawing.
 */
#include "brgui/UIXFont.h"

#include "brgui/BrGuiHost.h"
#include "brgui/UIGlyphBatch.h"
#include "brgui/XfntLayout.h"
#include "core/common/ByteReader.h"
#include "core/common/Windows1251.h"
#include "engine/GLEntryPoints.h"
#include "plugins/plugin_api/XrawBlock.h"

#include <cstring>
#include <string>

namespace
{
// Only the space byte moves the pen by the header's space advance instead of its glyph record.
bool IsBlank(unsigned char code)
{
    return code == ' ';
}

// Record layout in order: signed x offset, one byte passed over, 16-bit width and height, the
// advance byte, one byte passed over, then the s0, t0, s1 and t1 texture corners.
CUIXFont::Glyph ReadGlyph(ByteReader record)
{
    CUIXFont::Glyph glyph{};
    glyph.xOffset = *record.read<int8_t>();
    record.read<int8_t>();
    glyph.width = *record.read<int16_t>();
    glyph.height = *record.read<int16_t>();
    glyph.advance = *record.read<uint8_t>();
    record.read<uint8_t>();
    glyph.s0 = *record.read<float>();
    glyph.t0 = *record.read<float>();
    glyph.s1 = *record.read<float>();
    glyph.t1 = *record.read<float>();
    return glyph;
}
} // namespace

CUIXFont::CUIXFont(const char* fileName) : CUIFont(0, 0, 0)
{
    const brgui_host_s& host = BrGuiHost();
    int32_t size = 0;
    // A file the host already holds is used first; the file is loaded only when the host holds
    // none.
    char* file = host.FindFontFile(fileName, &size);
    if (!file)
        file = host.LoadFile(fileName, &size);
    if (!file)
    {
        host.Printf("CUIXFont(): ошибка загрузки %s: файл не найден!", fileName);
        // The font is left unloaded; m_iTexture stays 0 from the base constructor.
        return;
    }
    uint32_t imageOffset = 0;
    if (!ReadFile(fileName, file, size, &imageOffset))
    {
        // A rejected file goes back to the host at once, so the font keeps no buffer.
        host.FreeFile(file);
        return;
    }
    // Called before m_pGlyphTable takes the new buffer, so the host receives the value it held
    // until now.
    host.FontLoaded(fileName, m_pGlyphTable);
    // Kept for the font's lifetime and freed by the destructor.
    m_pGlyphTable = file;
    // The image runs to the end of the file: the file holds no length of its own for it.
    m_iTexture = host.MakeTexture(file + imageOffset, size - int32_t(imageOffset));
    // The line height is the height of the 'o' glyph.
    m_iHeight = m_Glyphs['o'].height;
}

CUIXFont::~CUIXFont()
{
    if (m_pGlyphTable)
        BrGuiHost().FreeFile(m_pGlyphTable);
}

bool CUIXFont::ReadFile(const char* fileName, const char* file, int32_t size, uint32_t* imageOffset)
{
    const brgui_host_s& host = BrGuiHost();
    // The checks run in order, and each one prints a message and rejects the file: first the
    // magic, then a size that covers the header and glyph table, then an image offset inside the
    // file, and for an XRAW image a block that fits.
    if (size < int32_t(sizeof(xfnt::MAGIC)) || memcmp(file, xfnt::MAGIC, sizeof(xfnt::MAGIC)) != 0)
    {
        host.Printf("CUIXFont(): файл %s не является шрифтом!", fileName);
        return false;
    }
    if (size_t(size) < xfnt::GLYPH_TABLE_END)
    {
        host.Printf("CUIXFont(): файл %s обрезан: %d байт, а заголовок и 256 знаков занимают %d!", fileName,
                    size, int32_t(xfnt::GLYPH_TABLE_END));
        return false;
    }
    const ByteReader bytes(file, size_t(size));
    *imageOffset = *bytes.sub(xfnt::IMAGE_OFFSET_OFFSET, 4)->read<uint32_t>();
    // An offset equal to the size is rejected too, so at least one image byte follows. A 1000-byte
    // file with offset 900 leaves 100 image bytes.
    if (*imageOffset >= uint32_t(size))
    {
        host.Printf("CUIXFont(): в файле %s картинка начинается со смещения %u, за концом файла (%d байт)!",
                    fileName, *imageOffset, size);
        return false;
    }
    // The image library takes an XRAW block's extent from its own header, so the whole block must be
    // in the file.
    const size_t imageBytes = size_t(size) - *imageOffset;
    const char* image = file + *imageOffset;
    if (imageBytes >= XRAW_HEADER_SIZE && memcmp(image, XRAW_MAGIC, sizeof(XRAW_MAGIC)) == 0)
    {
        ByteReader header =
            *bytes.sub(*imageOffset + sizeof(XRAW_MAGIC), XRAW_HEADER_SIZE - sizeof(XRAW_MAGIC));
        const uint16_t width = *header.read<uint16_t>();
        const uint16_t height = *header.read<uint16_t>();
        const uint8_t bits = *header.read<uint8_t>();
        // Header plus pixel bytes, summed in 64 bits. An image without the XRAW magic, such as a
        // picture file, is passed on unchecked.
        const uint64_t blockBytes = XRAW_HEADER_SIZE + XrawPixelBytes(width, height, bits);
        if (blockBytes > imageBytes)
        {
            host.Printf("CUIXFont(): в файле %s картинка обрезана: %zu байт, а ее блок занимает %llu!",
                        fileName, imageBytes, static_cast<unsigned long long>(blockBytes));
            return false;
        }
    }
    m_SpaceAdvance = *bytes.sub(xfnt::SPACE_ADVANCE_OFFSET, 1)->read<uint8_t>();
    for (size_t code = 0; code < xfnt::GLYPH_COUNT; ++code)
        m_Glyphs[code] = ReadGlyph(
            *bytes.sub(xfnt::HEADER_SIZE + code * xfnt::GLYPH_RECORD_SIZE, xfnt::GLYPH_RECORD_SIZE));
    return true;
}

int32_t CUIXFont::TextWidth(const char* text)
{
    const std::string codes = QTE_Utf8ToWin1251(text);
    int32_t sum = 0;
    // Unscaled offsets and advances are summed and scaled once at the end, truncating toward zero.
    // A colour code is measured as its two characters.
    for (const char c : codes)
    {
        const auto code = static_cast<unsigned char>(c);
        if (IsBlank(code))
            sum += m_SpaceAdvance;
        else
            sum += m_Glyphs[code].xOffset + m_Glyphs[code].advance;
    }
    return int32_t(float(sum) * m_fScale);
}

int32_t CUIXFont::TextWidthN(const char* text, int32_t n)
{
    const std::string codes = QTE_Utf8ToWin1251(text);
    int32_t width = 0;
    int32_t counted = 0;
    // n counts non-space glyphs; each space adds its unscaled advance without counting. Each glyph
    // adds its scaled offset, unscaled width and scaled advance, truncating after each step. At
    // scale 0.5 with offset 1, width 10 and advance 12: 0 + 0.5 truncates to 0, plus 10 is 10,
    // plus 6 is 16.
    for (size_t i = 0; i < codes.size() && counted < n; ++i)
    {
        const auto code = static_cast<unsigned char>(codes[i]);
        if (IsBlank(code))
        {
            width += m_SpaceAdvance;
            continue;
        }
        const Glyph& glyph = m_Glyphs[code];
        width = int32_t(float(width) + float(glyph.xOffset) * m_fScale);
        width += glyph.width;
        width = int32_t(float(width) + float(glyph.advance) * m_fScale);
        ++counted;
    }
    return width;
}

template <typename SetColour, typename DrawQuad>
void CUIXFont::LayOut(const std::string& codes, SetColour&& setColour, DrawQuad&& drawQuad) const
{
    // The pen runs along y 0 in font units times m_fScale, and the caller supplies the origin.
    // Spaces are tested before colour codes, and a colour code neither moves the pen nor emits a
    // quad.
    float pen = 0.0f;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        const auto code = static_cast<unsigned char>(codes[i]);
        if (IsBlank(code))
        {
            pen += float(m_SpaceAdvance);
            continue;
        }
        float rgb[3];
        if (BrGuiColourCodeAt(codes, i, rgb))
        {
            setColour(rgb);
            ++i;
            continue;
        }
        const Glyph& glyph = m_Glyphs[code];
        pen += float(glyph.xOffset) * m_fScale;
        const float right = pen + float(glyph.width) * m_fScale;
        const float bottom = float(glyph.height) * m_fScale;
        const float positions[8] = {pen, 0.0f, right, 0.0f, right, bottom, pen, bottom};
        // Texture t is flipped as 1 - t, so the file's t values count from the opposite edge to
        // GL's.
        const float texCoords[8] = {glyph.s0, 1.0f - glyph.t0, glyph.s1, 1.0f - glyph.t0,
                                    glyph.s1, 1.0f - glyph.t1, glyph.s0, 1.0f - glyph.t1};
        drawQuad(positions, texCoords);
        pen += float(glyph.advance) * m_fScale;
    }
}

void CUIXFont::SetPrintState() const
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Source colours are added without scaling by their alpha, so the image is taken as
    // premultiplied by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    BrGuiHost().BindTexture(m_iTexture);
}

void CUIXFont::EndPrintState()
{
    // Texturing stays enabled after printing; only the binding and blending are undone.
    BrGuiHost().BindTexture(0);
    glDisable(GL_BLEND);
}

void CUIXFont::Print(int32_t x, int32_t y, const char* text)
{
    const std::string codes = QTE_Utf8ToWin1251(text);
    // Starts from the text colour, which colour codes change only for the rest of this text.
    glColor4f(g_BrGuiTextColour[0], g_BrGuiTextColour[1], g_BrGuiTextColour[2], 1.0f);
    SetPrintState();
    glPushMatrix();
    glTranslatef(float(x), float(y), 0.0f);
    LayOut(
        codes, [](const float rgb[3]) { glColor4f(rgb[0], rgb[1], rgb[2], 1.0f); },
        [](const float positions[8], const float texCoords[8])
        {
            // One begin-end pair per glyph, so colour calls can fall between glyphs.
            glBegin(GL_QUADS);
            for (int corner = 0; corner < 4; ++corner)
            {
                glTexCoord2f(texCoords[2 * corner], texCoords[2 * corner + 1]);
                glVertex2f(positions[2 * corner], positions[2 * corner + 1]);
            }
            glEnd();
        });
    EndPrintState();
    glPopMatrix();
}

void CUIXFont::AddText(CUIGlyphBatch& batch, int32_t x, int32_t y, const char* text) const
{
    const std::string codes = QTE_Utf8ToWin1251(text);
    // Each corner of a quad takes the colour that is current when its glyph is laid out.
    float rgba[4] = {g_BrGuiTextColour[0], g_BrGuiTextColour[1], g_BrGuiTextColour[2], 1.0f};
    // The same sums as a quad drawn at (x, y) through a translation.
    const auto left = float(x);
    const auto top = float(y);
    LayOut(
        codes,
        [&rgba](const float rgb[3])
        {
            rgba[0] = rgb[0];
            rgba[1] = rgb[1];
            rgba[2] = rgb[2];
        },
        [&](const float positions[8], const float texCoords[8])
        {
            float placed[8];
            for (int corner = 0; corner < 4; ++corner)
            {
                placed[2 * corner] = positions[2 * corner] + left;
                placed[2 * corner + 1] = positions[2 * corner + 1] + top;
            }
            batch.AddQuad(placed, texCoords, rgba);
        });
}

void CUIXFont::PrintBatch(CUIGlyphBatch& batch)
{
    // One texture is bound for the whole batch, so the batch should hold only text of this font.
    SetPrintState();
    batch.Draw();
    EndPrintState();
}

int32_t CUIXFont::AddGlyph(int32_t x, int32_t y, unsigned char code)
{
    // Unlike LayOut, this applies no scaling: the record's values are used as pixels.
    const Glyph& glyph = m_Glyphs[code];
    const auto left = float(x + glyph.xOffset);
    const auto right = left + float(glyph.width);
    const auto top = float(y);
    const auto bottom = top + float(glyph.height);
    const float positions[8] = {left, top, right, top, right, bottom, left, bottom};
    const float texCoords[8] = {glyph.s0, 1.0f - glyph.t0, glyph.s1, 1.0f - glyph.t0,
                                glyph.s1, 1.0f - glyph.t1, glyph.s0, 1.0f - glyph.t1};
    AppendQuad(positions, texCoords);
    // A space still appends its record's quad, but moves the pen by the space advance.
    if (IsBlank(code))
        return m_SpaceAdvance;
    return glyph.xOffset + glyph.advance;
}
