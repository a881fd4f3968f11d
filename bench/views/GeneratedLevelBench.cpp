// Frames of two generated levels the size of a real map in a document window of 1600 x 900, and what an
// edit costs them: level 0 a grid of world brushes (2,600 brushes, about 17,000 faces, 40 textures,
// 1,000 point entities), level 1 a level of a real map's shape (tests/support/RealShapeLevel.h).
#include "BuildPaths.h"
#include "bench/views/ShownWindow.h"
#include "core/AppFiles.h"
#include "core/DocTexture.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/LevelBatches.h"
#include "document/MapFace.h"
#include "document/ViewAxes.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/PluginLoader.h"
#include "tests/support/CheckerTexture.h"
#include "tests/support/RealShapeLevel.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
// Reports, at its end, the CPU time of every thread of the process a frame: the rasteriser's threads
// as well as the benchmark's own, which the CPU column alone counts.
struct ProcessCpu
{
    benchmark::State& state;
    double start = ProcessCpuMs();
    ~ProcessCpu()
    {
        state.counters["procCpuMs"] = (ProcessCpuMs() - start) / static_cast<double>(state.iterations());
    }
};
constexpr int BRUSHES = 2600;
constexpr int TEXTURES = 40;
constexpr int ENTITIES = 1000;
constexpr int ROW = 52;
constexpr float SPACING = 112.0f;
constexpr int PRISM_SIDES = 8;
constexpr uint32_t DOSTREL_UID = 182017184;

// An upright prism of the given sides around centre, its faces clockwise seen from outside, added to
// the document.
QTE_BrushObject* AddPrism(QTE_Document* document, const Vector& centre, float radius, float height,
                          QTE_DocTexture* texture)
{
    auto* brush = new QTE_BrushObject;
    brush->m_uRenderFlags |= RF_DEFER_HANDLES;
    Vector ring[2][PRISM_SIDES];
    for (int i = 0; i < PRISM_SIDES; ++i)
    {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / PRISM_SIDES;
        for (int level = 0; level < 2; ++level)
            ring[level][i] = centre + Vector(std::round(radius * std::cos(angle)),
                                             std::round(radius * std::sin(angle)), level ? height : 0.0f);
    }
    auto addFace = [&](const Vector* points, int count)
    {
        Vector middle;
        for (int i = 0; i < count; ++i)
            middle = middle + points[i] * (1.0f / static_cast<float>(count));
        const Vector outward = middle - (centre + Vector(0, 0, height / 2));
        const Vector normal = (points[0] - points[1]).Cross(points[2] - points[1]);
        auto* face = new QTE_MapFace(count, texture, brush);
        face->SetVertices(points, normal.Dot(outward) > 0);
        face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
        brush->AddFace(face);
    };
    for (int i = 0; i < PRISM_SIDES; ++i)
    {
        const int next = (i + 1) % PRISM_SIDES;
        const Vector side[4] = {ring[0][i], ring[0][next], ring[1][next], ring[1][i]};
        addFace(side, 4);
    }
    addFace(ring[0], PRISM_SIDES);
    addFace(ring[1], PRISM_SIDES);
    return MapDocumentFixture::AddBrush(document, brush);
}

void Retexture(QTE_MapFace* face, QTE_DocTexture* texture)
{
    face->SetTexture(texture);
}

void MoveBy(QTE_BrushObject* brush, const Vector& delta)
{
    brush->Move(delta);
    QTE_CullTreeNode::RelinkObject(brush->m_pDocument->m_pCullTree, brush);
}

// A document window of 1600 x 900 over one of the benchmark levels, its four views drawn once.
class BenchLevel : public ShownWindow
{
public:
    BenchLevel() : ShownWindow(1600, 900) {}
    virtual ~BenchLevel() { Window().m_pPanels[0]->makeCurrent(); }

