/*
 * Tests the brush primitives provider: its entries in the object list and the create menu, and how
 * choosing a row sets up the face-count control and the create caption. It also tests the box,
 * wedge, cylinder and sphere builders, which read their bounds from the document's box gizmo and
 * their side count from the panel, and the document's CreateObjectInGizmo on success and on
 * refusal. PrimitiveDocumentFixture supplies the document, panel, provider, menu window, console
 * and prompt recorder that each test inspects.
 */
#include "document/CommonBrushObjects.h"

#include "core/common/Vector.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/HistoryTracker.h"
#include "document/MapFace.h"
#include "tests/document/PrimitiveFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Records every AddItem as a (text, data) pair so a test can compare the whole list at once;
// selecting an item is ignored.
struct RecordedList : QTE_ObjectListView
{
    std::vector<std::pair<std::string, int>> items;

    void AddItem(const char* text, int data) override { items.emplace_back(text, data); }
    void SelectItem(int) override {}
};

class CommonBrushObjectsTest : public ::testing::Test, public PrimitiveDocumentFixture
{
protected:
    std::unique_ptr<QTE_BrushObject> Build(QTE_PrimitiveBuilder builder, const Vector& mins,
                                           const Vector& maxs)
    {
        // The builders take their extent from the gizmo, so the bounds are set before the call.
        // The returned pointer is null when the builder refuses the box.
        document->m_pBoxGizmo->m_vMins = mins;
        document->m_pBoxGizmo->m_vMaxs = maxs;
        return std::unique_ptr<QTE_BrushObject>(builder(document->m_pBoxGizmo));
    }

    QTE_BrushObject* LastObject() const
    {
        // New objects are appended to m_Objects, so the last entry is the one just created; the
        // cast assumes it is a brush.
        return static_cast<QTE_BrushObject*>(document->m_Objects[document->m_Objects.count - 1]);
    }
};

std::vector<Vector> VerticesOf(const QTE_MapFace* face)
{
    return std::vector<Vector>(face->m_pVertices, face->m_pVertices + face->m_iVertexCount);
}

Vector Centre(const QTE_BrushObject& brush)
{
    return (brush.m_Bounds.mins + brush.m_Bounds.maxs) * 0.5f;
}

// Every face's plane holds the face and has the whole brush behind it: the faces point outward.
void ExpectOutwardFaces(const QTE_BrushObject& brush)
{
    // For each face plane, every vertex of every face must lie on or behind it (distance at most
    // 0.01), and the face's own vertices must also be at least -0.01 from it, so they lie on the
    // plane.
    for (uint32_t i = 0; i < brush.m_Faces.count; ++i)
    {
        const Plane& plane = brush.m_Faces[i]->m_Plane;
        for (const QTE_MapFace* face : brush.m_Faces)
        {
            for (const Vector& vertex : VerticesOf(face))
                EXPECT_LE(QTE_PointPlaneDistance(vertex, plane), 0.01f) << "face " << i;
        }
        for (const Vector& vertex : VerticesOf(brush.m_Faces[i]))
            EXPECT_GE(QTE_PointPlaneDistance(vertex, plane), -0.01f) << "face " << i;
    }
}

// The sphere's quads are not quite flat once their x and y are rounded: each plane faces away from
// the centre.
void ExpectFacesAwayFromTheCentre(const QTE_BrushObject& brush)
{
    // The bounds' midpoint must lie strictly behind every plane, which tolerates the slight tilt
    // that rounding gives the quads.
    const Vector centre = Centre(brush);
    for (uint32_t i = 0; i < brush.m_Faces.count; ++i)
        EXPECT_LT(QTE_PointPlaneDistance(centre, brush.m_Faces[i]->m_Plane), 0.0f) << "face " << i;
}

bool SameVectors(const std::vector<Vector>& a, const std::vector<Vector>& b)
{
    // Exact comparison, so these tests rely on the builders producing whole or otherwise exactly
    // representable coordinates.
    return a == b;
}
} // namespace

