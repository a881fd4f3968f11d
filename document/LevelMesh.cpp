/*
 * Frees a level mesh's buffer objects and client copies, and draws its batches. Render picks the
 * line or the triangle batches by the viewport's render type and binds each triangle batch's
 * texture. DrawBatch then points the fixed-function client arrays at the geometry's buffer objects
 * and draws one run of indices. After each draw it unbinds both buffers and turns the arrays off,
 * so drawing that follows finds the client-array state it expects.
 */
#include "document/LevelMesh.h"

#include "engine/GLEntryPoints.h"

#include "core/DocTexture.h"
#include "document/DocumentViewport.h"

#include <cstdlib>

namespace
{
// The most vertices 16-bit indices address here.
constexpr int32_t MAX_SHORT_INDEXED_VERTICES = 65534;
} // namespace

QTE_LevelMeshGeometry::~QTE_LevelMeshGeometry()
{
    // All four names go to one call; glDeleteBuffers ignores names of zero, so streams that were
    // never made need no check.
    const GLuint buffers[4] = {positionBuffer, texCoordBuffer, colorBuffer, spareBuffer};
    glDeleteBuffers(4, buffers);
    // free of a null pointer does nothing, so unallocated copies are fine.
    free(positions);
    free(texCoords);
    free(colors);
    free(spare);
}

QTE_LevelMesh::~QTE_LevelMesh()
{
    const GLuint buffers[2] = {m_uTriangleIndexBuffer, m_uLineIndexBuffer};
    glDeleteBuffers(2, buffers);
    delete m_pGeometry;
}

void QTE_LevelMesh::Render(const QTE_DocumentViewport* viewport) const
{
    // Under the textured type the colour array is off, so this white is the colour every vertex
    // takes.
    glColor3f(1.0f, 1.0f, 1.0f);
    const int renderType = viewport->RenderType();
    const bool useColors = renderType != QTE_DocumentViewport::RENDER_TEXTURED;
    if (renderType == QTE_DocumentViewport::RENDER_WIREFRAME)
    {
        for (const mesh_draw_cmd_s& batch : m_LineBatches)
            DrawBatch(m_pGeometry, useColors, GL_LINES, batch.indexOffset, batch.indexCount,
                      m_uLineIndexBuffer);
        return;
    }
    // A batch with no texture draws with whichever texture was bound last.
    for (const mesh_draw_cmd_s& batch : m_TriangleBatches)
    {
        if (batch.texture)
            batch.texture->Bind();
        DrawBatch(m_pGeometry, useColors, GL_TRIANGLES, batch.indexOffset, batch.indexCount,
                  m_uTriangleIndexBuffer);
    }
}

void DrawBatch(const QTE_LevelMeshGeometry* geometry, bool useColors, uint32_t primitive,
               uintptr_t indexOffset, int32_t indexCount, uint32_t indexBuffer)
{
    // Texture coordinates are fed even to the line batches.
    glBindBuffer(GL_ARRAY_BUFFER, geometry->texCoordBuffer);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    if (useColors)
    {
        glBindBuffer(GL_ARRAY_BUFFER, geometry->colorBuffer);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, nullptr);
    }
    else
        glDisableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, geometry->positionBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // The size of the index type must match the one the indices were stored with: 70000 vertices
    // reads 4-byte indices, 65534 reads 2-byte ones.
    const GLenum indexType =
        geometry->vertexCount > MAX_SHORT_INDEXED_VERTICES ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // With an element buffer bound the pointer argument is a byte offset into it, hence the cast.
    glDrawElements(primitive, indexCount, indexType, reinterpret_cast<const void*>(indexOffset));
    // Later drawing uses client arrays.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