    int Faces() const { return m_iFaces; }
    int Brushes() const { return static_cast<int>(m_Brushes.size()); }
    QTE_BrushObject* Brush(int i) { return m_Brushes[static_cast<size_t>(i)]; }
    void ReportLevel(benchmark::State& state)
    {
        state.counters["brushes"] = Brushes();
        state.counters["faces"] = m_iFaces;
        state.counters["batchedFaces"] = static_cast<double>(Document().m_pLevelBatches->BatchedFaces());
    }

protected:
    // A catalogue texture with a checker picture of a shade of its own, registered in the document.
    QTE_DocTexture* AddTexture(const std::string& name)
    {
        const uint32_t shade = 0xFF000000u | static_cast<uint32_t>(m_Textures.size() * 0x050607);
        m_Textures.push_back(std::make_unique<CheckerTexture>(name.c_str(), shade, shade ^ 0x00FFFFFFu));
        Document().m_Textures.push_back(new QTE_DocTexture(&m_Textures.back()->record));
        return Document().m_Textures.back();
    }
    void AddBrush(QTE_BrushObject* brush)
    {
        m_Brushes.push_back(brush);
        m_iFaces += static_cast<int>(brush->m_Faces.count);
    }

private:
    std::vector<std::unique_ptr<CheckerTexture>> m_Textures;
    std::vector<QTE_BrushObject*> m_Brushes;
    int m_iFaces = 0;
};

// Every fifth brush an eight-sided prism, the others boxes of varied size, all world brushes; each brush
// has a texture of its own and another on its top, the point entities stand over the brushes.
class GeneratedLevel : public BenchLevel
{
public:
    GeneratedLevel()
    {
        std::vector<QTE_DocTexture*> registered;
        for (int i = 0; i < TEXTURES; ++i)
            registered.push_back(AddTexture("T" + std::to_string(i)));
        const float half = ROW * SPACING / 2;
        for (int i = 0; i < BRUSHES; ++i)
        {
            const Vector corner(static_cast<float>(i % ROW) * SPACING - half,
                                static_cast<float>(i / ROW) * SPACING - half, static_cast<float>(i % 5) * 16);
            QTE_DocTexture* texture = registered[i % TEXTURES];
            QTE_BrushObject* brush;
            if (i % 5 == 0)
                brush = AddPrism(&Document(), corner + Vector(48, 48, 0), 40, 96, texture);
            else
            {
                brush = MapDocumentFixture::AddBox(&Document(), corner,
                                                   corner + Vector(32 + (i % 3) * 32, 32 + (i % 4) * 16, 64));
                for (QTE_MapFace* face : brush->m_Faces)
                    Retexture(face, texture);
            }
            // The top face: the face whose normal points up.
            for (QTE_MapFace* face : brush->m_Faces)
            {
                if (face->m_Plane.normal.z > 0.5f)
                    Retexture(face, registered[(i + 13) % TEXTURES]);
            }
            AddBrush(brush);
        }
        for (int i = 0; i < ENTITIES; ++i)
        {
            const QTE_BrushObject* under = Brush((i * 13) % BRUSHES);
            MapDocumentFixture::AddEntity(&Document(), i % 4 ? "info_player_start" : "light",
                                          under->BoundsCentre() + Vector(0, 0, 128));
        }
        DrawFourViews();
    }
};

