// Hollowing, carving, deleting and mirroring the selection.
#include "tests/document/BrushFixture.h"
#include "tests/document/EntityFixture.h"

#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Entity.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "document/ObjectGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Multiplies the three extents, each clamped at zero, so an inverted box from OverlapVolume counts
// as empty; mins (0,0,0) and maxs (64,16,-8) give 64*16*0 = 0.
double BoxVolume(const Vector& mins, const Vector& maxs)
{
    double volume = 1.0;
    for (int axis = 0; axis < 3; ++axis)
        volume *= std::max(0.0f, maxs[axis] - mins[axis]);
    return volume;
}

// Intersection per axis is the larger min and the smaller max; boxes that only touch, such as x
// 0..64 and 64..128, get an extent of 0 and so a volume of 0.
double OverlapVolume(const BBox& a, const BBox& b)
{
    Vector mins;
    Vector maxs;
    for (int axis = 0; axis < 3; ++axis)
    {
        mins[axis] = std::max(a.mins[axis], b.mins[axis]);
        maxs[axis] = std::min(a.maxs[axis], b.maxs[axis]);
    }
    return BoxVolume(mins, maxs);
}

// Sums BrushVolume over the list, so hollow and carve results can be compared with a volume worked
// out from boxes.
double TotalVolume(const std::vector<QTE_BrushObject*>& brushes)
{
    double total = 0.0;
    for (const QTE_BrushObject* brush : brushes)
        total += BrushVolume(*brush);
    return total;
}

// Pieces of axis-aligned cuts are boxes: no two may share a volume.
void ExpectNoOverlap(const std::vector<QTE_BrushObject*>& brushes)
{
    // Compares bounds, not polygons; each unordered pair is checked once because j starts past i,
    // so n brushes give n*(n-1)/2 checks, and a failure names both indices.
    for (size_t i = 0; i < brushes.size(); ++i)
    {
        for (size_t j = i + 1; j < brushes.size(); ++j)
            EXPECT_EQ(OverlapVolume(brushes[i]->m_Bounds, brushes[j]->m_Bounds), 0.0) << i << " and " << j;
    }
}

// Four viewports with modes of the test's choice and a cursor position on their panels.
struct FourViewWindow : ViewportWindow
{
    // Returned by Viewport; each test sets the modes it needs on these.
    ModeViewport views[4];
    // One cursor position, reported the same for every viewport.
    float cursorX = 0.0f;
    float cursorY = 0.0f;

    // const_cast lets the const override hand out a non-const viewport; index is not checked, so
    // callers must stay within 0..3.
    QTE_DocumentViewport* Viewport(int index) const override
    {
        return const_cast<ModeViewport*>(&views[index]);
    }
    // Ignores which viewport is asked about and always reports success with the stored position.
    bool CursorClientPosition(const QTE_DocumentViewport*, float& x, float& y) const override
    {
        x = cursorX;
        y = cursorY;
        return true;
    }
};

class SelectionEditingTest : public ::testing::Test, public EntityDocumentFixture
{
protected:
    // The document reads its viewports and cursor through fourWindow, a fixture member that lives
    // as long as the test body.
    void SetUp() override { document->m_pWindow = &fourWindow; }

    // The brushes of the document in list order.
    std::vector<QTE_BrushObject*> Brushes() const
    {
        // A fresh list on each call, keeping only objects whose Classify() is SO_BRUSH; it goes
        // stale as soon as the document adds or removes objects.
        std::vector<QTE_BrushObject*> brushes;
        for (QTE_SelectableObject* object : document->m_Objects)
        {
            if (object->Classify() == SO_BRUSH)
                brushes.push_back(static_cast<QTE_BrushObject*>(object));
        }
        return brushes;
    }
    // Compares addresses only and never dereferences the object, so a pointer to a removed brush
    // can be passed.
    bool InDocument(const QTE_SelectableObject* object) const
    {
        return std::find(document->m_Objects.begin(), document->m_Objects.end(), object) !=
               document->m_Objects.end();
    }
    // Takes the last entry of m_Groups as the group just made, so it relies on GroupObjects
    // appending the new group.
    QTE_ObjectGroup* GroupOf(std::initializer_list<QTE_SelectableObject*> members)
    {
        std::vector<QTE_SelectableObject*> list(members);
        document->GroupObjects(list.data(), static_cast<uint32_t>(list.size()));
        return document->m_Groups[document->m_Groups.count - 1];
    }
    // Dereferences m_pHistory with no null check.
    QTE_HistoryTracker& History() { return *document->m_pHistory; }

