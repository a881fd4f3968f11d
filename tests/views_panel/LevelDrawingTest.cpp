// The level drawn in few batched draws must look exactly like the level drawn face by face, in every
// view and render type, and must follow every edit on the very next frame.
#include "tests/views_panel/ViewWindow.h"

#include "engine/GLEntryPoints.h"

#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/HistoryTracker.h"
#include "document/LevelBatches.h"
#include "document/MapFace.h"
#include "persistence/ClipboardProxy.h"
#include "tests/support/CheckerTexture.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/RealShapeLevel.h"
#include "tests/support/StringClipboard.h"

#include <QImage>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The views' 2D contrast colour and background under the default options.
constexpr QRgb CONTRAST = 0xFFFFFFFFu;
constexpr QRgb BACKGROUND = 0xFF000000u;

// The first few differing pixels, "x,y old new" each, for the failure message.
std::string DifferenceText(const QImage& a, const QImage& b)
{
    std::string text;
    int shown = 0;
    for (int y = 0; y < a.height() && shown < 12; ++y)
    {
        for (int x = 0; x < a.width() && shown < 12; ++x)
        {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            char line[64];
            std::snprintf(line, sizeof line, " %d,%d %06x %06x", x, y, a.pixel(x, y) & 0xFFFFFFu,
                          b.pixel(x, y) & 0xFFFFFFu);
            text += line;
            ++shown;
        }
    }
    return text;
}

struct FrameComparison
{
    int differing = 0;
    // Of those, pixels of a vertex point that the batched frame shows as an edge (see below).
    int pointsUnderEdges = 0;
};

// Compares the frames pixel by pixel. In wireframe a face draws its edges, then its vertex points in the
// contrast colour; where an earlier face's point and a later face's edge meet at one depth the first
// drawn stays, so face by face the point shows. The batches draw every edge before every point, so
// there the edge shows: such a pixel shows the contrast colour face by face and an edge's colour
// batched.
FrameComparison Compare(const QImage& perFace, const QImage& batched, QRgb contrast, QRgb background)
{
    FrameComparison result;
    if (perFace.size() != batched.size())
    {
        result.differing = -1;
        return result;
    }
    for (int y = 0; y < perFace.height(); ++y)
    {
        for (int x = 0; x < perFace.width(); ++x)
        {
            const QRgb old = perFace.pixel(x, y);
            const QRgb now = batched.pixel(x, y);
            if (old == now)
                continue;
            ++result.differing;
            result.pointsUnderEdges += old == contrast && now != background;
        }
    }
    return result;
}

int Differences(const QImage& a, const QImage& b)
{
    return Compare(a, b, 0, 0).differing;
}

// A small level in the window's four views: boxes of three textures, one with a second texture on a
// face, a translucent box, a sky box and a point entity, none touching another.
class LevelDrawing : public ViewWindowTest
{
public:
    LevelDrawing() : document(*window.m_pDocument)
    {
        // The panels' context, which the pictures' textures are made in.
        Frame(0);
        Panel(0).makeCurrent();
        // As the program does at start-up: the batches draw from buffer objects.
        qe_gl_load_entry_points();
        bricks = std::make_unique<CheckerTexture>("BRICK", 0xFF2040C0u, 0xFF80A0F0u);
        maps.emo.image = &bricks->image;
        stone = Texture("STONE", 0xFF808080u, 0xFF404040u, 0);
        metal = Texture("METAL", 0xFF20C0C0u, 0xFF106060u, 0);
        glass = Texture("GLASS", 0xFFFFFFFFu, 0xFF00C000u, 0x2);
        sky = Texture("SKY", 0xFFFFC000u, 0xFFC06000u, 0x1);

        brick = MapDocumentFixture::AddBox(&document, Vector(-256, -256, -64), Vector(-128, -128, 64));
        boxB = Painted(MapDocumentFixture::AddBox(&document, Vector(0, -256, -64), Vector(128, -128, 64)),
                       stone);
        Painted(MapDocumentFixture::AddBox(&document, Vector(-256, 0, -64), Vector(-128, 128, 64)), stone);
        boxD = Painted(MapDocumentFixture::AddBox(&document, Vector(0, 0, -64), Vector(128, 128, 64)), metal);
        boxD->m_Faces[5]->SetTexture(stone);
        Painted(MapDocumentFixture::AddBox(&document, Vector(192, -64, -32), Vector(256, 64, 32)), glass);
        Painted(MapDocumentFixture::AddBox(&document, Vector(-64, 192, 96), Vector(64, 256, 160)), sky);
        MapDocumentFixture::AddEntity(&document, "info_player_start", Vector(-320, 256, 0));
    }
    ~LevelDrawing() override { Panel(0).makeCurrent(); }

