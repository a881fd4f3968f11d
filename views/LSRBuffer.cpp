/*
 * Collects textured polygons as triangle vertices in a client array, copies them into a GL vertex
 * buffer object, and draws them grouped by texture. The order per pass is AddPolygon, then Upload,
 * then Draw, then Clear. Draw reads texture names from the client array, so that array must not
 * change between Upload and Draw.
 */
#include "views/LSRBuffer.h"

#include "engine/GLEntryPoints.h"

#include "core/ConsoleOutput.h"
#include "core/common/Vector.h"
#include "core/common/Vector2D.h"

#include <cstddef>
#include <cstring>

QTE_LSRBuffer::QTE_LSRBuffer()
{
    m_Vertices.reserve(INITIAL_CAPACITY);
    glGenBuffers(1, &m_uBufferObject);
    glBindBuffer(GL_ARRAY_BUFFER, m_uBufferObject);
    glBufferData(GL_ARRAY_BUFFER, INITIAL_CAPACITY * sizeof(lsr_glvert_s), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

QTE_LSRBuffer::~QTE_LSRBuffer()
{
    glDeleteBuffers(1, &m_uBufferObject);
}

void QTE_LSRBuffer::AddPolygon(uint32_t texture, const Vector* positions, const Vector2D* texCoords,
                               int count)
{
    auto add = [&](int index)
    {
        lsr_glvert_s vertex{};
        vertex.position[0] = positions[index].x;
        vertex.position[1] = positions[index].y;
        vertex.position[2] = positions[index].z;
        vertex.texCoord[0] = texCoords[index].x;
        vertex.texCoord[1] = texCoords[index].y;
        vertex.texture = texture;
        m_Vertices.push_back(vertex);
    };
    // Builds a triangle fan. Example: count 5 gives (0, 1, 2), (0, 2, 3), (0, 3, 4), which is nine
    // vertices; a count below 3 adds nothing.
    for (int i = 0; i + 2 < count; ++i)
    {
        add(0);
        add(i + 1);
        add(i + 2);
    }
}

bool QTE_LSRBuffer::Upload()
{
    m_uUploadedCount = 0;
    glBindBuffer(GL_ARRAY_BUFFER, m_uBufferObject);
    // Reallocates the buffer object only when the client array's capacity has changed since the
    // last sizing. The buffer object therefore always has room for every vertex the array holds.
    if (m_Vertices.capacity != m_uUploadedCapacity)
    {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Vertices.capacity) * sizeof(lsr_glvert_s),
                     nullptr, GL_DYNAMIC_DRAW);
        m_uUploadedCapacity = m_Vertices.capacity;
    }
    void* target = glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY);
    // On failure m_uUploadedCount stays 0, so Draw does nothing until a later upload succeeds.
    if (!target)
    {
        if (!m_bMapFailureLogged)
            QTE_Printf(
                "QTE_LSRBuffer::Upload(): glMapBuffer не смог отобразить буфер, геометрия не рисуется");
        m_bMapFailureLogged = true;
        return false;
    }
    memcpy(target, m_Vertices.data, m_Vertices.count * sizeof(lsr_glvert_s));
    glUnmapBuffer(GL_ARRAY_BUFFER);
    m_uUploadedCount = m_Vertices.count;
    return true;
}

void QTE_LSRBuffer::Draw(bool textured) const
{
    if (m_uUploadedCount == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_uBufferObject);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(lsr_glvert_s),
                    reinterpret_cast<const void*>(offsetof(lsr_glvert_s, position)));
    glTexCoordPointer(2, GL_FLOAT, sizeof(lsr_glvert_s),
                      reinterpret_cast<const void*>(offsetof(lsr_glvert_s, texCoord)));
    if (textured)
    {
        uint32_t first = 0;
        // Draws consecutive runs of vertices that share a texture name. Example: texture names A A
        // A B B B A A A give three draws, covering 0..3, 3..6 and 6..9.
        while (first < m_uUploadedCount)
        {
            const uint32_t texture = m_Vertices[first].texture;
            uint32_t end = first + 1;
            while (end < m_uUploadedCount && m_Vertices[end].texture == texture)
                ++end;
            glBindTexture(GL_TEXTURE_2D, texture);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(end - first));
            first = end;
        }
    }
    else
    {
        // The untextured path disables 2D texturing. Both paths then re-enable it at the end.
        glDisable(GL_TEXTURE_2D);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_uUploadedCount));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnable(GL_TEXTURE_2D);
}

void QTE_LSRBuffer::Clear()
{
    m_Vertices.clear();
    m_uUploadedCount = 0;
}
