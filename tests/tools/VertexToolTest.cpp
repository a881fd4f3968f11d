// The vertex tool in the document window's views: the id pick of vertices and edge midpoints, Ctrl and
// box selection, grid-step drags in the 2D views, the scale step, Enter and Esc.
#include "tools/VertexTool.h"

#include "core/DevTextures.h"
#include "core/common/BoundedCopy.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "document/SelectionActions.h"
#include "persistence/ClipboardProxy.h"
#include "persistence/MapRecordBuilder.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/MapBrushPlanes.h"
#include "tests/support/StringClipboard.h"
#include "tests/support/ToolKeys.h"
#include "tests/tools/ToolWindow.h"
#include "tools/ToolSelect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// The missing-texture record that pasted faces take while the map has no texture of their name.
struct MissingTextureScope
{
    MissingTextureScope()
    {
        QTE_BoundedCopy(emo.name, sizeof(emo.name), "EMO");
        g_EmoTexture = &emo;
    }
    ~MissingTextureScope() { g_EmoTexture = saved; }
    qte_texture_s emo{};
    qte_texture_s* saved = g_EmoTexture;
};

// The map's brushes in list order.
std::vector<QTE_BrushObject*> BrushesOf(const QTE_Document& document)
{
    std::vector<QTE_BrushObject*> brushes;
    for (QTE_SelectableObject* object : document.m_Objects)
        if (object->Classify() == SO_BRUSH)
            brushes.push_back(static_cast<QTE_BrushObject*>(object));
    return brushes;
}

// The distinct corners of the brush, sorted; corners within 0.01 units are one.
std::vector<Vector> CornerSet(const QTE_BrushObject* brush)
{
    std::vector<Vector> corners;
    for (const QTE_MapFace* face : brush->m_Faces)
        for (int v = 0; v < face->m_iVertexCount; ++v)
        {
            const Vector& p = face->m_pVertices[v];
            if (std::none_of(corners.begin(), corners.end(),
                             [&p](const Vector& q) { return (p - q).Dot(p - q) < 1e-4f; }))
                corners.push_back(Vector(std::round(p.x * 100) / 100, std::round(p.y * 100) / 100,
                                         std::round(p.z * 100) / 100));
        }
    std::sort(corners.begin(), corners.end(),
              [](const Vector& a, const Vector& b)
              { return a.x != b.x ? a.x < b.x : (a.y != b.y ? a.y < b.y : a.z < b.z); });
    return corners;
}

constexpr uint8_t KEY_E = 69;

// The scale window answered with a fixed factor.
struct ScaleWindow : QTE_EditorWindowServices
{
    explicit ScaleWindow(float answer) : factor(answer) { QTE_SetEditorWindowServices(this); }
    ~ScaleWindow() override { QTE_SetEditorWindowServices(nullptr); }
    float RunScaleForm() override
    {
        ++runs;
        return factor;
    }
    float factor;
    int runs = 0;
};

class VertexToolTest : public ToolWindowTest
{
protected:
    VertexToolTest()
    {
        QTE_ClearToolRegistry();
        QTE_RegisterTool(new AnsweringTool<QTE_ToolSelect>(&answer));
        vertexTool = new AnsweringTool<QTE_VertexTool>(&answer);
        QTE_RegisterTool(vertexTool);
        tool = vertexTool;
        cube = AddBrush(Vector(0, 0, 0), Vector(64, 64, 64));
        cube->m_bSelected = true;
        document.m_Selection.push_back(cube);
    }
    ~VertexToolTest() override
    {
        window.m_pActiveTool = nullptr;
        QTE_ShutdownTools();
    }

    void Activate() { window.SetTool(QTE_VertexTool::ID); }
    // A press over the point, the object pick's frame and the id pick's frame.
    void PressAt(int view, const Vector& world)
    {
        MoveTo(view, world);
        Press(0);
        Frame(view);
        Frame(view);
    }
    // A press at one point, the cursor moved to the other with a frame drawn, the release.
    void DragAt(int view, const Vector& from, const Vector& to)
    {
        PressAt(view, from);
        MoveTo(view, to);
        Frame(view);
        Release(0);
    }
    void ClickAt(int view, const Vector& world)
    {
        PressAt(view, world);
        Release(0);
    }
    // The positions of the selected vertex and edge records of the brush.
    static std::vector<Vector> Selected(const QTE_BrushObject* brush)
    {
        std::vector<Vector> selected;
        for (const auto* handles : {&brush->m_VertexHandles, &brush->m_EdgeHandles})
            for (const qte_brush_handle_s& handle : *handles)
                if (handle.m_bSelected)
                    selected.push_back(handle.m_vPosition);
        return selected;
    }
    // The index of the brush's vertex record at the point; -1 when none is there.
    static int VertexAt(const QTE_BrushObject* brush, const Vector& point)
    {
        for (uint32_t i = 0; i < brush->m_VertexHandles.count; ++i)
            if (brush->m_VertexHandles[i].m_vPosition == point)
                return static_cast<int>(i);
        return -1;
    }
    // Every face vertex of the brush, in order.
    static std::vector<Vector> Corners(const QTE_BrushObject* brush)
    {
        std::vector<Vector> corners;
        for (const QTE_MapFace* face : brush->m_Faces)
            corners.insert(corners.end(), face->m_pVertices, face->m_pVertices + face->m_iVertexCount);
        return corners;
    }