    FourViewWindow fourWindow;
};
} // namespace

TEST_F(SelectionEditingTest, HollowCubeBecomesGroupedWallsAroundItsInsideOrOutside)
{
    // Each case gives the box the walls fill and the inside they must leave empty.
    struct Case
    {
        int thickness;
        Vector wallMins, wallMaxs;
        Vector insideMins, insideMaxs;
    };
    // Thickness 8 builds walls inward: outer 0..64, inside 8..56. Thickness -8 builds them
    // outward: outer -8..72, and the inside is the cube itself.
    const Case cases[] = {
        {8, Vector(0, 0, 0), Vector(64, 64, 64), Vector(8, 8, 8), Vector(56, 56, 56)},
        {-8, Vector(-8, -8, -8), Vector(72, 72, 72), Vector(0, 0, 0), Vector(64, 64, 64)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.thickness);
        // Clears the brushes left by the previous case, so Brushes() returns only this case's
        // walls.
        for (QTE_BrushObject* brush : Brushes())
            document->RemoveObject(brush);
        QTE_BrushObject* cube = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
        Select(cube);

        document->MakeHollow(c.thickness);

        EXPECT_FALSE(InDocument(cube));
        std::vector<QTE_BrushObject*> walls = Brushes();
        ASSERT_FALSE(walls.empty());
        const BBox outer{3, c.wallMins, c.wallMaxs};
        const BBox inside{3, c.insideMins, c.insideMaxs};
        // All walls must share the first wall's group, and that group must hold exactly the walls
        // and nothing else.
        QTE_ObjectGroup* group = walls[0]->m_pParentGroup;
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_Objects.count, walls.size());
        for (QTE_BrushObject* wall : walls)
        {
            EXPECT_EQ(wall->m_pParentGroup, group);
            // A wall's overlap with the outer box equals its own volume only when it lies wholly
            // inside; 0.01 allows for float error.
            EXPECT_NEAR(OverlapVolume(wall->m_Bounds, outer), BrushVolume(*wall), 0.01)
                << "a box within the walls";
            EXPECT_EQ(OverlapVolume(wall->m_Bounds, inside), 0.0) << "the inside stays empty";
        }
        ExpectNoOverlap(walls);
        // For 8 the shell is 64^3 - 48^3 = 262144 - 110592 = 151552; for -8 it is 80^3 - 64^3 =
        // 512000 - 262144 = 249856.
        EXPECT_DOUBLE_EQ(TotalVolume(walls),
                         BoxVolume(c.wallMins, c.wallMaxs) - BoxVolume(c.insideMins, c.insideMaxs));
        EXPECT_EQ(document->m_Selection.count, 0u);
        EXPECT_FALSE(document->m_pBoxGizmo->IsVisible());
    }
}

