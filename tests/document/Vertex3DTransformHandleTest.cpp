// The vertex tool's transform handle: its bar mesh, where its arms reach, how it draws and what GL state
// it leaves for the rest of the frame.
#include "engine/GLEntryPoints.h"

#include "document/Vertex3DTransformHandle.h"

#include "core/Frustum.h"
#include "core/Matrix4.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/MapFace.h"
#include "tests/document/BrushFixture.h"
#include "tests/document/FaceFixture.h"
#include "tests/document/FlatView.h"
#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// World x 40..90 and y -25..25 at two pixels per unit, looking down z.
constexpr int HANDLE_VIEW_SIZE = 100;
// These are the left and bottom world edges of the view. With 50 world units over 100 pixels, each
// unit is two pixels.
constexpr float LEFT = 40.0f;
constexpr float BOTTOM = -25.0f;

// A 3D viewport drawing textured, seen from (64, 0, 500), straight above the handle at (64, 0,
// 32).
struct CameraViewport : QTE_DocumentViewport
{
    QTE_Frustum& ViewFrustum() override { return frustum; }
    int RenderType() const override { return RENDER_TEXTURED; }
    Vector CameraPosition() const override { return Vector(64, 0, 500); }
    QTE_Frustum frustum;
};

// Applies a column-major matrix, with elements 12 to 14 as the translation.
Vector Transform(const Matrix4& m, const Vector& v)
{
    return Vector(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                  m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]);
}

// True when every axis differs by less than the tolerance.
bool Near(const Vector& a, const Vector& b, float tolerance)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

// A handle of the document's pool placed at (64, 0, 32) and shown, drawn in a 3D viewport seen from
// above with the views' culling.
class TransformHandle : public testing::Test
{
protected:
    TransformHandle()
    {
        // Sets an orthographic projection over x 40..90 and y -25..25, looking down z, with a
        // depth range of -200..200 that holds the handle at z = 32.
        glViewport(0, 0, HANDLE_VIEW_SIZE, HANDLE_VIEW_SIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(LEFT, LEFT + HANDLE_VIEW_SIZE / 2, BOTTOM, BOTTOM + HANDLE_VIEW_SIZE / 2, -200, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Front faces are culled, so the handle must draw correctly under that state.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_FRONT);
        document.m_pCurrentViewport = &viewport;
        // Takes the handle from the document's pool and marks it visible for the draw calls in the
        // tests.
        handle = document.AllocVTHandle(Vector(64, 0, 32));
        handle->m_bVisible = true;
    }

    // The pixel over the world point (x, y).
    Rgba At(float x, float y) const
    {
        // World x = 64 maps to pixel (64 - 40) × 2 = 48, and world y = 0 maps to (0 + 25) × 2 =
        // 50.
        return gl.pixel(static_cast<int>((x - LEFT) * 2), static_cast<int>((y - BOTTOM) * 2));
    }

    // Declared first, so the GL context exists before the constructor body issues GL calls,
    // because members are built in declaration order.
    GLTestContext gl{HANDLE_VIEW_SIZE, HANDLE_VIEW_SIZE};
    ActiveDocumentScope scope{1};
    QTE_Document& document = *scope.document;
    CameraViewport viewport;
    QTE_SelectableObject* handle = nullptr;
};
} // namespace

TEST(HandleBarMesh, IsAClosedBarAlongYWithOutwardUnitNormalsWoundCounterClockwise)
{
    const QTE_HandleBarMesh& mesh = QTE_GetHandleBarMesh();
    Vector mins(1e9f, 1e9f, 1e9f), maxs(-1e9f, -1e9f, -1e9f);
    for (int i = 0; i < QTE_HandleBarMesh::VERTEX_COUNT; i += 3)
    {
        const Vector& a = mesh.vertices[i];
        const Vector& b = mesh.vertices[i + 1];
        const Vector& c = mesh.vertices[i + 2];
        // This is the normal given by the triangle's edges. Each vertex normal must equal it, have
        // unit length and point away from the origin.
        Vector wound = (b - a).Cross(c - a);
        wound = wound / std::sqrt(wound.Dot(wound));
        const Vector middle = (a + b + c) / 3.0f;
        for (int k = 0; k < 3; ++k)
        {
            const Vector& normal = mesh.normals[i + k];
            EXPECT_NEAR(normal.Dot(normal), 1.0f, 1e-5f) << "triangle " << i / 3;
            EXPECT_TRUE(Near(normal, wound, 1e-5f)) << "triangle " << i / 3 << " is wound against its normal";
            // The bar is convex around the origin: an outward normal points away from it.
            EXPECT_GT(normal.Dot(middle), 0.0f) << "triangle " << i / 3;
            mins = Vector(std::min(mins.x, mesh.vertices[i + k].x), std::min(mins.y, mesh.vertices[i + k].y),
                          std::min(mins.z, mesh.vertices[i + k].z));
            maxs = Vector(std::max(maxs.x, mesh.vertices[i + k].x), std::max(maxs.y, mesh.vertices[i + k].y),
                          std::max(maxs.z, mesh.vertices[i + k].z));
        }
    }
    // The bar spans 50 units along y and 10 units across x and z.
    EXPECT_EQ(mins, Vector(-5, -25, -5));
    EXPECT_EQ(maxs, Vector(5, 25, 5));

    // The widening ends lean their sides toward their own end.
    const struct
    {
        Vector point;
        Vector normal;
    } sides[] = {
        {Vector(4, -20, 0), Vector(0.9895f, 0.1443f, 0)},
        {Vector(-4, -20, 0), Vector(-0.9895f, 0.1443f, 0)},
        {Vector(0, -20, 4), Vector(0, 0.1443f, 0.9895f)},
        {Vector(4, 20, 0), Vector(0.9895f, -0.1443f, 0)},
        {Vector(0, 20, -4), Vector(0, -0.1443f, -0.9895f)},
        {Vector(2.8125f, 0, 0), Vector(1, 0, 0)},
        {Vector(0, 25, 0), Vector(0, 1, 0)},
        {Vector(0, -25, 0), Vector(0, -1, 0)},
    };
    for (const auto& side : sides)
    {
        bool found = false;
        // Any vertex normal that matches within 1e-4 counts as found.
        for (int i = 0; i < QTE_HandleBarMesh::VERTEX_COUNT && !found; ++i)
            found = Near(mesh.normals[i], side.normal, 1e-4f);
        EXPECT_TRUE(found) << side.normal.x << " " << side.normal.y << " " << side.normal.z;
    }
}