TEST_F(CommonBrushObjectsTest, ChoosingARowSetsUpTheFaceCountControlAndTheCreateCaption)
{
    struct Case
    {
        int row;
        int value;
        int maximum;
        bool enabled;
        const char* caption;
    };
    // Per row: cube 6 and wedge 5 with the control disabled and a maximum of 256; cylinder 12 and
    // sphere 6 with the control enabled and a maximum of 32.
    const Case cases[] = {{0, 6, 256, false, "Создать (Куб)"},
                          {1, 5, 256, false, "Создать (Угол)"},
                          {2, 12, 32, true, "Создать (Цилиндр)"},
                          {3, 6, 32, true, "Создать (Шар)"}};
    for (const Case& c : cases)
    {
        panel.m_iFaceCountMaximum = 256;
        // Before each row the maximum is reset to 256 and the enabled flag is set to the opposite
        // of the expected value, so a row that failed to write either one would show up.
        panel.m_bFaceCountEnabled = c.enabled ? false : true;
        primitives.OnObjectChosen(c.row);
        EXPECT_EQ(panel.FaceCount(), c.value) << c.row;
        EXPECT_EQ(panel.FaceCountMaximum(), c.maximum) << c.row;
        EXPECT_EQ(panel.FaceCountEnabled(), c.enabled) << c.row;
        EXPECT_EQ(menuWindow.createSelectedCaption, c.caption);
    }
}

TEST_F(CommonBrushObjectsTest, ListsThePrimitivesInTheObjectBoxAndTheCreateMenu)
{
    EXPECT_STREQ(primitives.Name(), "Примитивы");
    EXPECT_EQ(primitives.Kind(), PROVIDER_BRUSH_PRIMITIVES);
    RecordedList list;
    primitives.FillObjectList(list);
    // Each row's data is its index, 0 to 3, the same number OnObjectChosen receives.
    EXPECT_EQ(list.items, (std::vector<std::pair<std::string, int>>{
                              {"Куб", 0}, {"Угол", 1}, {"Цилиндр", 2}, {"Шар", 3}}));
    ASSERT_EQ(menuWindow.createMenu.ChildCount(), 4);
    EXPECT_STREQ(menuWindow.createMenu.Child(3)->Caption(), "Шар");
}

TEST_F(CommonBrushObjectsTest, RegisteringAppendsTheProviderToTheDocument)
{
    // Registering adds exactly one provider, at the end of m_Providers.
    const uint32_t before = document->m_Providers.count;
    QTE_RegisterCommonBrushObjects(document.get());
    ASSERT_EQ(document->m_Providers.count, before + 1);
    EXPECT_STREQ(document->m_Providers[before]->Name(), "Примитивы");
}

TEST_F(CommonBrushObjectsTest, TheCreateMenuBuildsAtTheDefaultCountWithTexturesAndKeepsTheControl)
{
    RecordedList list;
    primitives.FillObjectList(list);
    // The control is set to 20, yet the menu builds the sphere at its row default of 6. That gives
    // 6 × 6 = 36 faces, and the control still reads 20 afterwards.
    panel.m_iFaceCount = 20;
    document->m_pBoxGizmo->m_vMins = Vector(0, 0, 0);
    document->m_pBoxGizmo->m_vMaxs = Vector(64, 64, 64);
    const uint32_t objects = document->m_Objects.count;

    menuWindow.createMenu.child(3).click();

    ASSERT_EQ(document->m_Objects.count, objects + 1);
    QTE_BrushObject* sphere = LastObject();
    EXPECT_EQ(sphere->m_Faces.count, 36u) << "6 bands of 6 segments";
    EXPECT_EQ(panel.FaceCount(), 20);
    ASSERT_EQ(document->m_Selection.count, 1u);
    EXPECT_EQ(document->m_Selection[0], sphere);
    // The new sphere must be the only entry in m_Selection while its m_bSelected flag stays false.
    EXPECT_FALSE(sphere->m_bSelected);
    for (QTE_MapFace* face : sphere->m_Faces)
    {
        // A squared length above 0.25 means each axis is longer than 0.5, so neither texture axis
        // was left at zero.
        EXPECT_GT(face->m_TexInfo.uAxis.Dot(face->m_TexInfo.uAxis), 0.25f) << "the texture axes are set up";
        EXPECT_GT(face->m_TexInfo.vAxis.Dot(face->m_TexInfo.vAxis), 0.25f);
    }
}

