/*
 * Turns the vertices and index batches a test collects into a level mesh. Each vertex attribute
 * gets a static GL buffer and a malloc'd client copy. The triangle batches go into one index
 * buffer and the line batches into another. Each batch gets a draw command with its byte offset
 * and index count. Build needs a current context.
 */
#include "tests/support/LevelMeshBuilder.h"

#include "engine/GLEntryPoints.h"

#include "document/LevelMesh.h"

#include <cstdlib>
#include <cstring>

namespace
{
GLuint NewBuffer(GLenum target, const void* data, size_t bytes)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    // The target is unbound afterwards, so no buffer stays bound for the code under test.
    glBindBuffer(target, 0);
    return buffer;
}

float* ClientCopy(const std::vector<float>& values)
{
    // The extra byte keeps the request nonzero, so the spare attribute, built from no values,
    // still gets a block.
    auto* copy = static_cast<float*>(malloc(values.size() * sizeof(float) + 1));
    if (!values.empty())
        memcpy(copy, values.data(), values.size() * sizeof(float));
    return copy;
}

// Writes the batches' indices one after another, each batch's byte offset into its command.
GLuint IndexBuffer(const std::vector<std::vector<uint32_t>>& batches, bool wide,
                   std::vector<mesh_draw_cmd_s>& commands)
{
    std::vector<uint8_t> bytes;
    for (const std::vector<uint32_t>& indices : batches)
    {
        // The offset is the byte count written so far: with 16-bit indices, a first batch of 6
        // puts the second at offset 12.
        commands.push_back({bytes.size(), static_cast<int32_t>(indices.size()), nullptr});
        for (uint32_t index : indices)
        {
            // Narrow mode keeps only each index's low 16 bits; bytes are copied in the machine's
            // own order.
            const uint16_t narrow = static_cast<uint16_t>(index);
            const uint8_t* p =
                wide ? reinterpret_cast<const uint8_t*>(&index) : reinterpret_cast<const uint8_t*>(&narrow);
            bytes.insert(bytes.end(), p, p + (wide ? 4 : 2));
        }
    }
    return NewBuffer(GL_ELEMENT_ARRAY_BUFFER, bytes.data(), bytes.size());
}
} // namespace

void LevelMeshBuilder::Padding(int count)
{
    for (int i = 0; i < count; ++i)
        Vertex(Vector(), Vector2D(), Vector());
}

uint32_t LevelMeshBuilder::Vertex(const Vector& position, const Vector2D& texCoord, const Vector& colour)
{
    m_Positions.insert(m_Positions.end(), {position.x, position.y, position.z});
    m_TexCoords.insert(m_TexCoords.end(), {texCoord.x, texCoord.y});
    m_Colours.insert(m_Colours.end(), {colour.x, colour.y, colour.z});
    // Positions hold three floats per vertex: after the first call the size is 3, giving index 0.
    return static_cast<uint32_t>(m_Positions.size() / 3 - 1);
}

void LevelMeshBuilder::Triangles(QTE_DocTexture* texture, const std::vector<uint32_t>& indices)
{
    m_Triangles.push_back({texture, indices});
}

void LevelMeshBuilder::Lines(const std::vector<uint32_t>& indices)
{
    m_Lines.push_back({nullptr, indices});
}

QTE_LevelMesh* LevelMeshBuilder::Build(bool wideIndices) const
{
    auto* mesh = new QTE_LevelMesh;
    auto* geometry = new QTE_LevelMeshGeometry;
    geometry->positionBuffer =
        NewBuffer(GL_ARRAY_BUFFER, m_Positions.data(), m_Positions.size() * sizeof(float));
    geometry->texCoordBuffer =
        NewBuffer(GL_ARRAY_BUFFER, m_TexCoords.data(), m_TexCoords.size() * sizeof(float));
    geometry->colorBuffer = NewBuffer(GL_ARRAY_BUFFER, m_Colours.data(), m_Colours.size() * sizeof(float));
    // The spare buffer is 16 bytes with no data given, and its client copy holds no values.
    geometry->spareBuffer = NewBuffer(GL_ARRAY_BUFFER, nullptr, 16);
    geometry->positions = ClientCopy(m_Positions);
    geometry->texCoords = ClientCopy(m_TexCoords);
    geometry->colors = ClientCopy(m_Colours);
    geometry->spare = ClientCopy({});
    // Padding vertices count here, which is how they raise the vertex count.
    geometry->vertexCount = static_cast<int32_t>(m_Positions.size() / 3);
    mesh->m_pGeometry = geometry;

    std::vector<std::vector<uint32_t>> triangles, lines;
    for (const Batch& batch : m_Triangles)
        triangles.push_back(batch.indices);
    for (const Batch& batch : m_Lines)
        lines.push_back(batch.indices);
    std::vector<mesh_draw_cmd_s> commands;
    // Commands return in batch order, so entry i pairs with m_Triangles[i]'s texture; m_Textures
    // gets one entry per batch, repeats included.
    mesh->m_uTriangleIndexBuffer = IndexBuffer(triangles, wideIndices, commands);
    for (size_t i = 0; i < commands.size(); ++i)
    {
        commands[i].texture = m_Triangles[i].texture;
        mesh->m_TriangleBatches.push_back(commands[i]);
        mesh->m_Textures.push_back(m_Triangles[i].texture);
    }
    // Cleared so the line commands start from empty; line batches keep their null texture.
    commands.clear();
    mesh->m_uLineIndexBuffer = IndexBuffer(lines, wideIndices, commands);
    for (const mesh_draw_cmd_s& command : commands)
        mesh->m_LineBatches.push_back(command);
    return mesh;
}