    QTE_VertexTool* vertexTool;
    QTE_BrushObject* cube;
};
} // namespace

TEST_F(VertexToolTest, AClickSelectsOneRecordCtrlAddsOneAndClickingOneOfTwoKeepsBoth)
{
    Activate();
    EXPECT_TRUE(cube->ShowsHandles());
    ClickAt(VIEW_XY, Vector(0, 0, 0));
    std::vector<Vector> selected = Selected(cube);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].x, 0.0f);
    EXPECT_EQ(selected[0].y, 0.0f);

    ClickAt(VIEW_XY, Vector(64, 64, 0));
    selected = Selected(cube);
    ASSERT_EQ(selected.size(), 1u) << "without Ctrl a click replaces the selection";
    EXPECT_EQ(selected[0].x, 64.0f);

    Hold(Qt::Key_Control);
    ClickAt(VIEW_XY, Vector(0, 64, 0));
    LetGo(Qt::Key_Control);
    EXPECT_EQ(Selected(cube).size(), 2u);

    ClickAt(VIEW_XY, Vector(64, 64, 0));
    EXPECT_EQ(Selected(cube).size(), 2u) << "a selected record is pressed to drag the group";
}

TEST_F(VertexToolTest, EmptySpaceClearsAndStartsABoxInWhichEnterSelectsTheVerticesAtAnyDepthBoundsIncluded)
{
    Activate();
    ClickAt(VIEW_XY, Vector(64, 64, 0));
    ASSERT_EQ(Selected(cube).size(), 1u);

    PressAt(VIEW_XY, Vector(32, 80, 0));
    EXPECT_TRUE(Selected(cube).empty());
    EXPECT_TRUE(box.IsVisible());
    MoveTo(VIEW_XY, Vector(0, -16, 0));
    Frame(VIEW_XY);
    Release(0);
    ASSERT_TRUE(box.IsVisible());

    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(window.ActiveToolId(), QTE_VertexTool::ID) << "Enter on a box only selects";
    std::vector<Vector> selected = Selected(cube);
    ASSERT_EQ(selected.size(), 4u);
    for (const Vector& vertex : selected)
        EXPECT_EQ(vertex.x, 0.0f) << "the box's edge lies on x = 0";
}

TEST_F(VertexToolTest, DragsMoveByGridStepsOrWithAltUnsnappedAndAVertexWithItsEdgeMovesOnce)
{
    Activate();
    // The click picks the corner drawn on top at that point of the view.
    ClickAt(VIEW_XY, Vector(64, 64, 0));
    int corner = -1;
    for (uint32_t i = 0; i < cube->m_VertexHandles.count; ++i)
    {
        if (cube->m_VertexHandles[i].m_bSelected)
            corner = static_cast<int>(i);
    }
    ASSERT_GE(corner, 0);
    const float depth = cube->m_VertexHandles[corner].m_vPosition.z;
    // An edge that ends at the corner selected too.
    for (qte_brush_handle_s& edge : cube->m_EdgeHandles)
    {
        if (edge.m_iFirstVertex == corner || edge.m_iSecondVertex == corner)
        {
            edge.m_bSelected = true;
            break;
        }
    }
    PressAt(VIEW_XY, Vector(64, 64, 0));
    MoveTo(VIEW_XY, Vector(76, 64, 0));
    Frame(VIEW_XY);
    Release(0);
    EXPECT_EQ(cube->m_VertexHandles[corner].m_vPosition, Vector(80, 64, depth));
    EXPECT_EQ(cube->m_Bounds.maxs.x, 80.0f) << "the faces follow";

    Hold(Qt::Key_Alt);
    PressAt(VIEW_XY, Vector(80, 64, 0));
    MoveTo(VIEW_XY, Vector(85, 64, 0));
    Frame(VIEW_XY);
    Release(0);
    LetGo(Qt::Key_Alt);
    EXPECT_EQ(cube->m_VertexHandles[corner].m_vPosition, Vector(85, 64, depth));
}