TEST_F(CommonBrushObjectsTest, CylinderOfFourInABoxHasSquareCapsAndFourSides)
{
    // In the 64 × 32 × 16 box the circle is centred at (32, 16) with radii 32 and 16. With four
    // sides the points fall at the top, right, bottom and left of that ellipse.
    panel.m_iFaceCount = 4;
    auto cylinder = Build(QTE_CreateCylinderBrush, Vector(0, 0, 0), Vector(64, 32, 16));
    ASSERT_TRUE(cylinder);
    ASSERT_EQ(cylinder->m_Faces.count, 6u);
    const std::vector<Vector> circle = {{32, 32, 0}, {64, 16, 0}, {32, 0, 0}, {0, 16, 0}};
    // The bottom cap lists the circle in reverse so that it faces down; the top cap keeps the
    // circle order at z = 16.
    std::vector<Vector> bottom(circle.rbegin(), circle.rend());
    std::vector<Vector> top = circle;
    for (Vector& v : top)
        v.z = 16;
    EXPECT_TRUE(SameVectors(VerticesOf(cylinder->m_Faces[0]), bottom));
    EXPECT_TRUE(SameVectors(VerticesOf(cylinder->m_Faces[1]), top));
    for (uint32_t i = 2; i < 6; ++i)
        EXPECT_EQ(cylinder->m_Faces[i]->m_iVertexCount, 4);
    // The first side joins circle points 0 and 1, bottom edge first and then top edge.
    EXPECT_TRUE(SameVectors(VerticesOf(cylinder->m_Faces[2]),
                            {{32, 32, 0}, {64, 16, 0}, {64, 16, 16}, {32, 32, 16}}));
}

TEST_F(CommonBrushObjectsTest, CirclePointsAreWholeWhileHeightsKeepTheirFractions)
{
    panel.m_iFaceCount = 12;
    // Fractional bounds: x and y of every circle point must come out whole, while z keeps the
    // box's exact 0.25 and 16.75.
    auto cylinder = Build(QTE_CreateCylinderBrush, Vector(0.3f, 0.7f, 0.25f), Vector(64.6f, 32.2f, 16.75f));
    ASSERT_TRUE(cylinder);
    for (QTE_MapFace* face : cylinder->m_Faces)
    {
        for (const Vector& v : VerticesOf(face))
        {
            EXPECT_EQ(v.x, std::round(v.x));
            EXPECT_EQ(v.y, std::round(v.y));
            EXPECT_TRUE(v.z == 0.25f || v.z == 16.75f) << v.z;
        }
    }

    Vector points[5];
    // Four segments fill five points, because the fifth closes the loop.
    QTE_MakeCirclePoints(-1, -1, 1, 1, 4, 0.0f, points);
    EXPECT_EQ(points[0].x, 0.0f);
    // A coordinate that works out to zero must not become -0.
    EXPECT_FALSE(std::signbit(points[2].x)) << "exactly 0 stays 0";
    EXPECT_EQ(points[1].x, 1.0f);
    EXPECT_EQ(points[4].y, points[0].y) << "the last point repeats the first";
}

TEST_F(CommonBrushObjectsTest, SphereBandsMeetAtThePoles)
{
    panel.m_iFaceCount = 6;
    // The box spans 1 to 64 in x and y, so the pole's x and y are round(32.5) = 33.
    auto sphere = Build(QTE_CreateSphereBrush, Vector(1, 1, 0), Vector(64, 64, 64));
    ASSERT_TRUE(sphere);
    ASSERT_EQ(sphere->m_Faces.count, 36u);
    const Vector top(std::round(32.5f), std::round(32.5f), 64);
    const Vector bottom(std::round(32.5f), std::round(32.5f), 0);
    for (int j = 0; j < 6; ++j)
    {
        // Faces 0 to 5 form the top band, triangles starting at the top pole. Faces 30 to 35 form
        // the bottom band, triangles ending at the bottom pole. The band between them, faces 6 to
        // 11, is made of quads.
        const QTE_MapFace* first = sphere->m_Faces[j];
        ASSERT_EQ(first->m_iVertexCount, 3);
        EXPECT_TRUE(SameVectors({first->m_pVertices[0]}, {top}));
        const QTE_MapFace* last = sphere->m_Faces[30 + j];
        ASSERT_EQ(last->m_iVertexCount, 3);
        EXPECT_TRUE(SameVectors({last->m_pVertices[2]}, {bottom}));
        EXPECT_EQ(sphere->m_Faces[6 + j]->m_iVertexCount, 4);
    }
    EXPECT_GT(sphere->m_VertexHandles.count, 0u) << "handles built once the faces are in";
    // The vertex handles are built at once and the deferred-handles flag is cleared.
    EXPECT_EQ(sphere->m_uRenderFlags & RF_DEFER_HANDLES, 0u);
}