    // A catalogue texture with a picture, referenced by the document.
    QTE_DocTexture* Texture(const char* name, uint32_t first, uint32_t second, uint32_t flags)
    {
        CheckerTexture& texture =
            *textures.emplace_back(std::make_unique<CheckerTexture>(name, first, second, flags));
        document.m_Textures.push_back(new QTE_DocTexture(&texture.record));
        return document.m_Textures.back();
    }
    static QTE_BrushObject* Painted(QTE_BrushObject* brush, QTE_DocTexture* texture)
    {
        for (QTE_MapFace* face : brush->m_Faces)
            face->SetTexture(texture);
        return brush;
    }
    void Select(QTE_SelectableObject* object)
    {
        object->m_bSelected = true;
        document.m_Selection.push_back(object);
    }
    // Selected while the window has the vertex tool chosen: its handles show.
    void EditVertices(QTE_SelectableObject* object)
    {
        Select(object);
        window.toolId = QTE_DocumentWindowLink::TOOL_VERTEX;
    }

    QImage PerFaceFrame(int index)
    {
        document.m_bDrawLevelPerFace = true;
        QImage image = Frame(index);
        document.m_bDrawLevelPerFace = false;
        return image;
    }
    // The four views (the 3D one in the given render type) drawn batched, each checked against the
    // same view drawn face by face. Where brushes overlap on one plane, which face shows depends on
    // the drawing order, which batching changes: such a level allows a few pixels more.
    std::vector<QImage> ExpectBatchedFramesMatch(int renderType, const std::string& what,
                                                 int overlapPixels = 0)
    {
        View(0).m_iRenderType = renderType;
        std::vector<QImage> frames;
        for (int index = 0; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
        {
            const QImage perFace = PerFaceFrame(index);
            frames.push_back(Frame(index));
            const bool wireframe = index > 0 || renderType == QTE_DocumentViewport::RENDER_WIREFRAME;
            const FrameComparison compared = Compare(perFace, frames.back(), CONTRAST, BACKGROUND);
            const int unexplained = compared.differing - (wireframe ? compared.pointsUnderEdges : 0);
            EXPECT_LE(unexplained, overlapPixels)
                << what << ", view " << index << ":" << DifferenceText(perFace, frames.back());
        }
        return frames;
    }

    MapDocumentFixture maps;
    QTE_Document& document;
    std::unique_ptr<CheckerTexture> bricks;
    std::vector<std::unique_ptr<CheckerTexture>> textures;
    QTE_DocTexture* stone;
    QTE_DocTexture* metal;
    QTE_DocTexture* glass;
    QTE_DocTexture* sky;
    QTE_BrushObject* brick;
    QTE_BrushObject* boxB;
    QTE_BrushObject* boxD;
};

const int RENDER_TYPES[] = {
    QTE_DocumentViewport::RENDER_TEXTURED,       QTE_DocumentViewport::RENDER_FLAT,
    QTE_DocumentViewport::RENDER_LIGHTMAP_SCALE, QTE_DocumentViewport::RENDER_WIREFRAME,
    QTE_DocumentViewport::RENDER_EFFECTS,        QTE_DocumentViewport::RENDER_COLLISION};

struct SceneCase
{
    const char* name;
    std::function<void(LevelDrawing&)> set;
};
} // namespace