TEST_F(VertexToolTest, EnteringAnotherViewWithTheButtonHeldOrDraggingIn3DMovesNothing)
{
    Activate();
    ClickAt(VIEW_XY, Vector(64, 64, 0));
    ASSERT_EQ(Selected(cube).size(), 1u);
    const std::vector<Vector> before = Corners(cube);

    PressAt(VIEW_XY, Vector(64, 64, 0));
    MoveTo(VIEW_XZ, Vector(0, 0, 200));
    Frame(VIEW_XZ);
    Release(0);
    EXPECT_EQ(Corners(cube), before);

    MoveFromCentre(VIEW_3D, 0, 0);
    Press(0);
    Frame(VIEW_3D);
    MoveFromCentre(VIEW_3D, 100, 50);
    Frame(VIEW_3D);
    Frame(VIEW_XY);
    Release(0);
    EXPECT_EQ(Corners(cube), before);
}

TEST_F(VertexToolTest, EScalesTwoOrMoreSelectedVerticesAboutTheirCentroidAndRefusesOne)
{
    ScaleWindow form(2.0f);
    ConsoleLines console;
    Activate();
    // Keys reach the tool through the view under the cursor.
    MoveTo(VIEW_XY, Vector(200, 200, 0));
    const int a = VertexAt(cube, Vector(0, 0, 0));
    const int b = VertexAt(cube, Vector(64, 0, 0));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    cube->m_VertexHandles[a].m_bSelected = true;
    EXPECT_TRUE(Key(KEY_E));
    EXPECT_TRUE(console.Contains("Масштабирование доступно только для вершин, выберите хотябы две"));
    EXPECT_EQ(form.runs, 0);

    cube->m_VertexHandles[b].m_bSelected = true;
    EXPECT_TRUE(Key(KEY_E));
    EXPECT_EQ(form.runs, 1);
    EXPECT_EQ(cube->m_VertexHandles[a].m_vPosition, Vector(-32, 0, 0));
    EXPECT_EQ(cube->m_VertexHandles[b].m_vPosition, Vector(96, 0, 0));
    EXPECT_EQ(VertexAt(cube, Vector(64, 64, 64)) >= 0, true) << "unselected vertices stay";
    EXPECT_EQ(cube->m_Bounds.mins.x, -32.0f);

    form.factor = 1.0f;
    const std::vector<Vector> before = Corners(cube);
    EXPECT_TRUE(Key(KEY_E));
    EXPECT_EQ(Corners(cube), before) << "a cancelled form answers 1";
}

TEST_F(VertexToolTest, EscRestoresEveryCornerAndMidpointAndLeavesAGroupPickedMeanwhileAsItWas)
{
    QTE_BrushObject* a = AddBrush(Vector(128, 0, 0), Vector(192, 64, 64));
    QTE_BrushObject* b = AddBrush(Vector(256, 0, 0), Vector(320, 64, 64));
    QTE_SelectableObject* members[] = {a, b};
    document.GroupObjects(members, 2);
    const std::vector<Vector> cubeBefore = Corners(cube);
    std::vector<Vector> midpoints;
    for (const qte_brush_handle_s& edge : cube->m_EdgeHandles)
        midpoints.push_back(edge.m_vPosition);
    const std::vector<Vector> aBefore = Corners(a);

    Activate();
    ClickAt(VIEW_XY, Vector(64, 64, 0));
    PressAt(VIEW_XY, Vector(64, 64, 0));
    MoveTo(VIEW_XY, Vector(96, 96, 0));
    Frame(VIEW_XY);
    Release(0);
    ASSERT_NE(Corners(cube), cubeBefore);
    // A click on the group member's outline picks the group into the selection.
    ClickAt(VIEW_XY, Vector(128, 32, 0));
    ASSERT_TRUE(a->m_bSelected);

    EXPECT_TRUE(Key(KEY_ESCAPE));
    EXPECT_EQ(window.ActiveToolId(), QTE_ToolSelect::ID);
    EXPECT_EQ(Corners(cube), cubeBefore);
    for (uint32_t i = 0; i < cube->m_EdgeHandles.count; ++i)
        EXPECT_EQ(cube->m_EdgeHandles[i].m_vPosition, midpoints[i]) << i;
    EXPECT_EQ(Corners(a), aBefore);
    EXPECT_FALSE(cube->ShowsHandles());
}

