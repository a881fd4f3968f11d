// Finding the map again after getting lost in the views: Вид > "Отцентровать вьюпорты" brings the selection,
// or the whole map, into every view; a map opened from its file shows its camera turned to the map when
// the camera saved with it looked elsewhere.
#include "core/BBox.h"
#include "document/Document.h"
#include "document/SelectableObject.h"
#include "tests/ui/MapViewsInput.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QPointF>

#include <string>
#include <vector>

namespace
{
class CameraFindsTheMap : public MapViewsInput
{
protected:
    // The brushes of the map, drawn in the top view between the corners.
    std::vector<QTE_SelectableObject*> DrawBrushes(TQteDocumentWindow* map,
                                                   const std::vector<std::pair<Vector, Vector>>& corners)
    {
        for (const auto& [from, to] : corners)
            DrawBrush(map, from, to);
        std::vector<QTE_SelectableObject*> brushes;
        for (QTE_SelectableObject* object : map->m_pDocument->m_Objects)
        {
            if (object->Classify() == SO_BRUSH)
                brushes.push_back(object);
        }
        EXPECT_EQ(brushes.size(), corners.size());
        return brushes;
    }

    // The user looks away: the 3D camera flown off and turned to the sky, the 2D views panned far off.
    static void LookAway(TQteDocumentWindow* map)
    {
        QTE_Camera& camera = map->m_pViewports[VIEW_3D]->m_Camera;
        camera.SetPosition(Vector(6000, -5000, 3000));
        camera.SetAngles(Vector(170, 0, 120));
        for (int view = 1; view < TQteDocumentWindow::VIEWPORT_COUNT; ++view)
        {
            map->m_pViewports[view]->m_fPanX = 3500;
            map->m_pViewports[view]->m_fPanY = -3000;
        }
    }

    // The pixels where the view's last frame shows the box's corners, all inside its panel.
    static testing::AssertionResult Shows(const TQteDocumentWindow* map, int view, const BBox& box)
    {
        const QTE_Viewport& viewport = *map->m_pViewports[view];
        for (int corner = 0; corner < 8; ++corner)
        {
            const Vector point((corner & 1) ? box.maxs.x : box.mins.x, (corner & 2) ? box.maxs.y : box.mins.y,
                               (corner & 4) ? box.maxs.z : box.mins.z);
            QPointF pixel;
            if (!ShownAt(map, view, point, pixel))
                return testing::AssertionFailure() << "view " << view << ": a corner is behind the camera";
            if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() > viewport.ClientWidth() ||
                pixel.y() > viewport.ClientHeight())
                return testing::AssertionFailure()
                       << "view " << view << ": a corner at " << pixel.x() << " " << pixel.y() << " outside "
                       << viewport.ClientWidth() << " x " << viewport.ClientHeight();
        }
        return testing::AssertionSuccess();
    }
};

BBox Around(const std::vector<QTE_SelectableObject*>& objects)
{
    BBox box = objects.front()->m_Bounds;
    for (const QTE_SelectableObject* object : objects)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            box.mins[axis] = std::min(box.mins[axis], object->m_Bounds.mins[axis]);
            box.maxs[axis] = std::max(box.maxs[axis], object->m_Bounds.maxs[axis]);
        }
    }
    return box;
}
} // namespace

TEST_F(CameraFindsTheMap, CentringShowsTheSelectionOrWithNoneTheWholeMapInEveryView)
{
    TQteDocumentWindow* map = NewMap();
    const std::vector<QTE_SelectableObject*> brushes = DrawBrushes(
        map, {{Vector(-64, -64, 0), Vector(64, 64, 0)}, {Vector(128, 96, 0), Vector(192, 160, 0)}});
    ASSERT_EQ(brushes.size(), 2u);

    // Nothing selected: the whole map.
    LookAway(map);
    Draw(map);
    EXPECT_FALSE(Shows(map, VIEW_3D, Around(brushes)));
    Item("miCenterViewports")->trigger();
    Draw(map);
    for (int view = 0; view < TQteDocumentWindow::VIEWPORT_COUNT; ++view)
        EXPECT_TRUE(Shows(map, view, Around(brushes)));

    // The second brush selected: the views centre on it.
    Choose("btSelectionTool");
    MoveTo(map, VIEW_XY, brushes[1]->BoundsCentre());
    Click();
    ASSERT_TRUE(brushes[1]->m_bSelected);
    LookAway(map);
    Item("miCenterViewports")->trigger();
    Draw(map);
    for (int view = 0; view < TQteDocumentWindow::VIEWPORT_COUNT; ++view)
    {
        EXPECT_TRUE(Shows(map, view, brushes[1]->m_Bounds));
        QPointF centre;
        ASSERT_TRUE(ShownAt(map, view, brushes[1]->BoundsCentre(), centre));
        const QTE_Viewport& viewport = *map->m_pViewports[view];
        EXPECT_NEAR(centre.x(), viewport.ClientWidth() / 2.0, 2.0) << "view " << view;
        EXPECT_NEAR(centre.y(), viewport.ClientHeight() / 2.0, 2.0) << "view " << view;
    }
    EXPECT_EQ(map->m_vLayout.x, 50.0f);
    EXPECT_EQ(map->m_vLayout.y, 50.0f);
}

// The camera saved with a map comes back with it while it shows the map; one that shows none of it is
// turned to the map.
TEST_F(CameraFindsTheMap, AnOpenedMapShowsItsMapInThe3DView)
{
    const std::string path = app.dir().file("карта.tqm");
    for (const bool lost : {false, true})
    {
        TQteDocumentWindow* map = NewMap();
        const std::vector<QTE_SelectableObject*> brushes =
            DrawBrushes(map, {{Vector(-96, -64, 0), Vector(64, 32, 0)}});
        ASSERT_EQ(brushes.size(), 1u);
        const BBox bounds = brushes[0]->m_Bounds;
        QTE_Camera& camera = map->m_pViewports[VIEW_3D]->m_Camera;
        if (lost)
            LookAway(map);
        else
        {
            camera.SetPosition(Vector(-300, -700, 400));
            camera.SetAngles(Vector(60, 0, 20));
        }
        const Vector position = camera.m_vPosition;
        const Vector angles = camera.m_vAngles;
        Draw(map);
        EXPECT_EQ(Shows(map, VIEW_3D, bounds), !lost);
        prompts.savePaths.push_back(path);
        Item("miSaveAs")->trigger();
        CloseMap();

        prompts.openPaths.push_back(path);
        Item("miOpen")->trigger();
        TQteDocumentWindow* opened = window->ActiveDocumentWindow();
        ASSERT_NE(opened, nullptr);
        ASSERT_EQ(Brushes(opened), 1);
        Draw(opened);
        EXPECT_TRUE(Shows(opened, VIEW_3D, bounds)) << (lost ? "lost" : "seen");
        const QTE_Camera& reopened = opened->m_pViewports[VIEW_3D]->m_Camera;
        if (!lost)
            EXPECT_EQ(reopened.m_vPosition, position) << "the saved camera that shows the map is kept";
        EXPECT_EQ(reopened.m_vAngles, angles) << "the camera keeps its direction";
        CloseMap();
    }
}