// A brush whose merged corner five planes meet in, made hollow with walls of 2: every wall built again
// from the points its faces write, as a paste or a saved map builds it, has the same polygons.
TEST_F(SelectionEditingTest, HollowWallsBuiltAgainFromTheirWrittenPointsKeepTheirPolygons)
{
    const double y = -1476.290039062;
    const double w = -1531.709960938;
    // Eight faces of three points each; the fixed coordinates y and w appear in several faces.
    const std::vector<std::array<PreciseVector, 3>> corners{
        {PreciseVector(1954, -1476, -1908), PreciseVector(1954, -1532, -1908),
         PreciseVector(1946, -1536, -1908)},
        {PreciseVector(2026, -1504, -2068), PreciseVector(1954, -1532, -1908),
         PreciseVector(1954, -1476, -1908)},
        {PreciseVector(1946, -1536, -1908), PreciseVector(1954, w, -1908), PreciseVector(2026, -1504, -2068)},
        {PreciseVector(1954, y, -2068), PreciseVector(1954, y, -1908), PreciseVector(1946, -1536, -1908)},
        {PreciseVector(2026, -1504, -2068), PreciseVector(1954, y, -1908), PreciseVector(1954, y, -2068)},
        {PreciseVector(1946, -1536, -1908), PreciseVector(2026, -1504, -2068), PreciseVector(1954, w, -2068)},
        {PreciseVector(1954, -1476, -2068), PreciseVector(1946, -1536, -1908),
         PreciseVector(1954, -1532, -2068)},
        {PreciseVector(2026, -1504, -2068), PreciseVector(1954, -1476, -2068),
         PreciseVector(1954, -1532, -2068)}};
    // A brush of faces given by their points, as a paste reads them.
    auto fromPoints = [this](const std::vector<std::array<PreciseVector, 3>>& points)
    {
        // The brush is owned by the returned unique_ptr, and each face is given the brush when it
        // is made.
        auto* brush = new QTE_BrushObject;
        for (const std::array<PreciseVector, 3>& face : points)
        {
            auto* read = new QTE_MapFace(4, &wall.texture, brush);
            read->m_uFlags |= FACE_PLANE_POINTS_GIVEN | FACE_PLANE_POINTS_READ;
            // With no vertices of its own, each face's polygon must come from BuildFromPlanes, not
            // from stored points.
            read->SetVertexCount(0);
            std::copy(face.begin(), face.end(), read->m_vPlanePoints);
            brush->AddFace(read);
            // CalcPlane runs after AddFace, once the face's three points are copied in.
            read->CalcPlane();
        }
        return std::unique_ptr<QTE_BrushObject>(brush);
    };
    std::unique_ptr<QTE_BrushObject> merged = fromPoints(corners);
    ASSERT_TRUE(merged->BuildFromPlanes());
    merged->CalcBounds();
    // The document holds the brush from here on; release keeps the unique_ptr from freeing it
    // while Select uses it.
    document->AddObject(merged.get());
    Select(merged.release());

    document->MakeHollow(2);

    const std::vector<QTE_BrushObject*> walls = Brushes();
    ASSERT_GT(walls.size(), 1u);
    for (size_t b = 0; b < walls.size(); ++b)
    {
        const QTE_BrushObject* held = walls[b];
        // One point triple per face of the held wall; WrittenPlanePoints must succeed for each
        // face.
        std::vector<std::array<PreciseVector, 3>> written(held->m_Faces.count);
        for (uint32_t f = 0; f < held->m_Faces.count; ++f)
            ASSERT_TRUE(held->m_Faces[f]->WrittenPlanePoints(written[f].data())) << b << " " << f;
        // The rebuilt brush is compared with the held wall face by face and index by index, so
        // face and vertex order must come out the same; each vertex may differ by at most 0.001.
        std::unique_ptr<QTE_BrushObject> again = fromPoints(written);
        ASSERT_TRUE(again->BuildFromPlanes()) << b;
        ASSERT_EQ(again->m_Faces.count, held->m_Faces.count) << b;
        for (uint32_t f = 0; f < held->m_Faces.count; ++f)
        {
            ASSERT_EQ(again->m_Faces[f]->m_iVertexCount, held->m_Faces[f]->m_iVertexCount) << b << " " << f;
            for (int v = 0; v < held->m_Faces[f]->m_iVertexCount; ++v)
                EXPECT_LT(PreciseVector(again->m_Faces[f]->m_pVertices[v] - held->m_Faces[f]->m_pVertices[v])
                              .Length(),
                          0.001)
                    << "wall " << b << " face " << f << " vertex " << v;
        }
    }
}

TEST_F(SelectionEditingTest, HollowOnlyDeselectsAnEntity)
{
    QTE_BrushObject* cube = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    QTE_Entity* light = AddPointEntity("light", Vector(200, 0, 0));
    // Both objects are selected, but only the brush is hollowed.
    Select(cube);
    Select(light);

    document->MakeHollow(8);

    EXPECT_TRUE(InDocument(light));
    EXPECT_FALSE(light->m_bSelected);
    EXPECT_FALSE(InDocument(cube));
    // A 64 cube with walls of 8 gives six walls.
    EXPECT_EQ(Brushes().size(), 6u);
    EXPECT_EQ(document->m_Selection.count, 0u);
    EXPECT_FALSE(document->m_pBoxGizmo->IsVisible());
}