TEST_F(VertexToolTest, AFlippedBrushDragsFromItsNewCorners)
{
    const int axes[2] = {0, 1};
    cube->Mirror(1, Vector(100, 0, 0), axes);
    ASSERT_GE(VertexAt(cube, Vector(200, 64, 64)), 0) << "the handles follow the flip";
    Activate();
    ClickAt(VIEW_XY, Vector(200, 64, 0));
    PressAt(VIEW_XY, Vector(200, 64, 0));
    MoveTo(VIEW_XY, Vector(216, 64, 0));
    Frame(VIEW_XY);
    Release(0);
    EXPECT_EQ(cube->m_Bounds.mins.x, 136.0f);
    EXPECT_EQ(cube->m_Bounds.maxs.x, 216.0f);
}

// An undo or a script that changes the selection while the tool is chosen moves the handles with it: the
// brush it selects shows them (and Esc, which puts back what the tool moved, leaves that brush where it
// stands, though the tool moved it in an earlier use), the brush it unselects shows none, and after the
// tool no brush does.
TEST_F(VertexToolTest, HandlesFollowTheSelectionAnUndoOrAScriptChanges)
{
    QTE_BrushObject* other = AddBrush(Vector(128, 0, 0), Vector(192, 64, 64));
    auto selectAlone = [this](QTE_BrushObject* brush)
    {
        document.ClearSelection();
        brush->m_bSelected = true;
        document.m_Selection.push_back(brush);
    };
    // An earlier use of the tool: the other brush's far side moved out by 16, its faces staying flat.
    selectAlone(other);
    Activate();
    DragAt(VIEW_XY, Vector(184, 80, 0), Vector(200, -16, 0));
    EXPECT_TRUE(Key(KEY_ENTER));
    ASSERT_EQ(Selected(other).size(), 4u);
    DragAt(VIEW_XY, Vector(192, 64, 0), Vector(208, 64, 0));
    EXPECT_TRUE(Key(KEY_ENTER));
    ASSERT_EQ(other->m_Bounds.maxs.x, 208.0f);

    // A selection step from the other brush to the cube, then the tool chosen again.
    auto step = std::make_unique<QTE_SelectAction>();
    step->CaptureBefore(&document);
    selectAlone(cube);
    step->CaptureAfter(&document);
    document.m_pHistory->PushAction(step.release());
    Activate();
    // A handle is a point 10 pixels wide on the corner, drawn over the view's dark background.
    const auto handleAt = [this](const QImage& frame, const Vector& corner)
    {
        const QPoint pixel = Pixel(VIEW_XY, corner) + QPoint(2, -2);
        return qGray(frame.pixel(pixel)) > 160;
    };
    const Vector cubeCorner(0, 0, 0);
    const Vector otherCorner(208, 64, 0);
    QImage frame = Frame(VIEW_XY);
    EXPECT_TRUE(handleAt(frame, cubeCorner));
    EXPECT_FALSE(handleAt(frame, otherCorner));

    document.m_pHistory->Undo();
    ASSERT_TRUE(other->m_bSelected);
    frame = Frame(VIEW_XY);
    EXPECT_FALSE(handleAt(frame, cubeCorner)) << "the unselected cube keeps no handles";
    EXPECT_TRUE(handleAt(frame, otherCorner)) << "the brush the undo selected shows its handles";

    // A script selects the cube alone, then the other brush alone.
    selectAlone(cube);
    frame = Frame(VIEW_XY);
    EXPECT_TRUE(handleAt(frame, cubeCorner));
    EXPECT_FALSE(handleAt(frame, otherCorner));
    selectAlone(other);
    frame = Frame(VIEW_XY);
    EXPECT_FALSE(handleAt(frame, cubeCorner));
    EXPECT_TRUE(handleAt(frame, otherCorner));

    EXPECT_TRUE(Key(KEY_ESCAPE));
    EXPECT_EQ(window.ActiveToolId(), QTE_ToolSelect::ID);
    EXPECT_EQ(other->m_Bounds.maxs.x, 208.0f) << "Esc moved a brush the tool did not move";
    frame = Frame(VIEW_XY);
    EXPECT_FALSE(handleAt(frame, cubeCorner));
    EXPECT_FALSE(handleAt(frame, otherCorner));
}

TEST_F(VertexToolTest, EnterKeepsTheCornersAndReturnsToTheSelectTool)
{
    Activate();
    ClickAt(VIEW_XY, Vector(64, 64, 0));
    PressAt(VIEW_XY, Vector(64, 64, 0));
    MoveTo(VIEW_XY, Vector(80, 64, 0));
    Frame(VIEW_XY);
    Release(0);
    const std::vector<Vector> moved = CornerSet(cube);
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_EQ(window.ActiveToolId(), QTE_ToolSelect::ID);
    EXPECT_EQ(CornerSet(cube), moved);
    EXPECT_TRUE(Selected(cube).empty());
    EXPECT_FALSE(cube->ShowsHandles());
}