TEST_F(LevelDrawing, BatchedFramesEqualPerFaceFramesInEveryRenderTypeAndState)
{
    const SceneCase cases[] = {
        {"plain", [](LevelDrawing&) {}},
        {"selected brush", [](LevelDrawing& t) { t.Select(t.boxB); }},
        {"selected brush without the mask",
         [](LevelDrawing& t)
         {
             t.Select(t.boxB);
             EditorOptions.g_bShowSelectionMask = false;
         }},
        {"selected face", [](LevelDrawing& t) { t.boxD->m_Faces[2]->m_bSelected = true; }},
        {"hidden brush",
         [](LevelDrawing& t)
         {
             t.Select(t.brick);
             t.document.HideObjects(false);
         }},
        {"texture grid on brushes", [](LevelDrawing&) { EditorOptions.GridOptions.m_bShowOnBrushes = true; }},
        {"vertex-edited brush", [](LevelDrawing& t) { t.EditVertices(t.boxB); }},
        {"without vertices and centres",
         [](LevelDrawing&)
         {
             EditorOptions.m_bShowWMVerts = false;
             EditorOptions.m_bShowWMCenters = false;
         }},
    };
    for (const SceneCase& scene : cases)
    {
        scene.set(*this);
        for (int renderType : RENDER_TYPES)
            ExpectBatchedFramesMatch(renderType,
                                     std::string(scene.name) + ", render type " + std::to_string(renderType));
        // Back to the plain level for the next case.
        document.ShowAllObjects();
        document.ClearSelection();
        boxD->m_Faces[2]->m_bSelected = false;
        window.toolId = -1;
        QTE_SetDefaultOptions();
    }
    // The five opaque boxes did go down in batches: 30 faces.
    View(0).m_iRenderType = QTE_DocumentViewport::RENDER_TEXTURED;
    Frame(0);
    EXPECT_EQ(document.m_pLevelBatches->BatchedFaces(), 30u);
}

namespace
{
// The level of a real map's shape built in the document as the importer builds it: each brush from its
// polygons, then each entity over its brushes or at its origin, of its class where the game has it;
// every texture the level names a checker of a shade of its own.
void MoveBy(QTE_BrushObject* brush, const Vector& delta)
{
    brush->BeginTransform();
    brush->Move(delta);
    brush->EndTransform();
    QTE_CullTreeNode::RelinkObject(brush->m_pDocument->m_pCullTree, brush);
}

void AddRealShapeLevel(LevelDrawing& t)
{
    const RealShapeLevel& level = TheRealShapeLevel();
    std::vector<QTE_DocTexture*> named;
    for (size_t i = 0; i < level.textures.size(); ++i)
    {
        const uint32_t shade = 0xFF000000u | static_cast<uint32_t>(i * 0x050607u);
        named.push_back(t.Texture(level.textures[i].c_str(), shade, shade ^ 0x00FFFFFFu, 0));
    }
    for (const RealShapeEntity& record : level.entities)
    {
        if (record.className == "worldspawn")
            continue;
        std::vector<QTE_BrushObject*> brushes;
        for (const RealShapeBrush& shape : record.brushes)
        {
            auto* brush = new QTE_BrushObject;
            brush->m_uRenderFlags |= RF_DEFER_HANDLES;
            for (const RealShapeFace& polygon : shape.faces)
            {
                std::vector<Vector> corners;
                for (const RealShapePoint& corner : polygon.corners)
                    corners.emplace_back(static_cast<float>(corner.x), static_cast<float>(corner.y),
                                         static_cast<float>(corner.z));
                auto* face = new QTE_MapFace(static_cast<int>(corners.size()),
                                             named[static_cast<size_t>(polygon.texture)], brush);
                face->SetVertices(corners.data(), true);
                face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
                brush->AddFace(face);
            }
            brushes.push_back(MapDocumentFixture::AddBrush(&t.document, brush));
        }
        auto* entity = new QTE_Entity;
        QTE_FGDLoader* classes = t.document.m_pFGDLoader;
        QTE_ObjectClassDescriptor* objectClass =
            classes ? classes->FindClass(record.className.c_str()) : nullptr;
        if (!objectClass)
            entity->AppendKey("classname", record.className.c_str(), nullptr);
        for (const auto& [key, value] : record.keys)
            entity->AppendKey(key.c_str(), value.c_str(), nullptr);
        entity->m_Bounds = {3, Vector(-8, -8, -8), Vector(8, 8, 8)};
        for (QTE_BrushObject* brush : brushes)
        {
            entity->AddObject(brush);
            brush->m_pParentGroup = entity;
        }
        if (entity->PointKind() == QTE_Entity::POINT_ENTITY)
            entity->RefreshBounds();
        t.document.AddEntity(entity);
        if (objectClass)
            entity->SetClass(objectClass, QTE_Entity::AddedKeys::EMPTY);
        entity->ReadKeyValues();
    }
}
} // namespace

