// The terrain tool with its window, worked through a map's views as the user works it: terrain drawn in
// the XY view, its face picked and raised from the 3D view.
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tests/ui/MapViewsInput.h"
#include "tools/ToolTerrain.h"
#include "ui/QteTerrainEditor.h"
#include "views/Camera.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace
{
class TerrainToolInViews : public MapViewsInput
{
protected:
    // Terrain over the XY square from (0, 0) to (256, 256), drawn with the terrain tool and Enter, and the
    // 3D camera high above its middle looking straight down; its top face.
    QTE_TerrainFace* TerrainSeenFromAbove(TQteDocumentWindow* map)
    {
        Choose("btTerrainTool");
        DragFrom(map, Vector(0, 0, 0), Vector(256, 256, 0));
        Release();
        Key(Qt::Key_Return);
        const QTE_Document& document = *map->m_pDocument;
        EXPECT_EQ(document.m_TerrainBrushes.count, 1u);
        if (document.m_TerrainBrushes.count != 1)
            return nullptr;
        QTE_TerrainFace* top = static_cast<QTE_TerrainBrush*>(document.m_TerrainBrushes[0])->m_pFaces[0];
        QTE_Camera& camera = map->m_pViewports[VIEW_3D]->m_Camera;
        camera.SetPosition(Vector(128, 128, top->m_vCorners[0].z + 512));
        camera.SetAngles(Vector(0, 0, 0));
        Draw(map);
        return top;
    }
    static float Highest(const QTE_TerrainFace& face)
    {
        float highest = -1e9f;
        for (const Vector& vertex : face.m_GridVertices)
            highest = std::max(highest, vertex.z);
        return highest;
    }
    static bool AnyViewHoldsTheMouse(const TQteDocumentWindow* map)
    {
        for (const auto& viewport : map->m_pViewports)
            if (viewport->m_bCursorCaptured)
                return true;
        return false;
    }

    TQteTerrainEditor* terrainEditor = new TQteTerrainEditor(window.get());
};

TEST_F(TerrainToolInViews, AQuickClickIn3DPicksTheFaceAndLeavesTheMouseAndTheCameraAlone)
{
    TQteDocumentWindow* map = NewMap();
    QTE_TerrainFace* top = TerrainSeenFromAbove(map);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(terrainEditor->isVisible());
    MoveTo(map, VIEW_3D);
    // Off the view's middle, where a held mouse would be put back to.
    cursor.x += 24;
    cursor.y += 16;
    const int x = cursor.x;
    const int y = cursor.y;
    const Vector angles = map->m_pViewports[VIEW_3D]->m_Camera.m_vAngles;

    // A tap: the press and the release come together, before the frame that runs the pick.
    Press();
    Release();
    Draw(map);
    EXPECT_EQ(terrainEditor->editedFace, top);
    EXPECT_FALSE(AnyViewHoldsTheMouse(map));
    Draw(map);
    Draw(map);
    EXPECT_EQ(cursor.x, x) << "the pointer stays where the user left it";
    EXPECT_EQ(cursor.y, y);
    EXPECT_EQ(map->m_pViewports[VIEW_3D]->m_Camera.m_vAngles, angles) << "the camera does not turn";

    // The raise button answers, and a held button raises the face under the cursor, a release stops it.
    QTest::mouseClick(terrainEditor->btRaiseLower, Qt::LeftButton);
    auto* terrain = static_cast<QTE_ToolTerrain*>(map->m_pActiveTool);
    ASSERT_NE(terrain->ActiveSubTool(), nullptr);
    const float flat = Highest(*top);
    Press();
    Draw(map);
    Release();
    const float raised = Highest(*top);
    EXPECT_GT(raised, flat);
    Draw(map);
    EXPECT_EQ(Highest(*top), raised);
}

TEST_F(TerrainToolInViews, AQuickClickIn2DStartsNoBoxThatFollowsTheCursor)
{
    TQteDocumentWindow* map = NewMap();
    ASSERT_NE(TerrainSeenFromAbove(map), nullptr);
    QTE_Document& document = *map->m_pDocument;
    MoveTo(map, VIEW_XY, Vector(512, 512, 0));
    Press();
    Release();
    Draw(map);
    EXPECT_FALSE(document.m_pBoxGizmo->m_bCreating);
    EXPECT_FALSE(AnyViewHoldsTheMouse(map));
}
} // namespace