TEST_F(SelectionEditingTest, HollowOfThicknessZeroChangesNothing)
{
    QTE_BrushObject* cube = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    Select(cube);
    // If no id is handed out, MakeHollow made no new object.
    const int32_t lastId = document->m_iLastObjectId;

    document->MakeHollow(0);

    EXPECT_TRUE(InDocument(cube));
    EXPECT_TRUE(cube->m_bSelected);
    EXPECT_EQ(document->m_Selection.count, 1u);
    EXPECT_EQ(document->m_iLastObjectId, lastId);
    // The selection is left as it was, so the gizmo stays shown.
    EXPECT_TRUE(document->m_pBoxGizmo->IsVisible());
}

TEST_F(SelectionEditingTest, TooThickWallsKeepTheBrushWhileOthersAreHollowed)
{
    // Only 16 deep in y, so walls of 8 from both sides use up the whole depth and leave no inside.
    QTE_BrushObject* thin = AddBoxBrush(Vector(0, 0, 0), Vector(64, 16, 64));
    QTE_BrushObject* cube = AddBoxBrush(Vector(100, 0, 0), Vector(164, 64, 64));
    Select(thin);
    Select(cube);

    document->MakeHollow(8);

    EXPECT_TRUE(InDocument(thin));
    EXPECT_EQ(thin->m_Bounds.maxs, Vector(64, 16, 64));
    EXPECT_FALSE(thin->m_bSelected);
    EXPECT_FALSE(InDocument(cube));
    // The kept thin brush plus the cube's six walls make 7.
    EXPECT_EQ(Brushes().size(), 7u);
    ASSERT_FALSE(console.lines.empty());
    // The message for the brush that was kept must be the last console line.
    EXPECT_NE(console.lines.back().find("слишком тонок"), std::string::npos) << console.lines.back();
}

TEST_F(SelectionEditingTest, ABrushWithBentFacesIsLeftAsItWasWithAMessage)
{
    QTE_BrushObject* bent = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    // One corner moved in the polygons alone, as a map saved with a bent brush holds it: the three
    // faces that meet there no longer lie in planes.
    for (QTE_MapFace* face : bent->m_Faces)
    {
        for (int i = 0; i < face->m_iVertexCount; ++i)
        {
            // Exact compare works here because the box corners are whole numbers.
            if (face->m_pVertices[i] == Vector(64, 64, 64))
                face->m_pVertices[i] = Vector(96, 80, 64);
        }
    }
    Select(bent);

    document->MakeHollow(8);

    EXPECT_TRUE(InDocument(bent));
    // No walls are made; only the bent brush remains.
    EXPECT_EQ(Brushes().size(), 1u);
    ASSERT_FALSE(console.lines.empty());
    EXPECT_NE(console.lines.back().find("изогнутые грани"), std::string::npos) << console.lines.back();
}

TEST_F(SelectionEditingTest, RemovingABrushTakesItsSelectedFacesOutOfTheSelection)
{
    QTE_BrushObject* going = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    QTE_BrushObject* staying = AddBoxBrush(Vector(100, 0, 0), Vector(164, 64, 64));
    // The face texture window selects faces in place of their brushes.
    for (QTE_MapFace* face : going->m_Faces)
        document->m_Selection.push_back(face);
    QTE_MapFace* kept = staying->m_Faces[0];
    document->m_Selection.push_back(kept);

    // Removing going must drop its six faces from the selection and keep the face of staying.
    document->RemoveObject(going);

    ASSERT_EQ(document->m_Selection.count, 1u);
    EXPECT_EQ(document->m_Selection[0], kept);
}

