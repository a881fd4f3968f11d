/*
 * Implements the character-cell font and the colour codes shared by both font classes. Text is
 * converted from UTF-8 to Windows-1251 bytes. Print then walks the bytes, turning each '^' code
 * into a colour change and calling one display list for every other byte; the width functions
 * count the same bytes the same way. The glyph batch is a fixed-size pair of arrays that AddGlyph
 * fills through AppendQuad and callers read back by quad index.
 */
#include "brgui/UIFont.h"

#include "brgui/BrGuiHost.h"
#include "core/common/Windows1251.h"
#include "engine/GLEntryPoints.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
// Eight floats make a quad (x and y of four corners), so 8192 quads take 65536 floats in each
// array.
constexpr size_t BATCH_VALUES = size_t(CUIFont::BATCH_QUADS) * 8;

// Shared by every font's Printf.
char g_printfBuffer[32768];

// Each colour code skips its two bytes and every other byte counts as one. Example: "^1ab" gives
// 2; "a^" gives 2, since a final '^' has no code after it; "^xa" gives 3.
int32_t CountCharacters(const std::string& codes)
{
    int32_t characters = 0;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        float unused[3];
        if (BrGuiColourCodeAt(codes, i, unused))
            ++i;
        else
            ++characters;
    }
    return characters;
}
} // namespace

float g_BrGuiTextColour[3] = {1.0f, 1.0f, 1.0f};

bool BrGuiColourCode(char code, float rgb[3])
{
    static constexpr float DIGIT_COLOURS[10][3] = {
        {1, 0, 0}, {0, 1, 0},    {0, 0, 1},    {1, 0, 1},    {1, 1, 0},
        {0, 1, 1}, {0, 0.5f, 1}, {0.5f, 1, 1}, {1, 0, 0.5f}, {0.5f, 0.5f, 0.5f},
    };
    const float* colour = nullptr;
    static constexpr float BLACK[3] = {0, 0, 0};
    // 'W' copies the text colour as it is at this call, so a later change to g_BrGuiTextColour
    // does not reach colours already picked.
    if (code >= '0' && code <= '9')
        colour = DIGIT_COLOURS[code - '0'];
    else if (code == 'B')
        colour = BLACK;
    else if (code == 'W')
        colour = g_BrGuiTextColour;
    else
        return false;
    rgb[0] = colour[0];
    rgb[1] = colour[1];
    rgb[2] = colour[2];
    return true;
}

// The batch arrays get their full size here, so AppendQuad writes by index and never grows them.
CUIFont::CUIFont(int32_t displayListBase, int32_t cellsPerRow, int32_t texture)
    : m_iListBase(displayListBase), m_iCellsPerRow(cellsPerRow), m_BatchPositions(BATCH_VALUES),
      m_BatchTexCoords(BATCH_VALUES), m_iTexture(texture)
{
}

bool BrGuiColourCodeAt(const std::string& codes, size_t i, float rgb[3])
{
    // The '^' test comes first, and the bound check comes before codes[i + 1] is read. i itself
    // must lie inside the string.
    return codes[i] == '^' && i + 1 < codes.size() && BrGuiColourCode(codes[i + 1], rgb);
}

int32_t CUIFont::TextWidth(const char* text)
{
    return CountCharacters(QTE_Utf8ToWin1251(text)) * m_iCharWidth;
}

int32_t CUIFont::TextWidthN(const char* text, int32_t n)
{
    std::string codes = QTE_Utf8ToWin1251(text);
    // n counts Windows-1251 bytes, colour codes included, and may cut a code in two. With width
    // 12, "^1ab" and n 3 keeps "^1a", one character, 12; n 1 keeps "^", counted as a character,
    // 12. A negative n, or one at or past the end, measures the whole text.
    if (n >= 0 && size_t(n) < codes.size())
        codes.resize(size_t(n));
    return CountCharacters(codes) * m_iCharWidth;
}

void CUIFont::Print(int32_t x, int32_t y, const char* text)
{
    const std::string codes = QTE_Utf8ToWin1251(text);
    // Every call starts from the text colour; colour codes change it only for the rest of this
    // text.
    glColor4f(g_BrGuiTextColour[0], g_BrGuiTextColour[1], g_BrGuiTextColour[2], 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BrGuiHost().BindTexture(m_iTexture);
    glPushMatrix();
    glTranslatef(float(x), float(y), 0.0f);
    // The list for byte c is listBase - 32 + c, so code 32 maps to the font's first list.
    glListBase(GLuint(m_iListBase - 32));
    for (size_t i = 0; i < codes.size(); ++i)
    {
        float rgb[3];
        if (BrGuiColourCodeAt(codes, i, rgb))
        {
            glColor4f(rgb[0], rgb[1], rgb[2], 1.0f);
            ++i;
            continue;
        }
        // One byte per call, so a colour change can fall between any two characters.
        glCallLists(1, GL_UNSIGNED_BYTE, &codes[i]);
    }
    glDisable(GL_BLEND);
    BrGuiHost().BindTexture(0);
    glPopMatrix();
}

void CUIFont::Printf(int32_t x, int32_t y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The result goes to Print as text, so a '%' in the arguments is drawn as it is. Output beyond
    // 32767 bytes is cut.
    if (vsnprintf(g_printfBuffer, sizeof(g_printfBuffer), format, args) < 0)
        g_printfBuffer[0] = '\0';
    va_end(args);
    Print(x, y, g_printfBuffer);
}

int32_t CUIFont::AddGlyph(int32_t x, int32_t y, unsigned char code)
{
    // Finds the glyph's cell in a grid of n cells per row, counted from code 32. With n 16, 'A'
    // (65) gives cell 33, column 1, row 2, and cells 1/16 wide, so u runs from 0.0625 to 0.125 and
    // v from 0.875 down to 0.8125. A grid of 0 or fewer cells gives all-zero coordinates.
    const int32_t n = m_iCellsPerRow;
    const int32_t cell = int32_t(code) - 32;
    const float column = n > 0 ? float(cell % n) : 0.0f;
    const float row = n > 0 ? float(cell / n) : 0.0f;
    const float size = n > 0 ? 1.0f / float(n) : 0.0f;
    const float u0 = column * size;
    const float u1 = u0 + size;
    const float v0 = 1.0f - row * size;
    const float v1 = v0 - size;
    const auto left = float(x);
    const auto top = float(y);
    const auto right = float(x + n);
    const auto bottom = float(y + n);
    const float positions[8] = {left, top, right, top, right, bottom, left, bottom};
    const float texCoords[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    AppendQuad(positions, texCoords);
    // The pen moves by the fixed character width.
    return m_iCharWidth;
}

void CUIFont::AppendQuad(const float positions[8], const float texCoords[8])
{
    // A full batch drops the quad without a message.
    if (m_nBatchQuads >= BATCH_QUADS)
        return;
    const size_t at = size_t(m_nBatchQuads) * 8;
    for (size_t i = 0; i < 8; ++i)
    {
        m_BatchPositions[at + i] = positions[i];
        m_BatchTexCoords[at + i] = texCoords[i];
    }
    ++m_nBatchQuads;
}
