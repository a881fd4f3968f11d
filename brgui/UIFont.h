#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The colour every printing starts with (alpha 1); other parts set it between frames.
extern float g_BrGuiTextColour[3];

// The colour of a colour code: '^' followed by a digit, 'W' (the text colour) or 'B'. False for any
// other character, which leaves the '^' an ordinary character.
bool BrGuiColourCode(char code, float rgb[3]);
// Whether a colour code starts at codes[i] (a '^' with a code after it), and its colour.
bool BrGuiColourCodeAt(const std::string& codes, size_t i, float rgb[3]);

// A character-cell font drawn with display lists, one list per code from 32 on, and a batch of glyph
// quads. Texts are UTF-8 and are drawn and measured as their Windows-1251 bytes.
class CUIFont
{
public:
    static constexpr int32_t BATCH_QUADS = 8192;

    CUIFont(int32_t displayListBase, int32_t cellsPerRow, int32_t texture);
    virtual ~CUIFont() = default;
    CUIFont(const CUIFont&) = delete;
    CUIFont& operator=(const CUIFont&) = delete;

    int32_t CharWidth() const { return m_iCharWidth; }
    // Character width for every character that is not part of a colour code.
    virtual int32_t TextWidth(const char* text);
    // The same over the first n characters.
    virtual int32_t TextWidthN(const char* text, int32_t n);
    virtual void Print(int32_t x, int32_t y, const char* text);
    // Formats into one buffer shared by all fonts and prints the result.
    void Printf(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Appends the quad of the Windows-1251 code at (x, y) to the batch and returns how far the pen moves.
    // A full batch takes no more quads.
    virtual int32_t AddGlyph(int32_t x, int32_t y, unsigned char code);
    int32_t CellsPerRow() const { return m_iCellsPerRow; }
    int32_t BatchQuads() const { return m_nBatchQuads; }
    // The eight position and eight texture values of a batched quad.
    const float* BatchPositions(int32_t quad) const { return &m_BatchPositions[size_t(quad) * 8]; }
    const float* BatchTexCoords(int32_t quad) const { return &m_BatchTexCoords[size_t(quad) * 8]; }
    int32_t Texture() const { return m_iTexture; }

protected:
    // Writes one quad at the batch's end unless it is full.
    void AppendQuad(const float positions[8], const float texCoords[8]);

    int32_t m_iListBase;
    int32_t m_iCharWidth = 12;
    int32_t m_iCellsPerRow;
    std::vector<float> m_BatchPositions;
    std::vector<float> m_BatchTexCoords;
    int32_t m_nBatchQuads = 0;
    int32_t m_iTexture;
};