// With the face texture window shown, a box selection lists whole brushes and a click then lists one of
// their faces beside them. Deleting removes the brushes, which frees their faces: a face listed beside its
// brush is not read once the brush is gone, and one of a brush that stays is left alone.
TEST_F(SelectionEditingTest, DeletingABrushListedWithItsOwnFaceRemovesTheBrushAndReadsNoFreedFace)
{
    QTE_BrushObject* going = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    QTE_BrushObject* staying = AddBoxBrush(Vector(100, 0, 0), Vector(164, 64, 64));
    const int32_t id = going->m_iObjectId;
    // The brush is marked selected and listed, followed by its own face 2 and face 0 of the brush
    // that stays.
    going->m_bSelected = true;
    document->m_Selection.push_back(going);
    document->m_Selection.push_back(going->m_Faces[2]);
    document->m_Selection.push_back(staying->m_Faces[0]);

    document->DeleteSelection();

    EXPECT_EQ(document->FindObjectById(id), nullptr);
    EXPECT_EQ(Brushes().size(), 1u);
    EXPECT_EQ(Brushes()[0], staying);
    // One undo brings the brush back under the same id.
    History().Undo();
    EXPECT_NE(document->FindObjectById(id), nullptr);
}

TEST_F(SelectionEditingTest, CarvingReplacesEveryCutBrushByItsOutsidePieces)
{
    QTE_BrushObject* left = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    QTE_BrushObject* right = AddBoxBrush(Vector(100, 0, 0), Vector(164, 64, 64));
    // The cutter spans x 32..132 and y, z 16..48, so it reaches 32 units into left (x 32..64) and
    // 32 units into right (x 100..132).
    QTE_BrushObject* cutter = AddBoxBrush(Vector(32, 16, 16), Vector(132, 48, 48));
    Select(cutter);

    document->CarveSelection();

    EXPECT_FALSE(InDocument(left));
    EXPECT_FALSE(InDocument(right));
    EXPECT_TRUE(InDocument(cutter));
    // The cutter itself is kept and stays listed.
    EXPECT_EQ(document->m_Selection.count, 1u) << "the cutter stays selected";
    std::vector<QTE_BrushObject*> pieces;
    for (QTE_BrushObject* brush : Brushes())
    {
        if (brush != cutter)
            pieces.push_back(brush);
    }
    for (QTE_BrushObject* piece : pieces)
        EXPECT_EQ(OverlapVolume(piece->m_Bounds, cutter->m_Bounds), 0.0);
    ExpectNoOverlap(pieces);
    // Each cut block is 32^3 = 32768, so both are 65536; the pieces must then total 2*262144 -
    // 65536 = 458752.
    const double cut = 2 * BoxVolume(Vector(0, 16, 16), Vector(32, 48, 48));
    EXPECT_DOUBLE_EQ(TotalVolume(pieces), 2 * BoxVolume(Vector(0, 0, 0), Vector(64, 64, 64)) - cut);
}

TEST_F(SelectionEditingTest, CarvingLeavesABrushThatOnlyTheBoxesShare)
{
    QTE_BrushObject* cutter = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    // The part of its box beyond x + y = 150: the boxes overlap where the wedge is not.
    Plane planes[7];
    // BoxPlanes fills the first six planes; the seventh adds the slanted cut.
    BoxPlanes(Vector(48, 48, 0), Vector(112, 112, 64), planes);
    const float root2 = std::sqrt(2.0f);
    // The cutter's corner has x + y at most 64 + 64 = 128, below 150, so the wedge never enters
    // the cutter even though the boxes share x, y 48..64.
    planes[6] = {Vector(-1 / root2, -1 / root2, 0), -150 / root2};
    QTE_BrushObject* wedge = BuiltBrush(&wall.texture, {planes[0], planes[1], planes[2], planes[3], planes[4],
                                                        planes[5], planes[6]})
                                 .release();
    document->AddObject(wedge);
    Select(cutter);
    const size_t before = document->m_Objects.count;

    document->CarveSelection();

    EXPECT_TRUE(InDocument(wedge));
    // Nothing is added or removed: the wedge must not be split because of its box alone.
    EXPECT_EQ(document->m_Objects.count, before);
}