// The level of a real map's shape (tests/support/RealShapeLevel.h) imported from its Valve 220 text by
// the map plug-in of the program folder, as File > Import reads it; its faces then get the checker
// textures the text names.
class RealShapeLevelWindow : public BenchLevel
{
public:
    RealShapeLevelWindow()
    {
        const RealShapeLevel& level = TheRealShapeLevel();
        const std::string folder = QTE_GetAppDirectory();
        std::filesystem::create_directories(folder + "/plugins");
        std::filesystem::create_symlink(QTE_PROGRAM_DIR "/plugins/Dostrel.so",
                                        folder + "/plugins/Dostrel.so");
        const std::string path = folder + "/real-shape.map";
        std::ofstream(path) << RealShapeMapText(level);
        QTE_LoadAllPlugins();
        QTE_Serializer* serializer = QTE_FindSerializerByUID(DOSTREL_UID);
        if (!serializer || !Document().LoadFromFile(path.c_str(), serializer))
            return;

        std::vector<QTE_DocTexture*> named;
        for (const std::string& name : level.textures)
            named.push_back(AddTexture(name));
        // The brushes come in the text's order, each face in the order of its plane.
        std::vector<const RealShapeBrush*> written;
        for (const RealShapeEntity& entity : level.entities)
            for (const RealShapeBrush& brush : entity.brushes)
                written.push_back(&brush);
        for (QTE_BrushObject* brush : MapDocumentFixture::BrushesOf(&Document()))
        {
            const size_t index = static_cast<size_t>(Brushes());
            AddBrush(brush);
            if (index >= written.size() || written[index]->faces.size() != brush->m_Faces.count)
                continue;
            ++m_iRetextured;
            for (uint32_t f = 0; f < brush->m_Faces.count; ++f)
                Retexture(brush->m_Faces[f], named[static_cast<size_t>(written[index]->faces[f].texture)]);
        }
        DrawFourViews();
    }
    ~RealShapeLevelWindow() override { QTE_UnloadAllPlugins(); }

    int Retextured() const { return m_iRetextured; }

private:
    int m_iRetextured = 0;
};

// 0: the generated level of world brushes; 1: the level of a real map's shape.
std::unique_ptr<BenchLevel> MakeLevel(int64_t shape)
{
    if (shape == 0)
        return std::make_unique<GeneratedLevel>();
    return std::make_unique<RealShapeLevelWindow>();
}

