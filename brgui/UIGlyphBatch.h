#pragma once

#include <cstdint>
#include <vector>

// Textured quads, each in its own colour, gathered to be drawn by one GL call: many texts of one font
// cost one state change and one draw instead of one of each per text.
class CUIGlyphBatch
{
public:
    // One quad: four corners (x, y), their texture coordinates (s, t) and the RGBA colour of all four.
    void AddQuad(const float positions[8], const float texCoords[8], const float rgba[4]);
    int32_t Quads() const { return int32_t(m_Positions.size() / 8); }
    // Draws the quads in order with client arrays, which are off again afterwards, and empties the
    // batch; texture and blending are the caller's. The storage stays for the next texts.
    void Draw();
    void Clear();

private:
    std::vector<float> m_Positions;
    std::vector<float> m_TexCoords;
    // Four values a corner: GL takes the colour from every vertex.
    std::vector<float> m_Colours;
};
