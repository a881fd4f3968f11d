// The point-entity tool in the document window's views: placement on a face by the cursor ray, dragging
// the point in 2D, picking point entities, Enter and "Создать", the context menu and what it draws.
#include "tools/ToolPointEntity.h"

#include "brgui/HostBinding.h"
#include "core/EditorOptions.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/ToolKeys.h"
#include "tests/support/XfntBuilder.h"
#include "tests/tools/ToolWindow.h"

#include <QImage>

namespace
{
bool Near(QRgb pixel, int r, int g, int b)
{
    return std::abs(qRed(pixel) - r) <= 2 && std::abs(qGreen(pixel) - g) <= 2 &&
           std::abs(qBlue(pixel) - b) <= 2;
}

class PointEntityToolTest : public ToolWindowTest
{
protected:
    PointEntityToolTest()
    {
        tool = &pointTool;
        window.m_pActiveTool = &pointTool;
        standing.m_Box = {3, Vector(-16, -16, 0), Vector(16, 16, 72)};
        centred.m_Box = {3, Vector(-16, -16, -36), Vector(16, 16, 36)};
        // A floor whose top is at z = 64, seen straight down from above.
        floor = AddBrush(Vector(-192, -192, 0), Vector(192, 192, 64));
        View(VIEW_3D).m_Camera.SetPosition(Vector(0, 0, 1000));
        View(VIEW_3D).m_Camera.SetAngles(Vector(0, 0, 0));
    }

    // A left click in the 3D view at that offset from its centre; the frame before the press takes the
    // cursor ray there.
    void ClickIn3D(int dx, int dy)
    {
        MoveFromCentre(VIEW_3D, dx, dy);
        Frame(VIEW_3D);
        Press(0);
        Frame(VIEW_3D);
        Release(0);
    }

    AnsweringTool<QTE_ToolPointEntity> pointTool{&answer};
    QTE_ObjectClassDescriptor standing;
    QTE_ObjectClassDescriptor centred;
    QTE_BrushObject* floor = nullptr;
};
} // namespace

TEST_F(PointEntityToolTest, AClickOnAFloorLiftsTheClassBoxHalfAUnitOffItAndTheSkyLeavesThePoint)
{
    struct Case
    {
        QTE_ObjectClassDescriptor* objectClass;
        float z;
    };
    // Without a class the drawn default box, -16..16, is lifted.
    for (const Case& c : {Case{&standing, 64.5f}, Case{&centred, 100.5f}, Case{nullptr, 80.5f}})
    {
        pointTool.SetEntityClass(c.objectClass ? "info" : "", c.objectClass);
        ClickIn3D(0, 0);
        EXPECT_NEAR(pointTool.PlacementPoint().z, c.z, 0.01f);
        EXPECT_NEAR(pointTool.PlacementPoint().x, 0.0f, 1.0f);
        EXPECT_NEAR(pointTool.PlacementPoint().y, 0.0f, 1.0f);
    }
    EXPECT_EQ(document.m_Selection.count, 0u) << "the floor is never picked";

    const Vector before = pointTool.PlacementPoint();
    View(VIEW_3D).m_Camera.SetAngles(Vector(180, 0, 0));
    ClickIn3D(0, 0);
    EXPECT_EQ(pointTool.PlacementPoint(), before) << "a click on the sky";
}

TEST_F(PointEntityToolTest, ADragOnEmptySpaceIn2DMovesThePointInGridStepsKeepingItsDepthUntilRelease)
{
    pointTool.SetEntityClass("info", &centred);
    ClickIn3D(0, 0);
    const float depth = pointTool.PlacementPoint().z;

    MoveTo(VIEW_XY, Vector(250, 200, 0));
    Press(0);
    Frame(VIEW_XY);
    EXPECT_TRUE(pointTool.IsPlacing2D());
    MoveTo(VIEW_XY, Vector(-37, 91, 0));
    Frame(VIEW_XY);
    EXPECT_EQ(pointTool.PlacementPoint(), Vector(-32, 96, depth));
    // Only the view under the cursor moves it.
    Frame(VIEW_XZ);
    EXPECT_EQ(pointTool.PlacementPoint(), Vector(-32, 96, depth));
    EXPECT_FALSE(Release(0));
    EXPECT_FALSE(pointTool.IsPlacing2D());
    MoveTo(VIEW_XY, Vector(200, 200, 0));
    Frame(VIEW_XY);
    EXPECT_EQ(pointTool.PlacementPoint(), Vector(-32, 96, depth));
}

// The world of the map's game is 8192 units: -4096 to 4096 on each axis.
TEST_F(PointEntityToolTest, ADragInAZoomedOutViewKeepsThePointInsideTheWorld)
{
    pointTool.SetEntityClass("info", &centred);
    // Zoomed out about the origin, which stays on the view's centre.
    const float zoom = 0.02f;
    View(VIEW_XZ).m_fZoom = zoom;
    View(VIEW_XZ).m_fPanX = -WIDTH / 2.0f / zoom;
    View(VIEW_XZ).m_fPanY = HEIGHT / 2.0f / zoom;
    const Vector far(-6000, 0, 7296);
    const QPoint pixel = Pixel(VIEW_XZ, far);
    ASSERT_TRUE(Panel(VIEW_XZ).rect().contains(pixel)) << pixel.x() << " " << pixel.y();
    MoveTo(VIEW_XZ, Vector(2000, 0, 2000));
    Press(0);
    Frame(VIEW_XZ);
    ASSERT_TRUE(pointTool.IsPlacing2D());
    MoveTo(VIEW_XZ, far);
    Frame(VIEW_XZ);
    EXPECT_EQ(pointTool.PlacementPoint().x, -4096.0f);
    EXPECT_EQ(pointTool.PlacementPoint().z, 4096.0f);
    Release(0);
}

