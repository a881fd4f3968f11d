/*
 * Gathers quads into three parallel client arrays and draws them in one call, then empties the
 * arrays for the next texts.
 */
#include "brgui/UIGlyphBatch.h"

#include "engine/GLEntryPoints.h"

void CUIGlyphBatch::AddQuad(const float positions[8], const float texCoords[8], const float rgba[4])
{
    m_Positions.insert(m_Positions.end(), positions, positions + 8);
    m_TexCoords.insert(m_TexCoords.end(), texCoords, texCoords + 8);
    // The colour goes in once per corner, so the colour array has one entry per vertex like the
    // other two.
    for (int corner = 0; corner < 4; ++corner)
        m_Colours.insert(m_Colours.end(), rgba, rgba + 4);
}

void CUIGlyphBatch::Draw()
{
    if (!m_Positions.empty())
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, m_Positions.data());
        glTexCoordPointer(2, GL_FLOAT, 0, m_TexCoords.data());
        glColorPointer(4, GL_FLOAT, 0, m_Colours.data());
        // The count is of vertices: 3 quads hold 24 position values, which make 12 vertices.
        glDrawArrays(GL_QUADS, 0, GLsizei(m_Positions.size() / 2));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    // Emptied even when there was nothing to draw.
    Clear();
}

void CUIGlyphBatch::Clear()
{
    m_Positions.clear();
    m_TexCoords.clear();
    m_Colours.clear();
}
