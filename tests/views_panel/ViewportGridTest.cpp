// Grid snapping and the depth a view takes from the other views of its window.
#include "views/Viewport.h"

#include "core/KeyStates.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

#include <gtest/gtest.h>

namespace
{
// The default layout (3D, XY, XZ, YZ) with every panel 200 x 100 pixels at zoom 2.
struct FourViewWindow : TQteDocumentWindow
{
    QTE_Viewport* views[4];

    FourViewWindow()
    {
        for (int i = 0; i < 4; ++i)
        {
            views[i] = m_pViewports[i].get();
            m_pPanels[i]->resize(200, 100);
            views[i]->m_fZoom = 2.0f;
        }
    }
};

// The view centres: x = 50 + pan x, y = -25 + pan y at zoom 2 on a 200 x 100 pane.
void Pan(QTE_Viewport* view, float x, float y)
{
    view->m_fPanX = x;
    view->m_fPanY = y;
}
} // namespace

TEST(ViewportGrid, SnappingIsOffWithAltOrWithTheWindowsGridOff)
{
    FourViewWindow window;
    Vector point(17, 47.9f, -17);
    window.views[1]->SnapToGrid(point);
    EXPECT_EQ(point, Vector(32, 32, -32));

    window.m_bGridOn = false;
    Vector unsnapped(17, 18, 19);
    window.views[1]->SnapToGrid(unsnapped);
    EXPECT_EQ(unsnapped, Vector(17, 18, 19));

    window.m_bGridOn = true;
    QTE_SetKeyDown(VK_MENU, true);
    window.views[1]->SnapToGrid(unsnapped);
    QTE_ClearKeyStates();
    EXPECT_EQ(unsnapped, Vector(17, 18, 19));
}

TEST(ViewportGrid, DepthComesFromTheFirstViewShowingTheAxis)
{
    FourViewWindow window;
    Pan(window.views[0], 10, 200); // 3D: centre (60, 175)
    Pan(window.views[1], 20, 300); // XY: centre (70, 275)
    Pan(window.views[2], 30, 400); // XZ: centre (80, 375)
    Pan(window.views[3], 40, 500); // YZ: centre (90, 475)

    EXPECT_EQ(window.views[1]->GetDepthFromOtherViews(), 375.0f) << "XY: the XZ view's vertical Z";
    EXPECT_EQ(window.views[2]->GetDepthFromOtherViews(), 175.0f) << "XZ: the 3D view's vertical Y";
    EXPECT_EQ(window.views[3]->GetDepthFromOtherViews(), 60.0f) << "YZ: the 3D view's horizontal X";

    QTE_Viewport alone;
    alone.SetViewMode(QTE_Viewport::VIEW_XY);
    EXPECT_EQ(alone.GetDepthFromOtherViews(), 0.0f);
    FourViewWindow flat;
    for (QTE_Viewport* view : flat.views)
        view->SetViewMode(QTE_Viewport::VIEW_XY);
    EXPECT_EQ(flat.views[1]->GetDepthFromOtherViews(), 0.0f) << "no view shows Z";
}

TEST(ViewportGrid, AMenuPointBecomesASnappedWorldPointWithDepth)
{
    FourViewWindow window;
    Pan(window.views[0], 10, 0); // 3D: centre y = -25
    Pan(window.views[1], 0, 0);
    Pan(window.views[2], 0, 60); // XZ: centre z = 35

    // XZ view at (66, 20): x = 33, z = -10 + 60 = 50; snapped to 32 and 64; y from the 3D view.
    EXPECT_EQ(window.views[2]->WorldPointAt(66, 20), Vector(32, -25, 64));
    // XY view at (66, 20): x 33 → 32, y -10 → 0; z from the XZ view's centre.
    EXPECT_EQ(window.views[1]->WorldPointAt(66, 20), Vector(32, 0, 35));
}