TEST_F(CommonBrushObjectsTest, EveryPrimitiveFacesOutward)
{
    panel.m_iFaceCount = 8;
    auto cube = Build(QTE_CreateBoxBrush, Vector(0, 0, 0), Vector(64, 32, 16));
    ASSERT_TRUE(cube);
    ASSERT_EQ(cube->m_Faces.count, 6u);
    // Face 0 is the top at z = 16 and face 1 the bottom at z = 0, each wound so that it faces out
    // of the box.
    EXPECT_TRUE(
        SameVectors(VerticesOf(cube->m_Faces[0]), {{0, 32, 16}, {64, 32, 16}, {64, 0, 16}, {0, 0, 16}}));
    EXPECT_TRUE(SameVectors(VerticesOf(cube->m_Faces[1]), {{0, 0, 0}, {64, 0, 0}, {64, 32, 0}, {0, 32, 0}}));
    EXPECT_EQ(cube->m_Bounds.maxs.x, 64.0f);
    ExpectOutwardFaces(*cube);

    auto wedge = Build(QTE_CreateWedgeBrush, Vector(0, 0, 0), Vector(64, 32, 16));
    ASSERT_TRUE(wedge);
    ASSERT_EQ(wedge->m_Faces.count, 5u);
    // The wedge is the box cut along the diagonal from (0,0) to (64,32) in the xy plane. Face 0 is
    // its triangular top, and face 2 is the vertical face along that cut.
    EXPECT_TRUE(SameVectors(VerticesOf(wedge->m_Faces[0]), {{64, 32, 16}, {64, 0, 16}, {0, 0, 16}}));
    EXPECT_TRUE(
        SameVectors(VerticesOf(wedge->m_Faces[2]), {{64, 32, 0}, {64, 32, 16}, {0, 0, 16}, {0, 0, 0}}));
    ExpectOutwardFaces(*wedge);

    auto cylinder = Build(QTE_CreateCylinderBrush, Vector(0, 0, 0), Vector(64, 64, 32));
    ASSERT_TRUE(cylinder);
    ExpectOutwardFaces(*cylinder);
    auto sphere = Build(QTE_CreateSphereBrush, Vector(0, 0, 0), Vector(64, 64, 64));
    ASSERT_TRUE(sphere);
    ExpectFacesAwayFromTheCentre(*sphere);
}

TEST_F(CommonBrushObjectsTest, FaceCountsOutsideTheRowsRangeAreClamped)
{
    // Counts 0, 1 and 3 clamp to 3 sides (3 + 2 caps = 5 faces), and 256 clamps to 32 sides (34
    // faces). The sphere uses the same count for its bands and segments, so 3 gives 9 faces and 32
    // gives 1024.
    const std::pair<int, uint32_t> cases[] = {{0, 5u}, {1, 5u}, {3, 5u}, {256, 34u}};
    for (const auto& [count, faces] : cases)
    {
        panel.m_iFaceCount = count;
        auto cylinder = Build(QTE_CreateCylinderBrush, Vector(0, 0, 0), Vector(64, 64, 64));
        ASSERT_TRUE(cylinder);
        EXPECT_EQ(cylinder->m_Faces.count, faces) << count;
        auto sphere = Build(QTE_CreateSphereBrush, Vector(0, 0, 0), Vector(64, 64, 64));
        ASSERT_TRUE(sphere);
        const uint32_t bands = faces - 2;
        EXPECT_EQ(sphere->m_Faces.count, bands * bands) << count;
    }
}

TEST_F(CommonBrushObjectsTest, BuildersRefuseBoxesWithoutVolume)
{
    for (QTE_PrimitiveBuilder builder :
         {QTE_CreateBoxBrush, QTE_CreateWedgeBrush, QTE_CreateCylinderBrush, QTE_CreateSphereBrush})
    {
        // A zero height and mins greater than maxs are both refused. Each of the four builders
        // logs once per refusal, giving at least 8 console lines that end with the empty-area
        // message.
        EXPECT_FALSE(Build(builder, Vector(0, 0, 0), Vector(64, 64, 0))) << "flat";
        EXPECT_FALSE(Build(builder, Vector(64, 0, 0), Vector(0, 64, 64))) << "inside out";
    }
    EXPECT_TRUE(console.lines.size() >= 8u);
    EXPECT_EQ(console.lines.back(), "Область пуста!\n");
}