TEST_F(SelectionEditingTest, OverlappingCuttersLeaveBothHolesEmpty)
{
    QTE_BrushObject* target = AddBoxBrush(Vector(0, 0, 0), Vector(128, 64, 64));
    // first spans x 32..80 and second x 64..112; both stick out of the target in z (-16..80) and
    // overlap each other at x 64..80.
    QTE_BrushObject* first = AddBoxBrush(Vector(32, 16, -16), Vector(80, 48, 80));
    QTE_BrushObject* second = AddBoxBrush(Vector(64, 16, -16), Vector(112, 48, 80));
    // Bounds are copied now because carving may replace the cutters.
    const BBox firstBox = first->m_Bounds;
    const BBox secondBox = second->m_Bounds;
    Select(first);
    Select(second);

    document->CarveSelection();

    EXPECT_FALSE(InDocument(target));
    // Each cutter is cut by the other too; what lies in neither cutter's box came from the target.
    std::vector<QTE_BrushObject*> targetPieces;
    for (QTE_BrushObject* brush : Brushes())
    {
        if (OverlapVolume(brush->m_Bounds, firstBox) == 0.0 &&
            OverlapVolume(brush->m_Bounds, secondBox) == 0.0)
            targetPieces.push_back(brush);
    }
    ExpectNoOverlap(targetPieces);
    // The holes join into x 32..112, y 16..48, z 0..64 = 80*32*64 = 163840, so the target pieces
    // must total 524288 - 163840 = 360448.
    const double holes = BoxVolume(Vector(32, 16, 0), Vector(112, 48, 64));
    EXPECT_DOUBLE_EQ(TotalVolume(targetPieces), BoxVolume(Vector(0, 0, 0), Vector(128, 64, 64)) - holes);
    double allVolume = TotalVolume(Brushes());
    // Each cutter keeps the part outside the other, 32 wide: 32*32*96 = 98304 each, 196608 for
    // both.
    const double cutterRemains = 2 * BoxVolume(Vector(32, 16, -16), Vector(64, 48, 80));
    EXPECT_DOUBLE_EQ(allVolume, TotalVolume(targetPieces) + cutterRemains) << "nothing fills a hole";
}

TEST_F(SelectionEditingTest, HollowAndCarveAreUndoneAndRedoneWithTheMovesBeforeThem)
{
    QTE_BrushObject* moved = AddBoxBrush(Vector(0, 0, 0), Vector(64, 64, 64));
    QTE_BrushObject* carved = AddBoxBrush(Vector(100, 0, 0), Vector(164, 64, 64));
    QTE_BrushObject* cutter = AddBoxBrush(Vector(90, 16, 16), Vector(120, 48, 48));
    // Every brush by id with its box, in list order, and the groups.
    const auto state = [this]
    {
        std::vector<std::vector<float>> brushes;
        for (const QTE_BrushObject* brush : Brushes())
            brushes.push_back({float(brush->m_iObjectId), brush->m_Bounds.mins.x, brush->m_Bounds.mins.y,
                               brush->m_Bounds.mins.z, brush->m_Bounds.maxs.x, brush->m_Bounds.maxs.y,
                               brush->m_Bounds.maxs.z, float(brush->m_iGroupIndex)});
        brushes.push_back({float(document->m_Groups.count)});
        return brushes;
    };
    const auto start = state();
    // The two moves are grouped so one undo reverses them both.
    History().BeginGroup();
    for (QTE_BrushObject* brush : {moved, carved})
    {
        brush->BeginTransform();
        brush->Move(Vector(0, 0, 8));
        brush->EndTransform();
    }
    History().EndGroup();
    const auto movedState = state();

    Select(moved);
    document->MakeHollow(8);
    Select(cutter);
    document->CarveSelection();
    const auto done = state();
    ASSERT_EQ(History().m_UndoList.size(), 4u) << "the moves, the hollow, the carve";

    // After the undos the snapshot must match the state saved at that point, ids and order
    // included.
    History().Undo();
    History().Undo();
    EXPECT_EQ(state(), movedState);
    History().Undo();
    EXPECT_EQ(state(), start);
    // Three redos must rebuild exactly the state after the carve.
    for (int i = 0; i < 3; ++i)
        History().Redo();
    EXPECT_EQ(state(), done);
    // No console line written by the undos and redos may contain the checked text.
    for (const std::string& line : console.lines)
        EXPECT_EQ(line.find("пропущено"), std::string::npos) << line;
}

