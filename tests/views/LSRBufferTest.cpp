/*
 * Checks QTE_LSRBuffer, which collects polygons as textured triangles in a growing vertex array,
 * uploads them into a GL buffer object and draws them in runs by texture. ShaderTestScope provides
 * the GL context, read back through scope.gl.pixel, and collects log lines in scope.lines. Each
 * test adds polygons with AddPolygon, calls Upload, then Draw or reads the buffer back; Clear
 * empties the array for reuse. Drawing assumes screen-space polygons under identity matrices, as
 * LoadScreenMatrices sets them.
 */
#include "views/LSRBuffer.h"

#include "engine/GLEntryPoints.h"

#include "core/common/Vector.h"
#include "core/common/Vector2D.h"
#include "tests/support/ShaderTestScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A rectangle in the screen's coordinates (x and y from -1 to 1), wound counter-clockwise.
std::vector<Vector> Rectangle(float left, float bottom, float width, float height)
{
    // Counter-clockwise in the screen's coordinates, so each rectangle faces the viewer.
    return {{left, bottom, 0},
            {left + width, bottom, 0},
            {left + width, bottom + height, 0},
            {left, bottom + height, 0}};
}

// Texture coordinates for Rectangle's corners, in the same order.
const Vector2D SQUARE_COORDS[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// With both matrices identity, Rectangle's coordinates are clip coordinates, so -1..1 spans the
// whole 64-pixel test surface.
void LoadScreenMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

TEST(LSRBuffer, PolygonsBecomeTriangleFansCarryingTheirTexture)
{
    ShaderTestScope scope;
    QTE_LSRBuffer buffer;
    struct Case
    {
        int count;
        std::vector<int> corners; // of the polygon, in the order the vertices are appended
    };
    // A polygon of n corners becomes n - 2 triangles fanned from corner 0: five corners give
    // (0,1,2), (0,2,3) and (0,3,4), nine vertices; two corners add nothing.
    const Case cases[] = {
        {2, {}},
        {3, {0, 1, 2}},
        {5, {0, 1, 2, 0, 2, 3, 0, 3, 4}},
    };
    const Vector pentagon[5] = {{0, 0, 1}, {4, 0, 2}, {5, 3, 3}, {2, 5, 4}, {-1, 3, 5}};
    const Vector2D coords[5] = {{0, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1.5f}, {0, 1}};
    for (const Case& c : cases)
    {
        buffer.Clear();
        buffer.AddPolygon(77, pentagon, coords, c.count);
        ASSERT_EQ(buffer.m_Vertices.count, c.corners.size()) << c.count;
        for (size_t i = 0; i < c.corners.size(); ++i)
        {
            const lsr_glvert_s& v = buffer.m_Vertices[static_cast<uint32_t>(i)];
            const int corner = c.corners[i];
            EXPECT_EQ(v.position[0], pentagon[corner].x);
            EXPECT_EQ(v.position[1], pentagon[corner].y);
            EXPECT_EQ(v.position[2], pentagon[corner].z);
            EXPECT_EQ(v.texCoord[0], coords[corner].x);
            EXPECT_EQ(v.texCoord[1], coords[corner].y);
            EXPECT_EQ(v.texture, 77u);
            for (uint8_t byte : v.zero)
                EXPECT_EQ(byte, 0);
        }
    }
}

TEST(LSRBuffer, StartsAt512KilobytesDoublesAndTheUploadResizesTheBufferObject)
{
    ShaderTestScope scope;
    QTE_LSRBuffer buffer;
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer.m_uBufferObject);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // 512 × 1024 bytes over 16384 vertices is 32 bytes per vertex, the size the grown buffer is
    // checked against below.
    EXPECT_EQ(size, 512 * 1024);
    EXPECT_EQ(buffer.m_Vertices.capacity, 16384u);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // 8193 squares of 6 vertices pass 16384 vertices twice.
    const std::vector<Vector> square = Rectangle(0, 0, 1, 1);
    // 8193 squares × 6 vertices = 49158, past 16384 and then 32768, so the capacity doubles twice
    // to 65536.
    for (int i = 0; i < 8193; ++i)
    {
        std::vector<Vector> moved = square;
        for (Vector& v : moved)
            v.z = static_cast<float>(i);
        // Each square's z is its index, so every square's vertices differ in the read-back
        // comparison.
        buffer.AddPolygon(static_cast<uint32_t>(i % 3), moved.data(), SQUARE_COORDS, 4);
    }
    EXPECT_EQ(buffer.m_Vertices.count, 49158u);
    EXPECT_EQ(buffer.m_Vertices.capacity, 65536u);
    // Upload resizes the buffer object to the array's capacity, 65536 × 32 bytes, and leaves it
    // bound.
    ASSERT_TRUE(buffer.Upload());
    EXPECT_EQ(buffer.m_uUploadedCapacity, 65536u);
    EXPECT_EQ(buffer.m_uUploadedCount, 49158u);
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), buffer.m_uBufferObject);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, 65536 * 32);
    std::vector<lsr_glvert_s> uploaded(buffer.m_Vertices.count);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(uploaded.size() * sizeof(lsr_glvert_s)),
                       uploaded.data());
    EXPECT_EQ(memcmp(uploaded.data(), buffer.m_Vertices.data, uploaded.size() * sizeof(lsr_glvert_s)), 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    buffer.Clear();
    EXPECT_EQ(buffer.m_Vertices.count, 0u);
    EXPECT_EQ(buffer.m_Vertices.capacity, 65536u);
    // Vertex 100 belonged to square 16 (100 / 6) and held z 16 before Clear, so a 0 shows that
    // Clear also zeroes the stored vertices.
    EXPECT_EQ(buffer.m_Vertices[100].position[2], 0.0f);
    EXPECT_EQ(buffer.m_uUploadedCount, 0u);
}