TEST_F(CommonBrushObjectsTest, CreatingInTheGizmoAddsTheChosenObjectAndHidesTheBox)
{
    QTE_BrushObject* old = AddBoxBrush(Vector(100, 100, 100), Vector(116, 116, 116));
    Select(old);
    document->m_pBoxGizmo->Show();
    // Chooses row 0, the cube, with the gizmo box spanning 0 to 32.
    ChoosePrimitive(0, Vector(0, 0, 0), Vector(32, 32, 32));

    QTE_SelectableObject* created = document->CreateObjectInGizmo();

    ASSERT_NE(created, nullptr);
    EXPECT_EQ(LastObject(), created);
    // On success the selection is emptied, the old brush is deselected, the gizmo is hidden and no
    // box is shown.
    EXPECT_EQ(document->m_Selection.count, 0u);
    EXPECT_FALSE(old->m_bSelected);
    EXPECT_FALSE(document->m_pBoxGizmo->IsVisible());
    EXPECT_TRUE(prompts.boxes.empty());
}

// A creation that cannot make its object says why in a box and changes nothing: the selection, the box
// and the history stay as they were.
TEST_F(CommonBrushObjectsTest, ACreationWithoutAnObjectToMakeSaysWhyAndChangesNothing)
{
    // A plain provider, used as one that makes no object at all.
    QTE_ObjectProvider makesNothing;
    const struct
    {
        const char* what;
        QTE_ObjectProvider* provider;
        int object;
        const char* told;
    } cases[] = {
        {"no type chosen", nullptr, 0, "Объект не создан: в списке «Обьект» ничего не выбрано"},
        {"no object chosen", &primitives, -1, "Объект не создан: в списке «Обьект» ничего не выбрано"},
        {"a row past the primitives", &primitives, QTE_BRUSH_PRIMITIVE_COUNT,
         "Объект не создан: «Примитивы» не может сделать выбранный объект в этой области"},
        {"a provider that makes none", &makesNothing, 0,
         "Объект не создан: «<Фигня>» не может сделать выбранный объект в этой области"},
    };
    QTE_BrushObject* old = AddBoxBrush(Vector(100, 100, 100), Vector(116, 116, 116));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case restores the selection, the visible box and a valid choice before overriding
        // the provider and row, so every case starts from the same state.
        Select(old);
        document->m_pBoxGizmo->Show();
        ChoosePrimitive(0, Vector(0, 0, 0), Vector(32, 32, 32));
        panel.m_pChosenProvider = c.provider;
        panel.m_iChosenObject = c.object;
        prompts.boxes.clear();
        const uint32_t objects = document->m_Objects.count;
        // The counts are taken just before the call so that any new object or history step would
        // show up.
        const size_t steps = document->m_pHistory->m_UndoList.size();

        EXPECT_EQ(document->CreateObjectInGizmo(), nullptr);

        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.told);
        EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
        EXPECT_EQ(document->m_Objects.count, objects);
        EXPECT_EQ(document->m_pHistory->m_UndoList.size(), steps);
        ASSERT_EQ(document->m_Selection.count, 1u);
        EXPECT_EQ(document->m_Selection[0], old);
        EXPECT_TRUE(old->m_bSelected);
        EXPECT_TRUE(document->m_pBoxGizmo->IsVisible());
        EXPECT_EQ(document->m_pBoxGizmo->m_vMaxs, Vector(32, 32, 32));
    }
}

TEST_F(CommonBrushObjectsTest, AHalfUnitThickBoxIsReportedAndChangesNothing)
{
    QTE_BrushObject* old = AddBoxBrush(Vector(100, 100, 100), Vector(116, 116, 116));
    Select(old);
    document->m_pBoxGizmo->Show();
    // A box 0.5 units thick must be refused with an error box, while the gizmo keeps its 0.5
    // height.
    ChoosePrimitive(0, Vector(0, 0, 0), Vector(32, 32, 0.5f));
    const uint32_t objects = document->m_Objects.count;

    EXPECT_EQ(document->CreateObjectInGizmo(), nullptr);

    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Область пуста!");
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
    EXPECT_EQ(document->m_Objects.count, objects);
    ASSERT_EQ(document->m_Selection.count, 1u);
    EXPECT_TRUE(document->m_pBoxGizmo->IsVisible());
    EXPECT_EQ(document->m_pBoxGizmo->m_vMaxs.z, 0.5f);
}
