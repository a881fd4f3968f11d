#pragma once

#include "core/common/MiniVector.h"

#include <cstdint>

struct Vector;
struct Vector2D;

// One vertex of the light preview's geometry, in the client array and in the buffer object alike.
struct lsr_glvert_s
{
    float position[3];
    float texCoord[2];
    // The GL name of the face's texture.
    uint32_t texture;
    uint8_t zero[8];
};
static_assert(sizeof(lsr_glvert_s) == 32);

// The triangles of the faces collected for one pass, kept in a client array and streamed into a
// vertex buffer object before each draw.
class QTE_LSRBuffer
{
public:
    static constexpr uint32_t INITIAL_CAPACITY = 16384;

    MiniVector<lsr_glvert_s> m_Vertices;
    uint32_t m_uBufferObject = 0;
    // The client capacity the buffer object was last sized for.
    uint32_t m_uUploadedCapacity = INITIAL_CAPACITY;
    // The vertices the last upload put into the buffer object; 0 when it failed.
    uint32_t m_uUploadedCount = 0;

    // Makes the buffer object (512 KB) in the current context.
    QTE_LSRBuffer();
    ~QTE_LSRBuffer();
    QTE_LSRBuffer(const QTE_LSRBuffer&) = delete;
    QTE_LSRBuffer& operator=(const QTE_LSRBuffer&) = delete;

    // Appends the polygon as a fan of triangles (0, i + 1, i + 2), every vertex with the texture name.
    void AddPolygon(uint32_t texture, const Vector* positions, const Vector2D* texCoords, int count);
    // Copies the collected vertices into the buffer object, which stays bound. False, with one logged
    // line in the buffer's life, when the driver cannot map the buffer object: nothing is uploaded.
    bool Upload();
    // Draws the uploaded triangles; textured, each run of vertices of one texture with that texture
    // bound, otherwise all at once without texturing.
    void Draw(bool textured) const;
    // Count 0 and the client array zeroed; the capacity stays and nothing is left to draw.
    void Clear();

private:
    bool m_bMapFailureLogged = false;
};