TEST(LSRBuffer, TexturedDrawingBindsEachRunsTextureAndUntexturedUsesTheColour)
{
    ShaderTestScope scope;
    const GLuint red = MakeSolidTexture({255, 0, 0, 255});
    const GLuint green = MakeSolidTexture({0, 255, 0, 255});
    struct Case
    {
        bool textured;
        Rgba left, middle, right;
    };
    // The glColor3f value 0.4 × 255 = 102.
    const Rgba grey{102, 102, 102, 255};
    const Case cases[] = {
        {true, {255, 0, 0, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}},
        {false, grey, grey, grey},
    };
    for (const Case& c : cases)
    {
        QTE_LSRBuffer buffer;
        // Three runs: red, green, red again.
        const GLuint textures[3] = {red, green, red};
        for (int i = 0; i < 3; ++i)
        {
            const std::vector<Vector> square =
                Rectangle(-1.0f + static_cast<float>(i) * 2.0f / 3.0f, -1, 2.0f / 3.0f, 2);
            buffer.AddPolygon(textures[i], square.data(), SQUARE_COORDS, 4);
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        LoadScreenMatrices();
        glEnable(GL_TEXTURE_2D);
        glColor3f(0.4f, 0.4f, 0.4f);
        // GL_REPLACE shows each texture's colour exactly instead of modulating it by the grey;
        // GL_MODULATE is restored right after Draw.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        ASSERT_TRUE(buffer.Upload());
        buffer.Draw(c.textured);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        EXPECT_EQ(scope.gl.pixel(10, 32), c.left) << c.textured;
        EXPECT_EQ(scope.gl.pixel(32, 32), c.middle) << c.textured;
        EXPECT_EQ(scope.gl.pixel(54, 32), c.right) << c.textured;

        GLint arrayBuffer = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        // Draw leaves no array buffer bound and the client arrays off, while GL_TEXTURE_2D stays
        // as it was set.
        EXPECT_EQ(arrayBuffer, 0);
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
    const GLuint textures[2] = {red, green};
    glDeleteTextures(2, textures);
}

TEST(LSRBuffer, AnEmptyOrUnmappableBufferDrawsNothing)
{
    ShaderTestScope scope;
    const std::vector<Vector> square = Rectangle(-1, -1, 2, 2);
    struct Case
    {
        const char* what;
        bool addSquare;
        bool mapFails;
    };
    const Case cases[] = {{"empty", false, false}, {"unmappable", true, true}};
    for (const Case& c : cases)
    {
        QTE_LSRBuffer buffer;
        if (c.addSquare)
            buffer.AddPolygon(0, square.data(), SQUARE_COORDS, 4);
        // glMapBuffer is a replaceable entry point, so it is swapped for a failing one during
        // Upload and put back right after, before any check can end the test.
        const auto mapBuffer = glMapBuffer;
        if (c.mapFails)
            glMapBuffer = [](GLenum, GLenum) -> void* { return nullptr; };
        scope.lines.clear();
        // The second Upload runs only if the first succeeded; a failed map logs one line and makes
        // Upload return false, while an empty buffer uploads twice without logging.
        const bool uploaded = buffer.Upload() && buffer.Upload();
        glMapBuffer = mapBuffer;
        EXPECT_EQ(uploaded, !c.mapFails) << c.what;
        EXPECT_EQ(scope.lines.size(), c.mapFails ? 1u : 0u) << c.what;

        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        LoadScreenMatrices();
        glColor3f(1, 1, 1);
        buffer.Draw(false);
        // A black centre pixel means nothing was drawn.
        EXPECT_EQ(scope.gl.pixel(32, 32), (Rgba{0, 0, 0, 255})) << c.what;
    }
}
