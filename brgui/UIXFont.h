#pragma once

#include "brgui/UIFont.h"

#include <array>
#include <cstdint>
#include <string>

class CUIGlyphBatch;

// A font loaded from an XFNT file (brgui/XfntLayout.h): one glyph record per Windows-1251 code and the
// glyph image, printed with textured quads. A file that is missing or not a usable font leaves an empty
// font: every glyph zero, no texture, so it prints nothing and measures 0.
class CUIXFont : public CUIFont
{
public:
    struct Glyph
    {
        int8_t xOffset;
        int16_t width;
        int16_t height;
        uint8_t advance;
        float s0, t0, s1, t1;
    };

    // Loads the file through the host; the font's messages go through the host's printer.
    explicit CUIXFont(const char* fileName);
    // Gives the loaded file back through the host.
    ~CUIXFont() override;

    int32_t TextWidth(const char* text) override;
    int32_t TextWidthN(const char* text, int32_t n) override;
    void Print(int32_t x, int32_t y, const char* text) override;
    int32_t AddGlyph(int32_t x, int32_t y, unsigned char code) override;
    // Appends the quads Print would draw for the text at (x, y), in the colours it would use, at the
    // current scale.
    void AddText(CUIGlyphBatch& batch, int32_t x, int32_t y, const char* text) const;
    // Draws and empties the batch in Print's state: the texts look as if each had been printed in the
    // order they were added, for one state change and one draw.
    void PrintBatch(CUIGlyphBatch& batch);

    // The height of the glyph of 'o'.
    int32_t Height() const { return m_iHeight; }
    const Glyph& GetGlyph(unsigned char code) const { return m_Glyphs[code]; }
    uint8_t SpaceAdvance() const { return m_SpaceAdvance; }
    // The loaded file; null for an empty font.
    const char* GlyphTable() const { return m_pGlyphTable; }

    float m_fScale = 1.0f;

private:
    // Walks the text as it is printed from (0, 0): setColour(rgb) for each colour code and
    // drawQuad(positions, texCoords) for each glyph, corners in drawing order.
    template <typename SetColour, typename DrawQuad>
    void LayOut(const std::string& codes, SetColour&& setColour, DrawQuad&& drawQuad) const;
    // Texturing and blending as Print uses them, the font's texture bound; GL_TEXTURE_2D stays on after.
    void SetPrintState() const;
    static void EndPrintState();
    // Checks the file and takes its glyph records; false, with a message, for a file that cannot be a
    // font.
    bool ReadFile(const char* fileName, const char* file, int32_t size, uint32_t* imageOffset);

    char* m_pGlyphTable = nullptr;
    std::array<Glyph, 256> m_Glyphs{};
    uint8_t m_SpaceAdvance = 0;
    int32_t m_iHeight = 0;
};