// One heartbeat that redraws the four views (3D textured, three 2D wireframe); the 2D views lay down
// the pictures of their unchanged lines.
void BM_FourViewsOfGeneratedLevel(benchmark::State& state)
{
    const std::unique_ptr<BenchLevel> shown = MakeLevel(state.range(0));
    BenchLevel& level = *shown;
    level.Document().m_bDrawLevelPerFace = state.range(1) != 0;
    ProcessCpu cpu{state};
    for (auto _ : state)
        level.DrawFourViews();
    level.ReportLevel(state);
    state.counters["pictureBytes"] =
        static_cast<double>(level.Document().m_pLevelBatches->WireframePictures().MemoryBytes());
}
// perFace 0: in batches; 1: face by face, as before.
BENCHMARK(BM_FourViewsOfGeneratedLevel)
    ->ArgNames({"level", "perFace"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The four views when every 2D view draws all its lines: the frame after a change the whole level
// shows (every view panned or zoomed at once, an edit of many brushes).
void BM_FourViewsDrawingEveryLine(benchmark::State& state)
{
    const std::unique_ptr<BenchLevel> shown = MakeLevel(state.range(0));
    BenchLevel& level = *shown;
    level.Document().m_pLevelBatches->WireframePictures().SetEnabled(false);
    ProcessCpu cpu{state};
    for (auto _ : state)
        level.DrawFourViews();
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsDrawingEveryLine)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The four views while one 2D view pans a pixel a frame, as a designer drags it: that view draws its
// lines, the others lay down their pictures.
void BM_FourViewsWhileA2DViewPans(benchmark::State& state)
{
    const std::unique_ptr<BenchLevel> shown = MakeLevel(state.range(0));
    BenchLevel& level = *shown;
    QTE_Viewport& panned = *level.Window().m_pViewports[static_cast<size_t>(state.range(1))];
    const float step = 1.0f / panned.m_fZoom;
    for (auto _ : state)
    {
        panned.m_fPanX += step;
        level.DrawFourViews();
    }
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsWhileA2DViewPans)
    ->ArgNames({"level", "view"})
    ->ArgsProduct({{0, 1}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// Every 2D view zoomed and panned so the level's brushes fill it, and the 3D camera pulled back over a
// corner of the level looking at its centre.
void ShowWholeLevel(BenchLevel& level)
{
    Vector mins(1e9f, 1e9f, 1e9f);
    Vector maxs(-1e9f, -1e9f, -1e9f);
    for (int i = 0; i < level.Brushes(); ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            mins[k] = std::min(mins[k], level.Brush(i)->m_Bounds.mins[k]);
            maxs[k] = std::max(maxs[k], level.Brush(i)->m_Bounds.maxs[k]);
        }
    }
    const Vector centre = (mins + maxs) * 0.5f;
    for (size_t i = 1; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
    {
        QTE_Viewport& view = *level.Window().m_pViewports[i];
        const QTE_ViewAxes axes = QTE_GetViewAxes(&view);
        const float width = static_cast<float>(view.ClientWidth());
        const float height = static_cast<float>(view.ClientHeight());
        view.m_fZoom = 0.95f * std::min(width / (maxs[axes.horizontal] - mins[axes.horizontal]),
                                        height / (maxs[axes.vertical] - mins[axes.vertical]));
        // A panel pixel (x, y) shows the view point (x / zoom + pan x, pan y - y / zoom).
        view.m_fPanX = centre[axes.horizontal] - width / (2.0f * view.m_fZoom);
        view.m_fPanY = centre[axes.vertical] + height / (2.0f * view.m_fZoom);
    }
    QTE_Camera& camera = level.Window().m_pViewports[0]->m_Camera;
    const Vector corner(mins.x, mins.y, maxs.z);
    camera.SetPosition(corner + (corner - centre) * 0.1f);
    const Vector look = centre - camera.m_vPosition;
    const float degrees = 180.0f / std::numbers::pi_v<float>;
    const float level2D = std::sqrt(look.x * look.x + look.y * look.y);
    // Pitch 90 looks level, yaw 0 along +y and 90 along +x.
    camera.SetAngles(
        Vector(90.0f + std::atan2(look.z, level2D) * degrees, 0.0f, std::atan2(look.x, look.y) * degrees));
}

// The four views with the whole level in each.
void BM_FourViewsOfTheWholeLevel(benchmark::State& state)
{
    const std::unique_ptr<BenchLevel> shown = MakeLevel(state.range(0));
    BenchLevel& level = *shown;
    ShowWholeLevel(level);
    level.DrawFourViews();
    ProcessCpu cpu{state};
    for (auto _ : state)
        level.DrawFourViews();
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsOfTheWholeLevel)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The four views while all three 2D views pan a pixel a frame (every line of each drawn each frame).
void BM_FourViewsWhileEvery2DViewPans(benchmark::State& state)
{
    const std::unique_ptr<BenchLevel> shown = MakeLevel(state.range(0));
    BenchLevel& level = *shown;
    ProcessCpu cpu{state};
    for (auto _ : state)
    {
        for (size_t i = 1; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
        {
            QTE_Viewport& panned = *level.Window().m_pViewports[i];
            panned.m_fPanX += 1.0f / panned.m_fZoom;
        }
        level.DrawFourViews();
    }
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsWhileEvery2DViewPans)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One view's frame alone, from the default cameras or with the whole level in every view: 0 the 3D
// textured view, 1 to 3 the 2D wireframe views.
void RunOneView(benchmark::State& state, bool wholeLevel)
{
    const std::unique_ptr<BenchLevel> shown = MakeLevel(state.range(0));
    BenchLevel& level = *shown;
    if (wholeLevel)
    {
        ShowWholeLevel(level);
        level.DrawFourViews();
    }
    QTE_Viewport& viewport = *level.Window().m_pViewports[static_cast<size_t>(state.range(1))];
    ProcessCpu cpu{state};
    for (auto _ : state)
        viewport.Redraw();
    level.ReportLevel(state);
    // What a view hands the driver each frame, and whether a wireframe view laid down its kept picture.
    if (state.range(1) == 0)
    {
        const QTE_LevelBatches::TexturedCounts& textured = level.Document().m_pLevelBatches->LastTextured();
        state.counters["textures"] = textured.textures;
        state.counters["vertices"] = textured.vertices;
    }
    else
    {
        QTE_LevelBatches& batches = *level.Document().m_pLevelBatches;
        state.counters["lineVertices"] = batches.LastWireframe().lineVertices;
        state.counters["pointVertices"] = batches.LastWireframe().pointVertices;
        state.counters["reused"] = batches.WireframePictures().LastReused();
    }
}
void BM_OneViewOfGeneratedLevel(benchmark::State& state)
{
    RunOneView(state, false);
}
BENCHMARK(BM_OneViewOfGeneratedLevel)
    ->ArgNames({"level", "view"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);
void BM_OneViewOfTheWholeLevel(benchmark::State& state)
{
    RunOneView(state, true);
}
BENCHMARK(BM_OneViewOfTheWholeLevel)
    ->ArgNames({"level", "view"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// A selected brush moved, then the four views: what dragging a brush costs a frame.
void BM_FourViewsAfterMovingOneSelectedBrush(benchmark::State& state)
{
    const std::unique_ptr<BenchLevel> shown = MakeLevel(state.range(0));
    BenchLevel& level = *shown;
    QTE_BrushObject* brush = level.Brush(level.Brushes() / 2 + ROW / 2);
    brush->m_bSelected = true;
    level.Document().m_Selection.push_back(brush);
    float step = 8.0f;
    for (auto _ : state)
    {
        MoveBy(brush, Vector(step, 0, 0));
        step = -step;
        level.DrawFourViews();
    }
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsAfterMovingOneSelectedBrush)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The batches brought up to date after the given number of unselected brushes moved (the update alone,
// no drawing); reports the batches' memory per face.
void BM_BatchUpdateAfterMovingBrushes(benchmark::State& state)
{
    const std::unique_ptr<BenchLevel> shown = MakeLevel(state.range(0));
    BenchLevel& level = *shown;
    QTE_LevelBatches& batches = *level.Document().m_pLevelBatches;
    const int count = std::min(static_cast<int>(state.range(1)), level.Brushes());
    float step = 8.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < count; ++i)
            MoveBy(level.Brush((i * 37) % level.Brushes()), Vector(0, step, 0));
        step = -step;
        state.ResumeTiming();
        batches.Prepare(&level.Document());
    }
    level.ReportLevel(state);
    state.counters["rebuiltBatches"] = batches.LastUpdate().rebuiltBatches;
    state.counters["bytesPerFace"] = static_cast<double>(batches.MemoryBytes()) / level.Faces();
}
BENCHMARK(BM_BatchUpdateAfterMovingBrushes)
    ->ArgNames({"level", "brushes"})
    ->ArgsProduct({{0, 1}, {0, 1, 100, BRUSHES}})
    ->Unit(benchmark::kMillisecond);

// A four-view frame after the given number of unselected brushes moved: the update and the drawing.
void BM_FourViewsAfterMovingBrushes(benchmark::State& state)
{
    const std::unique_ptr<BenchLevel> shown = MakeLevel(state.range(0));
    BenchLevel& level = *shown;
    const int count = std::min(static_cast<int>(state.range(1)), level.Brushes());
    float step = 8.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            MoveBy(level.Brush((i * 37) % level.Brushes()), Vector(0, step, 0));
        step = -step;
        level.DrawFourViews();
    }
    level.ReportLevel(state);
}
BENCHMARK(BM_FourViewsAfterMovingBrushes)
    ->ArgNames({"level", "brushes"})
    ->ArgsProduct({{0, 1}, {1, 100, BRUSHES}})
    ->Unit(benchmark::kMillisecond);
} // namespace
