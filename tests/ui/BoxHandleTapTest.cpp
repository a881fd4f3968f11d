// A press on a handle of the selection's box let go where it was pressed, in the main window's flat
// views: the map, its history and its caption stay as they were, whatever is selected, also a brush off
// the grid, whose sides and centre lie between the grid points nearest the cursor.
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/EditorHandles.h"
#include "document/Entity.h"
#include "document/SelectableObject.h"
#include "tests/ui/MapInMainWindow.h"
#include "tests/ui/MapModifiedMark.h"
#include "ui/QteTerrainEditor.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int VIEW_XZ = 2;
constexpr int VIEW_YZ = 3;

constexpr const char* TARGET_FGD = "@SolidClass = worldspawn : \"World\" []\n"
                                   "@PointClass size(-8 -8 -8, 8 8 8) = info_target : \"Target\" []\n";

class BoxHandleTap : public MapInMainWindow
{
protected:
    BoxHandleTap() : MapInMainWindow(TARGET_FGD) {}

    // The map's one object of the kind.
    QTE_SelectableObject* Only(int kind) const
    {
        QTE_SelectableObject* found = nullptr;
        for (QTE_SelectableObject* object : Document().m_Objects)
        {
            if (object->Classify() == kind && object != Document().m_pWorldspawn)
                found = found ? nullptr : object;
        }
        return found;
    }
    // A box brush drawn with the brush tool in the front view from one corner to the other, one grid
    // step deep, and made with Enter.
    void DrawFrontBrush(const Vector& from, const Vector& to)
    {
        ClickButton("btNewBrush");
        Drag(VIEW_XZ, from, to);
        Key(Qt::Key_Return);
    }
    // Every flat view shows the world point at its middle.
    void CentreViewsOn(const Vector& world)
    {
        for (const int view : {VIEW_XY, VIEW_XZ, VIEW_YZ})
        {
            QTE_Viewport& viewport = View(view);
            viewport.m_fPanX = world[viewport.m_iAxisX] - Panel(view).width() / 2.0f;
            viewport.m_fPanY = world[viewport.m_iAxisY] + Panel(view).height() / 2.0f;
        }
    }

    // The terrain tool shows it.
    TQteTerrainEditor* terrainEditor = new TQteTerrainEditor(window.get());
};

bool OnGrid(float value, int step)
{
    return static_cast<int>(value) % step == 0;
}
} // namespace

TEST_F(BoxHandleTap, APressLetGoWithoutMotionOnAnyHandleChangesNothing)
{
    const struct
    {
        const char* object;
        int kind;
        std::function<void()> make;
        // The top view picks brushes and terrain on their outlines, entities inside.
        bool pickedOnOutline;
    } selections[] = {
        // 32 wide and 112 high as a wall's trim, its bottom and its centre between the points of grid 32.
        {"an off-grid brush", SO_BRUSH, [this] { DrawFrontBrush(Vector(16, 0, -48), Vector(48, 0, 64)); },
         true},
        {"a point entity", SO_ENTITY, [this] { PlaceEntity(Vector(-88, 72, 0)); }, false},
        {"terrain", SO_TERRAIN_BRUSH, [this] { DrawTerrain(Vector(32, -96, 0), Vector(96, -32, 0)); }, true},
    };
    for (const auto& selection : selections)
    {
        SCOPED_TRACE(selection.object);
        map->m_iGridStep = 16;
        selection.make();
        ClickButton("btSelectionTool");
        QTE_SelectableObject* object = Only(selection.kind);
        ASSERT_NE(object, nullptr) << Entries();
        const Vector centre = object->BoundsCentre();
        CentreViewsOn(centre);
        map->m_iGridStep = 32;
        if (selection.kind == SO_BRUSH)
        {
            const BBox& placed = object->m_Bounds;
            ASSERT_EQ(placed.mins.z, -48.0f);
            ASSERT_EQ(placed.maxs.z, 64.0f);
            ASSERT_EQ(placed.maxs.y - placed.mins.y, 16.0f);
            ASSERT_FALSE(OnGrid(placed.mins.y, 32) && OnGrid(placed.maxs.y, 32)) << "one side off the grid";
        }

        Key(Qt::Key_Escape);
        ASSERT_EQ(Document().m_Selection.count, 0u);
        Click(VIEW_XY, Vector(selection.pickedOnOutline ? object->m_Bounds.mins.x : centre.x, centre.y, 0));
        QTE_BoxGizmo& box = *Document().m_pBoxGizmo;
        ASSERT_EQ(Document().m_Selection.count, 1u);
        ASSERT_EQ(Document().m_Selection[0], object);
        ASSERT_TRUE(box.IsVisible());
        ASSERT_EQ(box.m_iMode, QTE_BoxGizmo::MODE_RESIZE);

        for (const int view : {VIEW_XY, VIEW_XZ, VIEW_YZ})
        {
            for (int handle = 0; handle < QTE_BoxGizmo::HANDLE_COUNT; ++handle)
            {
                SCOPED_TRACE("view " + std::to_string(view) + ", handle " + std::to_string(handle));
                const std::string before = Saved();
                const std::vector<std::string> entries = HistoryEntries();
                const BBox start = object->m_Bounds;
                // The frame lays the handles out for this view; the cursor rests on one.
                Frame(view);
                const QPoint pixel = Pixel(view, box.m_Handles[handle]->m_vPosition);
                ASSERT_TRUE(Panel(view).rect().contains(pixel)) << pixel.x() << " " << pixel.y();
                MoveTo(view, box.m_Handles[handle]->m_vPosition);
                // The pick's frame presses the handle; the frames after it are the drag's.
                Press(view, 3);
                EXPECT_EQ(box.m_pActiveHandle, box.m_Handles[handle]) << "the handle was not pressed";
                Release(view);
                Frame(view);

                EXPECT_EQ(object->m_Bounds.mins, start.mins);
                EXPECT_EQ(object->m_Bounds.maxs, start.maxs);
                EXPECT_EQ(HistoryEntries(), entries) << Entries();
                EXPECT_EQ(ShownCaption(*map), LastSaved()) << "the map was marked";
                EXPECT_EQ(Difference(Saved(), before), "");
                EXPECT_TRUE(Document().m_Selection.count == 1 && Document().m_Selection[0] == object);
            }
        }
    }
}
