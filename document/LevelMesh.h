#pragma once

#include "core/common/MiniVector.h"

#include <cstdint>

class QTE_DocTexture;
class QTE_DocumentViewport;

// One batch of a level mesh: a run of indices of one index buffer.
struct mesh_draw_cmd_s
{
    // Bytes from the start of the index buffer.
    uintptr_t indexOffset;
    int32_t indexCount;
    // Bound for a triangle batch; null in a line batch. Not owned.
    QTE_DocTexture* texture;
};

// The vertex streams of a level mesh: buffer objects and client copies, all owned.
struct QTE_LevelMeshGeometry
{
    uint32_t positionBuffer = 0;
    uint32_t texCoordBuffer = 0;
    uint32_t colorBuffer = 0;
    // Not drawn from; deleted with the others.
    uint32_t spareBuffer = 0;
    // malloc'd: 3, 2 and 3 floats a vertex, and the spare stream.
    float* positions = nullptr;
    float* texCoords = nullptr;
    float* colors = nullptr;
    float* spare = nullptr;
    int32_t vertexCount = 0;

    QTE_LevelMeshGeometry() = default;
    ~QTE_LevelMeshGeometry();
    QTE_LevelMeshGeometry(const QTE_LevelMeshGeometry&) = delete;
    QTE_LevelMeshGeometry& operator=(const QTE_LevelMeshGeometry&) = delete;
};

// A document's level geometry in buffer objects, cut into per-texture triangle batches and line
// batches; drawn instead of the cull tree under render method 2. Nothing in the editor makes one.
class QTE_LevelMesh
{
public:
    uint32_t m_uTriangleIndexBuffer = 0;
    uint32_t m_uLineIndexBuffer = 0;
    QTE_LevelMeshGeometry* m_pGeometry = nullptr;
    // The textures the triangle batches use; not owned.
    MiniVector<QTE_DocTexture*> m_Textures;
    MiniVector<mesh_draw_cmd_s> m_LineBatches;
    MiniVector<mesh_draw_cmd_s> m_TriangleBatches;

    QTE_LevelMesh() = default;
    // Deletes the index buffers and the geometry.
    ~QTE_LevelMesh();
    QTE_LevelMesh(const QTE_LevelMesh&) = delete;
    QTE_LevelMesh& operator=(const QTE_LevelMesh&) = delete;

    // White; the wireframe type draws the line batches, every other type the triangle batches with
    // their textures. Vertex colours modulate unless the type is textured.
    void Render(const QTE_DocumentViewport* viewport) const;
};

// Draws indices [offset, offset + count) of the index buffer with the geometry's streams (colours
// only when asked); 32-bit indices when the mesh has more than 65534 vertices, 16-bit otherwise.
// Leaves no buffer bound and the three client arrays disabled.
void DrawBatch(const QTE_LevelMeshGeometry* geometry, bool useColors, uint32_t primitive,
               uintptr_t indexOffset, int32_t indexCount, uint32_t indexBuffer);