// Every brush of a real map sits in a brush entity, with turned brushes and many textures, among
// hundreds of point entities: those brushes go into the batches as world brushes do, the entities'
// boxes are drawn together, and all look exactly as they do drawn one by one, from the default cameras
// and with the whole level in the 2D views. Brushes of one entity overlap on shared planes, where
// either face may show.
TEST_F(LevelDrawing, TheBrushEntitiesOfALevelOfARealMapsShapeDrawBatchedAsFaceByFace)
{
    AddRealShapeLevel(*this);
    const int overlapPixels = 100;
    // The render types whose level goes down in batches; the others draw it the same way either way.
    for (int renderType : {QTE_DocumentViewport::RENDER_TEXTURED, QTE_DocumentViewport::RENDER_LIGHTMAP_SCALE,
                           QTE_DocumentViewport::RENDER_WIREFRAME, QTE_DocumentViewport::RENDER_EFFECTS})
        ExpectBatchedFramesMatch(renderType, "real shape, render type " + std::to_string(renderType),
                                 overlapPixels);
    View(0).m_iRenderType = QTE_DocumentViewport::RENDER_TEXTURED;
    Frame(0);
    // The five opaque boxes' 30 faces and every face of the level.
    EXPECT_EQ(document.m_pLevelBatches->BatchedFaces(), 30u + static_cast<size_t>(TheRealShapeLevel().faces));
    // A level this size goes to the rasteriser in several parts a frame; brushes moved after such a
    // frame are written over vertices an earlier part was drawn from.
    EXPECT_GT(document.m_pLevelBatches->LastTextured().vertices, 100000u);
    const std::vector<QTE_BrushObject*> brushes = MapDocumentFixture::BrushesOf(&document);
    for (size_t i = 0; i < brushes.size(); i += 97)
        MoveBy(brushes[i], Vector(0, 0, 24));
    ExpectBatchedFramesMatch(QTE_DocumentViewport::RENDER_TEXTURED, "real shape, brushes moved",
                             overlapPixels);

    for (int index = 1; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
    {
        View(index).m_fZoom = 0.08f;
        View(index).m_fPanX = -static_cast<float>(WIDTH) / 2.0f / View(index).m_fZoom;
        View(index).m_fPanY = static_cast<float>(HEIGHT) / 2.0f / View(index).m_fZoom;
    }
    ExpectBatchedFramesMatch(QTE_DocumentViewport::RENDER_WIREFRAME, "real shape, whole level",
                             overlapPixels);
}

namespace
{
struct EditCase
{
    const char* name;
    std::function<void(LevelDrawing&)> edit;
    // The frames before and after must differ in some view.
    bool changesFrame;
    // Pixels where brushes the edit leaves overlapping on one plane may show either face (hollow walls
    // overlap at the corners).
    int overlapPixels = 0;
};

const EditCase EDITS[] = {
    {"move", [](LevelDrawing& t) { MoveBy(t.boxB, Vector(16, 32, 0)); }, true},
    {"rotate",
     [](LevelDrawing& t)
     {
         t.boxD->BeginTransform();
         t.boxD->Rotate(t.boxD->BoundsCentre(), Vector(0, 0, 30));
         t.boxD->EndTransform();
         QTE_CullTreeNode::RelinkObject(t.document.m_pCullTree, t.boxD);
     },
     true},
    {"clip",
     [](LevelDrawing& t)
     {
         QTE_BrushObject* cutter =
             MapDocumentFixture::AddBox(&t.document, Vector(-192, -512, -512), Vector(512, 512, 512));
         // Its face at x = -192, facing -x: the brick box keeps the part in front of it.
         for (QTE_MapFace* face : cutter->m_Faces)
         {
             if (face->m_Plane.normal.x < -0.5f)
                 t.brick->ClipByFace(face);
         }
         t.document.RemoveObject(cutter);
         QTE_CullTreeNode::RelinkObject(t.document.m_pCullTree, t.brick);
     },
     true},
    {"carve",
     [](LevelDrawing& t)
     {
         QTE_BrushObject* carver =
             MapDocumentFixture::AddBox(&t.document, Vector(64, -300, -100), Vector(96, 300, 100));
         t.Select(carver);
         t.document.CarveSelection();
         t.document.DeleteSelection();
     },
     true},
    {"hollow",
     [](LevelDrawing& t)
     {
         t.Select(t.boxD);
         t.document.MakeHollow(16);
         t.document.ClearSelection();
     },
     true, 16},
    {"undo",
     [](LevelDrawing& t)
     {
         MoveBy(t.boxB, Vector(0, 64, 0));
         t.document.m_pHistory->Undo();
     },
     false},
    {"redo",
     [](LevelDrawing& t)
     {
         MoveBy(t.boxB, Vector(0, 64, 0));
         t.document.m_pHistory->Undo();
         t.document.m_pHistory->Redo();
     },
     true},
    {"paste",
     [](LevelDrawing& t)
     {
         StringClipboard clipboard;
         QTE_ClipboardProxy proxy(&clipboard);
         t.Select(t.boxB);
         proxy.Copy(&t.document);
         t.document.ClearSelection();
         // Clear of the copy, which lands where the box was: overlapping, the two would share the
         // planes of their faces, whose pixels either may take.
         MoveBy(t.boxB, Vector(0, 0, 192));
         ASSERT_TRUE(proxy.Paste());
         t.document.ClearSelection();
     },
     true},
    {"delete",
     [](LevelDrawing& t)
     {
         t.Select(t.boxD);
         t.document.DeleteSelection();
     },
     true},
    {"hide",
     [](LevelDrawing& t)
     {
         t.Select(t.boxB);
         t.document.HideObjects(false);
         t.document.ClearSelection();
     },
     true},
    {"retexture",
     [](LevelDrawing& t)
     {
         t.Select(t.brick);
         t.document.ApplyTextureToSelection(t.metal);
         t.document.ClearSelection();
     },
     true},
    {"select", [](LevelDrawing& t) { t.Select(t.brick); }, true},
    // As many brushes as before, one of them another.
    {"replace",
     [](LevelDrawing& t)
     {
         t.Select(t.boxD);
         t.document.DeleteSelection();
         LevelDrawing::Painted(MapDocumentFixture::AddBox(&t.document, Vector(0, 0, -64), Vector(96, 96, 32)),
                               t.metal);
     },
     true},
};

// Each edit on a level of its own, drawn and batched before it.
class LevelEdit : public LevelDrawing, public testing::WithParamInterface<EditCase>
{
};
} // namespace

TEST_P(LevelEdit, ShowsOnTheNextBatchedFrame)
{
    const EditCase& c = GetParam();
    View(0).m_iRenderType = QTE_DocumentViewport::RENDER_TEXTURED;
    // Drawn three times, so that each 2D view lays down the picture of its lines: the edit must not
    // leave it on screen.
    std::vector<QImage> before;
    for (int index = 0; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
    {
        Frame(index);
        Frame(index);
        before.push_back(Frame(index));
        EXPECT_EQ(document.m_pLevelBatches->WireframePictures().LastReused(), View(index).Is2DView())
            << "view " << index;
    }
    c.edit(*this);
    const std::vector<QImage> after =
        ExpectBatchedFramesMatch(QTE_DocumentViewport::RENDER_TEXTURED, std::string(c.name), c.overlapPixels);
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        changed += Differences(before[i], after[i]);
    EXPECT_EQ(changed > 0, c.changesFrame);
    // Whatever the edit hid comes back, batched as the rest.
    document.ClearSelection();
    document.ShowAllObjects();
    ExpectBatchedFramesMatch(QTE_DocumentViewport::RENDER_TEXTURED, std::string(c.name) + ", all shown",
                             c.overlapPixels);
}

INSTANTIATE_TEST_SUITE_P(Edits, LevelEdit, testing::ValuesIn(EDITS),
                         [](const testing::TestParamInfo<EditCase>& info)
                         { return std::string(info.param.name); });

// A 2D view whose lines have not changed since its last frame lays down their picture, which leaves the
// frame as the lines would: a selected brush crossing the batched ones shows only where it is nearer.
// A new zoom or an edit draws the lines again, and under smoothed grid lines no picture is kept.
TEST_F(LevelDrawing, A2DViewLaysDownThePictureOfItsUnchangedLinesWithTheSamePixels)
{
    QTE_WireframePictures& pictures = document.m_pLevelBatches->WireframePictures();
    QTE_BrushObject* crossing =
        MapDocumentFixture::AddBox(&document, Vector(-300, -200, -100), Vector(40, -160, 100));
    Select(crossing);
    const auto direct = [&](int index)
    {
        pictures.SetEnabled(false);
        QImage image = Frame(index);
        pictures.SetEnabled(true);
        return image;
    };
    const auto expectPictures = [&](const std::string& what)
    {
        for (int index = 1; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
        {
            const QImage expected = direct(index);
            // Drawn, drawn into a picture, then the picture alone.
            for (int frame = 0; frame < 3; ++frame)
            {
                const QImage image = Frame(index);
                EXPECT_EQ(Differences(expected, image), 0)
                    << what << ", view " << index << ", frame " << frame << DifferenceText(expected, image);
                EXPECT_EQ(pictures.LastReused(), frame == 2)
                    << what << ", view " << index << ", frame " << frame;
            }
        }
    };
    expectPictures("a selected brush across the level");
    for (int index = 1; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
        View(index).m_fZoom = 0.5f;
    expectPictures("zoomed out");
    MoveBy(boxB, Vector(0, 0, 32));
    expectPictures("a batched brush moved");

    EditorOptions.GridOptions.m_bSmoothGrid = true;
    for (int index = 1; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
    {
        const QImage expected = direct(index);
        for (int frame = 0; frame < 3; ++frame)
        {
            const QImage image = Frame(index);
            EXPECT_FALSE(pictures.LastReused()) << "smoothed grid, view " << index;
            EXPECT_EQ(Differences(expected, image), 0)
                << "smoothed grid, view " << index << DifferenceText(expected, image);
        }
    }
}

namespace
{
// The polygon offset a frame leaves in its view's context.
struct PolygonOffset
{
    bool fill = false;
    bool line = false;
    bool point = false;
    float factor = 0.0f;
    float units = 0.0f;

    bool operator==(const PolygonOffset&) const = default;
};

PolygonOffset PolygonOffsetOf(TGLPanel& panel)
{
    panel.makeCurrent();
    PolygonOffset state;
    state.fill = glIsEnabled(GL_POLYGON_OFFSET_FILL);
    state.line = glIsEnabled(GL_POLYGON_OFFSET_LINE);
    state.point = glIsEnabled(GL_POLYGON_OFFSET_POINT);
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &state.factor);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &state.units);
    return state;
}
} // namespace

// A frame looks the same whatever the frames before it drew: the selection box's outline and the 3D
// grid, drawn under polygon offset, leave neither the offset nor its switch to the next frame, so the
// level's faces do not come nearer than the lines drawn over them once a box has been shown. With the
// grid on, a selected brush of a brush entity, the lines' pictures on, in every view.
TEST_F(LevelDrawing, FramesDrawnAfterTheSelectionBoxLookAsTheyDidBeforeIt)
{
    auto* entity = new QTE_Entity;
    entity->AppendKey("classname", "func_wall", nullptr);
    QTE_BrushObject* wall =
        MapDocumentFixture::AddBox(&document, Vector(-256, -64, -32), Vector(-160, 64, 32));
    entity->AddObject(wall);
    wall->m_pParentGroup = entity;
    document.AddEntity(entity);
    entity->ReadKeyValues();
    Select(boxB);
    Select(wall);
    // Off, as a new context has it.
    const PolygonOffset untouched;

    // Each view drawn until its lines' picture is laid down.
    const auto settled = [&](int index)
    {
        QImage image;
        for (int frame = 0; frame < 3; ++frame)
            image = Frame(index);
        return image;
    };
    std::vector<QImage> before;
    for (int index = 0; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
        before.push_back(settled(index));

    QTE_BoxGizmo& box = *document.m_pBoxGizmo;
    box.FitToSelection();
    box.Show();
    for (int index = 0; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
    {
        const QImage first = Frame(index);
        const QImage later = settled(index);
        EXPECT_EQ(Differences(first, later), 0)
            << "box shown, view " << index << DifferenceText(first, later);
        EXPECT_EQ(PolygonOffsetOf(Panel(index)), untouched) << "box shown, view " << index;
    }
    box.Hide();
    for (int index = 0; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
    {
        const QImage after = settled(index);
        EXPECT_EQ(Differences(before[index], after), 0)
            << "box hidden again, view " << index << DifferenceText(before[index], after);
        EXPECT_EQ(PolygonOffsetOf(Panel(index)), untouched) << "box hidden again, view " << index;
    }
}

TEST_F(LevelDrawing, WithoutBufferObjectsTheBatchesDrawFromTheirOwnArrays)
{
    const auto genBuffers = glGenBuffers;
    glGenBuffers = nullptr;
    for (int renderType : {QTE_DocumentViewport::RENDER_TEXTURED, QTE_DocumentViewport::RENDER_WIREFRAME})
        ExpectBatchedFramesMatch(renderType,
                                 "without buffer objects, render type " + std::to_string(renderType));
    glGenBuffers = genBuffers;
    EXPECT_EQ(document.m_pLevelBatches->BatchedFaces(), 30u);
}

// A texture's cubes lie one after another in its buffer: where a view sees two of them with one between
// them out of view, the one out of view changes no pixel, and the frame looks as it does face by face.
TEST_F(LevelDrawing, CubesOfOneTextureApartInItsBufferDrawAsFaceByFace)
{
    QTE_DocTexture* tile = Texture("TILE", 0xFFC08040u, 0xFF402010u, 0);
    // In the buffer's order of their cubes, all below x = 0: below y = 0 and above z = 0; above y = 0
    // and below z = 0, far out to the side; above both.
    Painted(MapDocumentFixture::AddBox(&document, Vector(-400, -300, 100), Vector(-336, -236, 164)), tile);
    Painted(MapDocumentFixture::AddBox(&document, Vector(-400, 3000, -3100), Vector(-336, 3064, -3036)),
            tile);
    Painted(MapDocumentFixture::AddBox(&document, Vector(-400, 236, 100), Vector(-336, 300, 164)), tile);
    QTE_Camera& camera = View(0).m_Camera;
    camera.SetPosition(Vector(-1200, 0, 132));
    // Level, along +x.
    camera.SetAngles(Vector(90, 0, 90));
    ExpectBatchedFramesMatch(QTE_DocumentViewport::RENDER_TEXTURED, "cubes apart");
}

TEST_F(LevelDrawing, OnlyTheBatchesOfAChangedBrushAreBuiltAgain)
{
    View(0).m_iRenderType = QTE_DocumentViewport::RENDER_TEXTURED;
    Frame(0);
    Frame(0);
    const QTE_LevelBatches& batches = *document.m_pLevelBatches;
    EXPECT_EQ(batches.LastUpdate().changedBrushes, 0u);
    EXPECT_EQ(batches.LastUpdate().rebuiltBatches, 0u);
    // The stone box: its one texture and its one wireframe colour.
    MoveBy(boxB, Vector(0, 0, 8));
    Frame(0);
    EXPECT_EQ(batches.LastUpdate().changedBrushes, 1u);
    EXPECT_EQ(batches.LastUpdate().rebuiltBatches, 2u);
    // One brush gone and one come, their number the same: both are seen. The new one is made while the
    // old one still lives, so that it cannot take the old one's address.
    Painted(MapDocumentFixture::AddBox(&document, Vector(0, 0, -64), Vector(96, 96, 32)), metal);
    Select(boxD);
    document.DeleteSelection();
    Frame(0);
    EXPECT_EQ(batches.LastUpdate().changedBrushes, 2u);
    Frame(0);
    EXPECT_EQ(batches.LastUpdate().changedBrushes, 0u);
}

// A level of over a thousand brushes is compared in ranges, which other threads may take: a brush
// changed at the start, the end or either side of a range's edge is seen, and so are two at once.
TEST_F(LevelDrawing, ABrushChangedAnywhereInALargeLevelShowsOnTheNextFrame)
{
    std::vector<QTE_BrushObject*> level;
    for (int i = 0; i < 1200; ++i)
    {
        const Vector corner(static_cast<float>(i % 40) * 48 - 960, static_cast<float>(i / 40) * 48 - 720,
                            256);
        level.push_back(MapDocumentFixture::AddBox(&document, corner, corner + Vector(32, 32, 32)));
    }
    View(0).m_iRenderType = QTE_DocumentViewport::RENDER_TEXTURED;
    Frame(0);
    Frame(0);
    const QTE_LevelBatches& batches = *document.m_pLevelBatches;
    ASSERT_EQ(batches.LastUpdate().changedBrushes, 0u);
    const std::vector<std::vector<size_t>> changes = {{0}, {255}, {256}, {511}, {767}, {1199}, {3, 1100}};
    for (const std::vector<size_t>& changed : changes)
    {
        for (size_t index : changed)
            MoveBy(level[index], Vector(0, 0, 8));
        Frame(0);
        EXPECT_EQ(batches.LastUpdate().changedBrushes, changed.size()) << "first brush " << changed[0];
        EXPECT_GE(batches.LastUpdate().rebuiltBatches, 1u) << "first brush " << changed[0];
        Frame(0);
        EXPECT_EQ(batches.LastUpdate().changedBrushes, 0u) << "first brush " << changed[0];
    }
}

namespace
{
QTE_BrushObject* Coloured(QTE_BrushObject* brush, const Vector& colour)
{
    brush->SetColor(colour);
    return brush;
}

// The world axis along a 2D view's depth.
int DepthAxis(const QTE_Viewport& view)
{
    return 3 - view.m_iAxisX - view.m_iAxisY;
}
} // namespace

// Brushes of one colour stacked along each 2D view's depth with a brush of another colour between them,
// and a turned pair whose top edges slope in depth: where their edges and points land on one screen
// segment or spot a 2D view draws them once, by the nearest, so the brush between shows nowhere it did
// not show face by face.
TEST_F(LevelDrawing, BrushesStackedAlongAViewsDepthDrawAsFaceByFace)
{
    const Vector stacked(1.0f, 0.5f, 0.0f);
    const Vector between(0.0f, 0.5f, 1.0f);
    // All in the cube from -8192 to 0, so that each pair of one colour shares its batches.
    const float along[3][2] = {{-900, -836}, {-804, -772}, {-740, -676}};
    for (int axis = 0; axis < 3; ++axis)
    {
        const float across = -900.0f + 250.0f * static_cast<float>(axis);
        for (int i = 0; i < 3; ++i)
        {
            Vector mins(across, across, across);
            Vector maxs(across + 64, across + 64, across + 64);
            mins[axis] = along[i][0];
            maxs[axis] = along[i][1];
            Coloured(Painted(MapDocumentFixture::AddBox(&document, mins, maxs), stone),
                     i == 1 ? between : stacked);
        }
    }
    QTE_BrushObject* turned[2];
    for (QTE_BrushObject*& brush : turned)
    {
        brush = Coloured(
            Painted(MapDocumentFixture::AddBox(&document, Vector(-200, -900, -900), Vector(-136, -836, -836)),
                    stone),
            stacked);
        brush->BeginTransform();
        brush->Rotate(brush->BoundsCentre(), Vector(0, 0, 30));
        brush->EndTransform();
    }
    MoveBy(turned[1], Vector(0, 224, 0));
    QTE_CullTreeNode::RelinkObject(document.m_pCullTree, turned[0]);
    Coloured(
        Painted(MapDocumentFixture::AddBox(&document, Vector(-230, -800, -900), Vector(-106, -772, -836)),
                stone),
        between);

    // The 2D views draw wireframe whatever the 3D view's render type.
    ExpectBatchedFramesMatch(QTE_DocumentViewport::RENDER_TEXTURED, "stacked brushes");
    EditorOptions.m_bShowWMVerts = false;
    EditorOptions.m_bShowWMCenters = false;
    ExpectBatchedFramesMatch(QTE_DocumentViewport::RENDER_TEXTURED,
                             "stacked brushes without vertices and centres");
    QTE_SetDefaultOptions();
}

// A brush of the same colour in the same batch straight behind another along a 2D view's depth adds
// nothing to that view's draws; the other views, the 3D wireframe among them, draw it as before.
TEST_F(LevelDrawing, ABrushHiddenAlongAViewsDepthAddsNothingToThatViewsDraws)
{
    View(0).m_iRenderType = QTE_DocumentViewport::RENDER_WIREFRAME;
    const QTE_LevelBatches& batches = *document.m_pLevelBatches;
    const auto counts = [&](int index)
    {
        Frame(index);
        return std::pair(batches.LastWireframe().lineVertices, batches.LastWireframe().pointVertices);
    };
    // The stone box's cube reaches from 0 to 8192 in x and z, from -8192 to 0 in y.
    const Vector offsets[3] = {Vector(256, 0, 0), Vector(0, -256, 0), Vector(0, 0, 256)};
    for (int axis = 0; axis < 3; ++axis)
    {
        std::vector<std::pair<uint32_t, uint32_t>> before;
        for (int index = 0; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
            before.push_back(counts(index));
        QTE_BrushObject* copy =
            Coloured(Painted(MapDocumentFixture::AddBox(&document, boxB->m_Bounds.mins + offsets[axis],
                                                        boxB->m_Bounds.maxs + offsets[axis]),
                             stone),
                     boxB->m_vColor);
        for (int index = 0; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
        {
            const auto [lines, points] = counts(index);
            const bool behind = View(index).Is2DView() && DepthAxis(View(index)) == axis;
            // A box's 24 edges and 8 corners in 3D; beside it in 2D, its 4 outline segments both ways
            // and its 4 corners.
            const uint32_t addedLines = behind ? 0 : View(index).Is2DView() ? 16 : 48;
            const uint32_t addedPoints = behind ? 0 : View(index).Is2DView() ? 4 : 8;
            EXPECT_EQ(lines, before[index].first + addedLines) << "axis " << axis << ", view " << index;
            EXPECT_EQ(points, before[index].second + addedPoints) << "axis " << axis << ", view " << index;
        }
        document.RemoveObject(copy);
    }
}