TEST_F(TransformHandle, TheXArmReachesTwelveAndAHalfUnitsEachSide)
{
    // The placement of the red arm: onto the centre, a quarter turn about z, half size.
    const Matrix4 arm = QTE_TranslationMatrix4(Vector(64, 0, 32)) * QTE_RotationMatrix4(90, Vector(0, 0, 1));
    float lowest = 1e9f, highest = -1e9f;
    const QTE_HandleBarMesh& mesh = QTE_GetHandleBarMesh();
    for (const Vector& v : mesh.vertices)
    {
        // At half size the bar's y range of ±25 becomes ±12.5. The quarter turn about z lays it
        // along x, so it spans 64 - 12.5 = 51.5 to 64 + 12.5 = 76.5.
        const float x = Transform(arm, v * 0.5f).x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(lowest, 51.5f, 1e-4f);
    EXPECT_NEAR(highest, 76.5f, 1e-4f);

    handle->DrawTextured();
    // A quarter unit, or half a pixel, inside each end is lit red; a quarter unit outside is
    // black.
    for (float x : {51.75f, 76.25f})
    {
        const Rgba lit = At(x, 0);
        EXPECT_GT(lit.r, 40) << x;
        EXPECT_EQ(lit.g, 0) << x;
        EXPECT_EQ(lit.b, 0) << x;
    }
    EXPECT_EQ(At(51.25f, 0), BLACK);
    EXPECT_EQ(At(76.75f, 0), BLACK);
    // Green along y, blue toward the camera over the centre.
    const Rgba green = At(64, 11);
    EXPECT_TRUE(green.g > 40 && green.r == 0 && green.b == 0) << int(green.r) << " " << int(green.g);
    const Rgba blue = At(64, 0);
    EXPECT_TRUE(blue.b > 40 && blue.r == 0 && blue.g == 0) << int(blue.r) << " " << int(blue.b);
}

TEST_F(TransformHandle, LeavesLightingOffAndFrontFacesCulledSoABrushAfterItKeepsItsOutside)
{
    handle->DrawTextured();
    // After the draw, lighting is off and culling still removes front faces, which is the state
    // the next draw in the frame finds.
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLint culled = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &culled);
    EXPECT_EQ(culled, GL_FRONT);

    // Only the brush's top face, seen from outside, drawn in white over x 80..88.
    SizedTexture texture{"wall", 64, 64};
    std::unique_ptr<QTE_BrushObject> brush = BoxBrush(&texture.texture, Vector(80, -4, 0), Vector(88, 4, 8));
    glColor3f(1, 1, 1);
    for (QTE_MapFace* face : brush->m_Faces)
    {
        // Only the face whose normal points up is drawn: the top at z = 8, over x 80..88.
        if (face->m_Plane.normal.z > 0.5f)
            face->DrawShape();
    }
    // The top face, drawn under the state the handle left behind, must cover this pixel in white.
    EXPECT_EQ(At(84, 0), (Rgba{255, 255, 255, 255}));
}

TEST_F(TransformHandle, ItsShapeTakesTheCurrentColourUnlit)
{
    glColor3ub(10, 20, 30);
    handle->DrawShape();
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    for (float x : {52.0f, 64.0f, 76.0f})
        EXPECT_EQ(At(x, 0), (Rgba{10, 20, 30, 255})) << x;
    EXPECT_EQ(At(64, 12), (Rgba{10, 20, 30, 255})) << "the y arm";

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // DrawPart(0) draws the x arm alone and DrawPart(1) the y arm alone, with the buffer cleared
    // between them.
    handle->DrawPart(0);
    EXPECT_EQ(At(52, 0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(At(64, 12), BLACK) << "part 0 is the x arm alone";
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    handle->DrawPart(1);
    EXPECT_EQ(At(52, 0), BLACK);
    EXPECT_EQ(At(64, 12), (Rgba{10, 20, 30, 255})) << "part 1 is the y arm";
}

TEST_F(TransformHandle, DrawsNothingInA2DView)
{
    FlatView flat;
    // With FlatView as the view services the view is two-dimensional. The services are reset to
    // null before the checks so that they do not carry over to later tests.
    QTE_SetViewServices(&flat);
    handle->DrawTextured();
    QTE_SetViewServices(nullptr);
    for (float x : {52.0f, 64.0f, 76.0f})
        EXPECT_EQ(At(x, 0), BLACK) << x;
}