TEST_F(SelectionEditingTest, DeletingASelectedGroupKeepsItEmptyAndUndoReturnsTheBrushes)
{
    QTE_BrushObject* a = AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* b = AddBoxBrush(Vector(32, 0, 0), Vector(48, 16, 16));
    const int32_t ids[] = {a->m_iObjectId, b->m_iObjectId};
    QTE_ObjectGroup* group = GroupOf({a, b});
    // Selecting the group lists the group and its two brushes, 3 entries in all.
    group->OnSelect(nullptr);
    ASSERT_EQ(document->m_Selection.count, 3u);

    document->DeleteSelection();

    EXPECT_TRUE(Brushes().empty());
    // The group itself stays in the document, empty, and is not deleted.
    ASSERT_EQ(document->m_Groups.count, 1u);
    EXPECT_EQ(group->m_Objects.count, 0u);
    EXPECT_EQ(document->m_Selection.count, 0u);
    EXPECT_FALSE(document->m_pBoxGizmo->IsVisible());

    History().Undo();
    for (int32_t id : ids)
    {
        QTE_SelectableObject* restored = document->FindObjectById(id);
        ASSERT_NE(restored, nullptr);
        // The brushes return into the same group object, not a new one.
        EXPECT_EQ(restored->m_pParentGroup, group);
    }
    EXPECT_EQ(group->m_Objects.count, 2u);
}

TEST_F(SelectionEditingTest, DeletingAPointEntityIsUndoneWithItsKeysAtItsPlaceAndRedone)
{
    QTE_Entity* first = AddPointEntity("light", Vector(0, 0, 0));
    QTE_Entity* light = AddPointEntity("light", Vector(64, 0, 0));
    QTE_Entity* last = AddPointEntity("light", Vector(128, 0, 0));
    // The extra key checks that undo brings the entity back with its keys.
    light->AppendKey("note", "kept with the entity", nullptr);
    const int32_t id = light->m_iObjectId;
    Select(light);

    document->DeleteSelection();
    EXPECT_EQ(document->FindObjectById(id), nullptr);
    History().Undo();
    QTE_SelectableObject* restored = document->FindObjectById(id);
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->Classify(), SO_ENTITY);
    auto* entity = static_cast<QTE_Entity*>(restored);
    ASSERT_GE(entity->FindKey("note"), 0);
    EXPECT_STREQ(entity->m_Keys[entity->FindKey("note")].value, "kept with the entity");
    EXPECT_EQ(entity->RenderOrigin(), Vector(64, 0, 0));
    const auto& entities = document->m_Entities;
    const auto at = std::find(entities.begin(), entities.end(), entity);
    ASSERT_NE(at, entities.end());
    // at is neither the first nor the last entry here, so both neighbours exist; they show the
    // entity is back between first and last.
    EXPECT_EQ(at[-1], first);
    EXPECT_EQ(at[1], last);
    // Holder nodes left empty would mean the restored entity is not drawn.
    EXPECT_FALSE(entity->m_HolderNodes.empty()) << "drawn again";

    History().Redo();
    EXPECT_EQ(document->FindObjectById(id), nullptr);
}

// A listed entity goes whole: its brushes the selection does not list go with it rather than stay behind,
// cut loose into the world, so that a cut takes what the clipboard then carries.
TEST_F(SelectionEditingTest, ADeletedBrushEntityTakesItsUnlistedBrushesWithIt)
{
    auto* entity = new QTE_Entity;
    document->AddEntity(entity);
    QTE_BrushObject* selected = AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16));
    QTE_BrushObject* unlisted = AddBoxBrush(Vector(32, 0, 0), Vector(48, 16, 16));
    for (QTE_BrushObject* brush : {selected, unlisted})
    {
        // Each brush is tied to the entity four ways: parent pointer, group index, entity index
        // and the entity's own list.
        brush->m_pParentGroup = entity;
        brush->m_iGroupIndex = entity->m_iIndexInDocument;
        brush->m_iEntity = entity->m_iIndexInDocument;
        entity->AddObject(brush);
    }
    // Listed without all of the entity's brushes, as an undo of a carve leaves it.
    for (QTE_SelectableObject* object :
         {static_cast<QTE_SelectableObject*>(selected), static_cast<QTE_SelectableObject*>(entity)})
    {
        object->m_bSelected = true;
        document->m_Selection.push_back(object);
    }

    const int32_t entityId = entity->m_iObjectId;
    const int32_t unlistedId = unlisted->m_iObjectId;
    const size_t objects = document->m_Objects.count;
    document->DeleteSelection();

    EXPECT_EQ(document->FindObjectById(entityId), nullptr);
    EXPECT_EQ(document->FindObjectById(unlistedId), nullptr);
    // Three objects go: the entity and both of its brushes, including the one that was not listed.
    EXPECT_EQ(document->m_Objects.count, objects - 3);

    // Undo gives the entity back both brushes, and leaves it drawn through them.
    History().Undo();
    QTE_SelectableObject* restored = document->FindObjectById(entityId);
    ASSERT_NE(restored, nullptr);
    QTE_SelectableObject* brush = document->FindObjectById(unlistedId);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->m_pParentGroup, restored);
    EXPECT_EQ(static_cast<QTE_Entity*>(restored)->m_Objects.count, 2u);
    EXPECT_TRUE(restored->m_HolderNodes.empty());
}