// A corner dragged out leaves the face it moved off no longer flat; after Enter the brush is the solid
// its corners span, and what the clipboard and a .map file take of it (its faces' planes) builds that
// same solid again, one the map's compilers accept.
TEST_F(VertexToolTest, AVertexEditedBrushKeepsItsShapeThroughTheClipboardAndTheMapPlanes)
{
    Activate();
    ClickAt(VIEW_XY, Vector(64, 64, 0));
    const std::vector<Vector> before = CornerSet(cube);
    PressAt(VIEW_XY, Vector(64, 64, 0));
    MoveTo(VIEW_XY, Vector(96, 64, 0));
    Frame(VIEW_XY);
    Release(0);
    EXPECT_TRUE(Key(KEY_ENTER));
    const std::vector<Vector> shown = CornerSet(cube);
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown.back().x, 96.0f) << "the moved corner stays where it was put";

    MissingTextureScope missing;
    StringClipboard clipboard;
    QTE_ClipboardProxy proxy(&clipboard);
    proxy.Copy(&document);
    ASSERT_TRUE(proxy.Paste());
    ASSERT_EQ(BrushesOf(document).size(), 2u);
    QTE_BrushObject* pasted = BrushesOf(document)[1];
    EXPECT_EQ(CornerSet(pasted), shown) << "copy and paste";

    proxy.Cut(&document);
    ASSERT_EQ(BrushesOf(document).size(), 1u);
    ASSERT_TRUE(proxy.Paste());
    ASSERT_EQ(BrushesOf(document).size(), 2u);
    EXPECT_EQ(CornerSet(BrushesOf(document)[1]), shown) << "cut and paste";

    // The planes a .map export writes, built back as an import builds them.
    QTE_MapRecordBuilder records;
    records.Build(&document);
    ASSERT_EQ(records.m_Brushes.size(), 2u);
    const ExchangeBrush& written = records.m_Brushes[1];
    QTE_BrushObject imported;
    MapBrushPlanes planes;
    for (int32_t f = written.firstFace; f < written.firstFace + written.faceCount; ++f)
    {
        const ExchangeFace& record = records.m_Faces[f];
        auto* face = new QTE_MapFace(4, pasted->m_Faces[0]->m_pTexture, &imported);
        face->m_uFlags = FACE_PLANE_POINTS_GIVEN | FACE_PLANE_POINTS_READ;
        std::array<PreciseVector, 3> points;
        for (int i = 0; i < 3; ++i)
        {
            points[i] = PreciseVector(record.exactPlanePoints[i][0], record.exactPlanePoints[i][1],
                                      record.exactPlanePoints[i][2]);
            face->m_vPlanePoints[i] = points[i];
        }
        face->CalcPlane();
        imported.AddFace(face);
        planes.planes.push_back(points);
    }
    ASSERT_TRUE(imported.BuildFromPlanes());
    EXPECT_EQ(CornerSet(&imported), shown) << ".map planes";
    std::string why;
    EXPECT_TRUE(MeetsCompilerBrushRule(planes, 1e-6, &why)) << why;
}

// Corners dragged until they span no solid: Enter refuses them, the brush keeps the faces it had, the
// history gets no step for the drag, and the output pane says why.
TEST_F(VertexToolTest, CornersDraggedFlatAreRefusedAndTheBrushStaysAsItWas)
{
    ConsoleLines console;
    const std::vector<Vector> before = Corners(cube);
    Activate();
    DragAt(VIEW_XY, Vector(48, 80, 0), Vector(80, -16, 0));
    ASSERT_TRUE(Key(KEY_ENTER));
    ASSERT_EQ(Selected(cube).size(), 4u);
    // The box's selection is a step of its own.
    const size_t undoBefore = document.m_pHistory->m_UndoList.size();
    DragAt(VIEW_XY, Vector(64, 64, 0), Vector(0, 64, 0));
    ASSERT_EQ(cube->m_Bounds.maxs.x, 0.0f) << "the drag moved the four corners onto x = 0";

    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_EQ(Corners(cube), before);
    EXPECT_EQ(cube->m_Bounds.maxs, Vector(64, 64, 64));
    EXPECT_EQ(document.m_pHistory->m_UndoList.size(), undoBefore);
    EXPECT_TRUE(console.Contains("не имеет объёма"));
}
