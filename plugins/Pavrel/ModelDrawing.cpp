/*
 * Sets and restores fixed-function GL state from an entity record's render mode, draws a red wire
 * overlay, and draws axis-aligned boxes as lines or quads for models with nothing else to show.
 * Begin and End calls go in pairs: each End undoes what its Begin changed, tested on the same
 * render mode, so the record's mode must not change between the two calls. DrawPlaceholder joins
 * the pieces: the record's origin plus its mins and maxs give the box, and the mode picks wire or
 * solid.
 */
#include "plugins/Pavrel/ModelDrawing.h"

#include "engine/GLEntryPoints.h"
#include "plugins/Pavrel/EntityRecord.h"

namespace
{
void Colour(const Vector& colour)
{
    // glColor3f also sets alpha to 1, so these colours are always opaque.
    glColor3f(colour.x, colour.y, colour.z);
}
} // namespace

void BeginRenderMode(const qte_entity_render_s* entity)
{
    // Texturing goes off for every mode but textured; EndRenderMode turns it back on under the
    // same test.
    if (entity->renderMode != ENTITY_RENDER_TEXTURED)
        glDisable(GL_TEXTURE_2D);
    if (entity->renderMode == ENTITY_RENDER_WIREFRAME)
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        Colour(RE_EntityColour(entity));
    }
}

void EndRenderMode(const qte_entity_render_s* entity)
{
    if (entity->renderMode == ENTITY_RENDER_WIREFRAME)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (entity->renderMode != ENTITY_RENDER_TEXTURED)
        glEnable(GL_TEXTURE_2D);
}

void BeginOverlay(const qte_entity_render_s*)
{
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glPolygonOffset(-1.0f, -11.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void EndOverlay(const qte_entity_render_s* entity)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Texturing comes back only in textured mode, the same rule as EndRenderMode; the colour is
    // reset to opaque white for whatever is drawn next.
    if (entity->renderMode == ENTITY_RENDER_TEXTURED)
        glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void DrawWireBox(const Vector& m, const Vector& M, const Vector& colour)
{
    // Twelve edges as 24 endpoints for GL_LINES, where each consecutive pair is one edge.
    const float lines[24][3] = {
        // The rectangle at the bottom, then at the top.
        {m.x, m.y, m.z},
        {M.x, m.y, m.z},
        {M.x, m.y, m.z},
        {M.x, M.y, m.z},
        {M.x, M.y, m.z},
        {m.x, M.y, m.z},
        {m.x, M.y, m.z},
        {m.x, m.y, m.z},
        {m.x, m.y, M.z},
        {M.x, m.y, M.z},
        {M.x, m.y, M.z},
        {M.x, M.y, M.z},
        {M.x, M.y, M.z},
        {m.x, M.y, M.z},
        {m.x, M.y, M.z},
        {m.x, m.y, M.z},
        // The four upright edges.
        {m.x, m.y, m.z},
        {m.x, m.y, M.z},
        {M.x, m.y, m.z},
        {M.x, m.y, M.z},
        {M.x, M.y, m.z},
        {M.x, M.y, M.z},
        {m.x, M.y, m.z},
        {m.x, M.y, M.z},
    };
    Colour(colour);
    glEnableClientState(GL_VERTEX_ARRAY);
    // glDrawArrays reads the array before it returns, so the local table can serve as the vertex
    // pointer.
    glVertexPointer(3, GL_FLOAT, 0, lines);
    glDrawArrays(GL_LINES, 0, 24);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void DrawSolidBox(const Vector& mins, const Vector& maxs, const Vector& colour)
{
    // Centre and half extents: each corner is the centre plus a ±1 sign times the half extent.
    // With mins (0,0,0) and maxs (2,4,6), c is (1,2,3) and h is (1,2,3), so corner (1,-1,-1) lands
    // at (2,0,0).
    const Vector c = (mins + maxs) * 0.5f;
    const Vector h = (maxs - mins) * 0.5f;
    // Each face as its normal axis and sign, corners counter-clockwise seen from outside.
    const float corners[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}},
        {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},
    };
    Colour(colour);
    glBegin(GL_QUADS);
    for (const auto& face : corners)
    {
        for (const auto& corner : face)
            glVertex3f(c.x + corner[0] * h.x, c.y + corner[1] * h.y, c.z + corner[2] * h.z);
    }
    glEnd();
}

void DrawPlaceholder(const qte_entity_render_s* entity)
{
    const Vector origin = RE_EntityOrigin(entity);
    const Vector mins = origin + RE_EntityMins(entity);
    const Vector maxs = origin + RE_EntityMaxs(entity);
    // Texturing is switched off for the box and back on afterwards, whatever state it had before.
    glDisable(GL_TEXTURE_2D);
    if (entity->renderMode == ENTITY_RENDER_WIREFRAME)
        DrawWireBox(mins, maxs, RE_EntityColour(entity));
    else
        DrawSolidBox(mins, maxs, RE_EntityColour(entity));
    glEnable(GL_TEXTURE_2D);
}