TEST_F(SelectionEditingTest, FlipMirrorsAlongTheAxesOfTheViewAboutTheCentreOrTheWorld)
{
    struct Case
    {
        const char* name;
        // The mode of the viewport under the cursor; -1 for none.
        int underCursor;
        // 0 mirrors about the selection's centre, 1 about the world origin.
        uint8_t aboutWorld;
        // Picks which of the view's two axes is mirrored: 0 the first, 1 the second.
        int direction;
        Vector aMins, bMins;
    };
    // a is 16 units at the origin, b 16 units at (32, 32, 32); their centres' mean is (24, 24, 24).
    const Case cases[] = {
        {"XY about the centre", 1, 0, 0, Vector(32, 0, 0), Vector(0, 32, 32)},
        {"XY about the world", 1, 1, 0, Vector(-16, 0, 0), Vector(-48, 32, 32)},
        {"XY vertical", 1, 0, 1, Vector(0, 32, 0), Vector(32, 0, 32)},
        {"3D view shows x and y", 0, 0, 1, Vector(0, 32, 0), Vector(32, 0, 32)},
        {"none: the first 2D view, XZ", -1, 0, 1, Vector(0, 0, 32), Vector(32, 32, 0)},
    };
    // Mode 0 is the 3D view and mode 1 is XY; views[1], mode 2, is the first 2D view, used when no
    // viewport is under the cursor.
    fourWindow.views[0].mode = 0;
    fourWindow.views[1].mode = 2;
    fourWindow.views[2].mode = 1;
    fourWindow.views[3].mode = 3;
    ModeViewport cursorView;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (QTE_BrushObject* brush : Brushes())
            document->RemoveObject(brush);
        QTE_BrushObject* a = AddBoxBrush(Vector(0, 0, 0), Vector(16, 16, 16));
        QTE_BrushObject* b = AddBoxBrush(Vector(32, 32, 32), Vector(48, 48, 48));
        Select(a);
        Select(b);
        cursorView.mode = c.underCursor;
        // underCursor is read from the window; null means no viewport is under the cursor.
        fourWindow.underCursor = c.underCursor < 0 ? nullptr : &cursorView;

        // XY about the centre mirrors x about 24: a's 0..16 goes to 32..48 and b's 32..48 to
        // 0..16; about the world it mirrors x about 0, so a goes to -16..0 and b to -48..-32.
        document->FlipSelection(c.aboutWorld, c.direction);

        EXPECT_EQ(a->m_Bounds.mins, c.aMins);
        EXPECT_EQ(b->m_Bounds.mins, c.bMins);
        // The gizmo must follow the mirrored selection: its mins are the smaller of the two boxes'
        // mins on each axis.
        EXPECT_EQ(document->m_pBoxGizmo->m_vMins,
                  Vector(std::min(c.aMins.x, c.bMins.x), std::min(c.aMins.y, c.bMins.y),
                         std::min(c.aMins.z, c.bMins.z)));

        History().Undo();
        EXPECT_EQ(a->m_Bounds.mins, Vector(0, 0, 0)) << "one undo reverts both";
        EXPECT_EQ(b->m_Bounds.mins, Vector(32, 32, 32));
        // Clears the selection so the next case selects only its own new brushes.
        document->ClearSelection();
    }
}
