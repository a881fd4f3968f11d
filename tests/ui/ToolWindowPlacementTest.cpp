/*
 * Checks, for six layouts of four viewports, that QTE_ToolWindowPosition centres the frame across
 * the main window and sets its top by which panels show a 3D view: 20 below the top of a panel in
 * the other half (380 + 20 = 400, 80 + 20 = 100), or centred vertically when no panel is 3D.
 */
#include "ui/ToolWindowPlacement.h"

#include <gtest/gtest.h>

namespace
{
struct PlacementCase
{
    const char* name;
    std::array<bool, 4> is3D;
    // Expected y of the frame's top-left corner.
    int expectedTop;
};

// Main window (100, 50)-(900 x 600); panels' tops 80, 80, 380, 380; a frame of 200 x 100.
TEST(ToolWindowPlacement, KeepsOffTheHalfShowingThe3DView)
{
    const QRect mainWindow(100, 50, 800, 600);
    const QSize frame(200, 100);
    const int panelTops[4] = {80, 80, 380, 380};
    const PlacementCase cases[] = {
        {"first is 3D: below the fourth's top", {true, false, false, false}, 400},
        {"second is 3D: below the fourth's top", {false, true, false, false}, 400},
        {"first and third are 3D: the first wins", {true, false, true, false}, 400},
        {"third is 3D: below the first's top", {false, false, true, false}, 100},
        {"fourth is 3D: below the first's top", {false, false, false, true}, 100},
        {"no 3D view: centred", {false, false, false, false}, 50 + (600 - 100) / 2},
    };
    for (const PlacementCase& c : cases)
    {
        std::array<QTE_PlacementViewport, 4> viewports;
        for (int i = 0; i < 4; ++i)
            viewports[i] = {c.is3D[i], panelTops[i]};
        const QPoint at = QTE_ToolWindowPosition(mainWindow, frame, viewports);
        // Every case centres horizontally: 100 + (800 - 200) / 2 = 400.
        EXPECT_EQ(at.x(), 100 + (800 - 200) / 2) << c.name;
        EXPECT_EQ(at.y(), c.expectedTop) << c.name;
    }
}
} // namespace
