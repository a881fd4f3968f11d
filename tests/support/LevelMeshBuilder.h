#pragma once

#include "core/common/Vector.h"
#include "core/common/Vector2D.h"

#include <cstdint>
#include <vector>

class QTE_DocTexture;
class QTE_LevelMesh;

// Makes a level mesh as a test wants it, in the current context: vertices with a position, texture
// coordinates and a colour, triangle batches (one per texture) and line batches, with the index
// buffers written 16 or 32 bits wide.
class LevelMeshBuilder
{
public:
    // Vertices that no batch uses, to give the mesh a large vertex count.
    void Padding(int count);
    // Its index.
    uint32_t Vertex(const Vector& position, const Vector2D& texCoord, const Vector& colour);
    void Triangles(QTE_DocTexture* texture, const std::vector<uint32_t>& indices);
    void Lines(const std::vector<uint32_t>& indices);
    // The caller owns the mesh.
    QTE_LevelMesh* Build(bool wideIndices) const;

private:
    struct Batch
    {
        QTE_DocTexture* texture;
        std::vector<uint32_t> indices;
    };

    std::vector<float> m_Positions;
    std::vector<float> m_TexCoords;
    std::vector<float> m_Colours;
    std::vector<Batch> m_Triangles;
    std::vector<Batch> m_Lines;
};
