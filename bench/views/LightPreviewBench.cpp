// The light preview's costs: collecting and uploading a large map's faces, and a whole lighted frame.
#include "engine/GLEntryPoints.h"

#include "core/common/Vector.h"
#include "core/common/Vector2D.h"
#include "document/Document.h"
#include "engine/ShaderFactory.h"
#include "tests/support/ContextViewportFrame.h"
#include "tests/support/LitRoom.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ShaderTestScope.h"
#include "views/FBOBuffers.h"
#include "views/LSRBuffer.h"
#include "views/LightPreview.h"
#include "views/Viewport.h"
#include "views/ViewportViewServices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Brushes stand on a 100 x 100 grid, 40 units apart, so neighbouring 32-unit boxes keep 8 units
// between them.
constexpr int BRUSHES = 10000;

// The six quads of a 32-unit box at the corner.
std::vector<Vector> BoxFaces(const Vector& corner)
{
    std::vector<Vector> quads;
    const Vector size(32, 32, 32);
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const int around[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& a : around)
            {
                Vector p = corner;
                // Side 0 puts the face on the corner's plane, side 1 one size further: axis 0,
                // side 1 from the origin gives (32,0,0), (32,32,0), (32,32,32), (32,0,32).
                p[axis] += side * size[axis];
                p[u] += a[0] * size[u];
                p[v] += a[1] * size[v];
                quads.push_back(p);
            }
        }
    return quads;
}

// 10,000 six-face brushes, 120,000 triangles, handed over face by face as brushes do, then uploaded.
void BM_CollectAndUpload10000SixFaceBrushes(benchmark::State& state)
{
    ShaderTestScope scope;
    std::vector<Vector> faces;
    for (int i = 0; i < BRUSHES; ++i)
    {
        const std::vector<Vector> box =
            BoxFaces(Vector(static_cast<float>(i % 100) * 40, static_cast<float>(i / 100) * 40, 0));
        faces.insert(faces.end(), box.begin(), box.end());
    }
    const Vector2D coords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    QTE_LSRBuffer buffer;
    for (auto _ : state)
    {
        for (size_t face = 0; face < faces.size(); face += 4)
            buffer.AddPolygon(static_cast<uint32_t>(face / 24 % 8), &faces[face], coords, 4);
        buffer.Upload();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // glFinish waits until the upload completes, which keeps its cost inside the timed
        // iteration.
        glFinish();
        state.PauseTiming();
        // Emptied untimed, so each iteration collects the whole map afresh.
        buffer.Clear();
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(faces.size() / 4 * 2);
}
BENCHMARK(BM_CollectAndUpload10000SixFaceBrushes)->Unit(benchmark::kMillisecond);

// The lit room of the tests with four lights, shadow maps of 512, drawn into a 512 x 512 view.
void BM_LightedFrameWithFourLightsAt512(benchmark::State& state)
{
    MapDocumentFixture fixture;
    std::unique_ptr<QTE_Document> document = fixture.NewDocument();
    ShaderTestScope scope(true, 512, 512);
    InitShaders();
    QTE_LSR_Init();
    {
        // The block ends the services, room and viewport before QTE_LSR_Shutdown runs.
        QTE_ViewportViewServices services;
        // Set before the room and viewport use them, and cleared below before the services object
        // is destroyed.
        QTE_SetViewServices(&services);
        LitRoom room(fixture, document.get());
        // Three lights 96 units from the centre on x or y, 48 units up.
        LitRoom::AddLight(document.get(), Vector(-96, 0, 48), "255 0 0 200");
        LitRoom::AddLight(document.get(), Vector(0, 96, 48), "0 255 0 200");
        LitRoom::AddLight(document.get(), Vector(0, -96, 48), "0 0 255 200");
        QTE_Viewport viewport;
        viewport.m_pGLContext = scope.gl.descriptor();
        viewport.m_iRenderType = QTE_DocumentViewport::RENDER_LIGHTED;
        viewport.m_Camera.SetPosition(Vector(0, 0, 240));
        viewport.m_Camera.SetAngles(Vector(0, 0, 0));
        for (auto _ : state)
        {
            DrawViewportFrame(document.get(), viewport);
            glFinish();
        }
        // Read after the loop from the pool's first set; the sum counts both cube maps, six faces
        // of four-byte texels, so a size of 512 gives 12,582,912 bytes, 12 MB.
        const QTE_FBOBuffers* set = QTE_LSR_GetState().pool[0];
        // Four bytes a texel in both cubes: RGBA8 colour and 32-bit depth.
        const double bytes = 2.0 * 6 * 4 * set->m_iSize * set->m_iSize;
        state.counters["set_MB"] = bytes / (1024.0 * 1024.0);
        // The viewport's FBOs are deleted before QTE_LSR_Shutdown, while the GL state is still
        // live.
        viewport.DeleteFBOs();
        QTE_SetViewServices(nullptr);
    }
    QTE_LSR_Shutdown();
}
BENCHMARK(BM_LightedFrameWithFourLightsAt512)->Unit(benchmark::kMillisecond);
} // namespace