TEST_F(PointEntityToolTest, AClickOnAPointEntitySelectsItWithOneRecordAndLeavesThePoint)
{
    QTE_Entity* entity = document.CreatePointEntity("", Vector(-256, 96, 16));
    const Vector point = pointTool.PlacementPoint();
    const size_t records = UndoCount();
    Click(VIEW_XY, Vector(-256, 96, 0));
    EXPECT_TRUE(entity->m_bSelected);
    ASSERT_EQ(document.m_Selection.count, 1u);
    EXPECT_EQ(document.m_Selection[0], entity);
    EXPECT_EQ(UndoCount(), records + 1);
    EXPECT_EQ(LastUndoName(), "Выбор");
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(pointTool.PlacementPoint(), point);

    // A brush is never selected: a click on the floor's outline is a click on empty space.
    Click(VIEW_XY, Vector(192, 0, 0));
    EXPECT_FALSE(floor->m_bSelected);
}

TEST_F(PointEntityToolTest, EnterTwiceAndCreateGiveThreeEntitiesOfTheClassAtThePoint)
{
    pointTool.SetEntityClass("info_player_start", &centred);
    ClickIn3D(0, 0);
    const uint32_t entities = document.m_Entities.count;
    MoveFromCentre(VIEW_XY, 0, 0);
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_TRUE(Key(KEY_ENTER));
    EXPECT_TRUE(Key('Q')) << "every key is taken";
    window.m_pActiveTool = &pointTool;
    window.miCreateItemClick();
    ASSERT_EQ(document.m_Entities.count, entities + 3);
    // The map's classes lack the name: each is a class-less entity at the point.
    for (uint32_t i = entities; i < document.m_Entities.count; ++i)
        EXPECT_EQ(static_cast<QTE_Entity*>(document.m_Entities[i])->RenderOrigin(),
                  pointTool.PlacementPoint());
}

TEST_F(PointEntityToolTest, TheRightButtonOpensTheContextMenuAndAnOverlongClassNameIsCut)
{
    MoveFromCentre(VIEW_XY, 0, 0);
    EXPECT_FALSE(Press(2));
    Release(2);
    ASSERT_EQ(window.contextMenus.size(), 1u);
    EXPECT_EQ(window.contextMenus[0], &View(VIEW_XY));

    const std::string name(300, 'a');
    pointTool.SetEntityClass(name.c_str(), nullptr);
    EXPECT_EQ(std::string(pointTool.ClassName()), name.substr(0, 255));
}

TEST_F(PointEntityToolTest, TheBoxGuidesAndCoordinatesShowAtThePointInTheTopView)
{
    EditorOptions.m_cPointEntToolLines = {255, 255, 0};
    pointTool.SetEntityClass("info", &centred);
    ImageLibraryScope library;
    XfntBuilder font;
    for (const char c : std::string("0123456789.-"))
        font.glyph(static_cast<unsigned char>(c), 0, 4, 10, 5);
    library.dir().write("GLFont.xft", font.build());
    ASSERT_TRUE(Panel(VIEW_XY).makeCurrent());
    BrGuiInit();
    MoveFromCentre(VIEW_XZ, 0, 0);
    const QImage image = Frame(VIEW_XY);
    BrGuiShutdown();

    // The point is at the origin. The box's edge 16 to the right in the guide colour, the guides
    // beyond the box in the darker shade (255 / 384 of it).
    // Yellow of at least that brightness within a pixel of the point.
    auto yellowNear = [&image](const QPoint& at, int low, int high)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const QRgb p = image.pixel(at + QPoint(dx, dx == 0 ? dy : 0));
                if (qRed(p) >= low && qRed(p) <= high && std::abs(qRed(p) - qGreen(p)) < 8 && qBlue(p) < 40)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(yellowNear(Pixel(VIEW_XY, Vector(16, 8, 0)), 200, 255)) << "box edge";
    EXPECT_TRUE(yellowNear(Pixel(VIEW_XY, Vector(-16, -8, 0)), 200, 255)) << "box edge";
    for (const Vector& guide : {Vector(100, 0, 0), Vector(-150, 0, 0), Vector(0, 150, 0), Vector(0, -100, 0)})
        EXPECT_TRUE(yellowNear(Pixel(VIEW_XY, guide), 120, 199)) << guide.x << " " << guide.y;
    // "0.000" for x at the world point (-32 + 10, 32 + 15) and for y at (-32 - 40, 32 - 10), at zoom 1:
    // five glyphs five pixels apart from there.
    for (const Vector& label : {Vector(-22, 47, 0), Vector(-72, 22, 0)})
    {
        const QPoint at = Pixel(VIEW_XY, label);
        int left = 1 << 20, right = -1, top = 1 << 20;
        for (int y = at.y() - 12; y < at.y() + 12; ++y)
            for (int x = at.x() - 20; x < at.x() + 40; ++x)
                if (Near(image.pixel(x, y), 255, 255, 255))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
        EXPECT_EQ(left, at.x()) << label.x;
        EXPECT_EQ(right - left + 1, 4 * 5 + 4) << label.x;
        EXPECT_EQ(top, at.y()) << label.x;
    }
}
