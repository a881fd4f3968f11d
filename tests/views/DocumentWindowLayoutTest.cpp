/*
 * Checks the pure functions that lay out a document window's four viewport panels. The layout
 * vector holds the column share in x and the row share in y, as percentages given to the top left
 * panel. QTE_LayoutPanels turns the outer window size and the shares into panel rectangles,
 * QTE_SplitterModeAt finds which splitter a point lies on, QTE_DragSplitter turns a drag position
 * into new shares, and QTE_ToggleMaximizedLayout switches one panel between filling the area and
 * halves.
 */
#include "views/DocumentWindowLayout.h"

#include <gtest/gtest.h>

namespace
{
TEST(DocumentWindowLayout, PanelsShareTheOuterSizeLessTheFrame)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        Vector layout;
        QTE_PanelLayout panels;
    };
    // W = width - 32, H = height - 48; panels: top left, top right, bottom right, bottom left.
    const Case cases[] = {
        {"halves",
         549,
         560,
         Vector(50, 50, 0),
         {{{4, 4, 258, 256}, {266, 4, 258, 256}, {266, 264, 258, 256}, {4, 264, 258, 256}}}},
        {"quarter column, three-quarter row",
         1032,
         1048,
         Vector(25, 75, 0),
         {{{4, 4, 250, 750}, {258, 4, 750, 750}, {258, 758, 750, 250}, {4, 758, 250, 250}}}},
        {"odd sizes truncate",
         550,
         561,
         Vector(50, 50, 0),
         {{{4, 4, 259, 256}, {267, 4, 259, 256}, {267, 264, 259, 256}, {4, 264, 259, 256}}}},
        {"top left maximized",
         1032,
         1048,
         Vector(100, 100, 0),
         {{{4, 4, 1000, 1000}, {1008, 4, 0, 1000}, {1008, 1008, 0, 0}, {4, 1008, 1000, 0}}}},
        {"bottom right maximized",
         1032,
         1048,
         Vector(0, 0, 0),
         {{{4, 4, 0, 0}, {8, 4, 1000, 0}, {8, 8, 1000, 1000}, {4, 8, 0, 1000}}}},
    };
    // For "halves", W = 549 - 32 = 517, and 517 × 50 % = 258.5 truncates to 258 for both columns;
    // the right column starts at 4 + 258 + 4 = 266. H = 560 - 48 = 512 gives rows of 256, the
    // bottom one starting at 4 + 256 + 4 = 264.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QTE_PanelLayout panels = QTE_LayoutPanels(c.width, c.height, c.layout);
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(panels[i].left, c.panels[i].left);
            EXPECT_EQ(panels[i].top, c.panels[i].top);
            EXPECT_EQ(panels[i].width, c.panels[i].width);
            EXPECT_EQ(panels[i].height, c.panels[i].height);
        }
    }
}

TEST(DocumentWindowLayout, TheSplitterIsTheGapBetweenThePanels)
{
    const QTE_PanelLayout panels = QTE_LayoutPanels(549, 560, Vector(50, 50, 0));
    struct Case
    {
        int x;
        int y;
        QTE_SplitterMode mode;
    };
    // Columns: between panel 1's width and panel 2's left (258 < x < 266); rows: between panel 1's
    // bottom and panel 4's top (260 < y < 264).
    const Case cases[] = {{259, 100, SPLITTER_COLUMNS}, {100, 262, SPLITTER_ROWS}, {264, 262, SPLITTER_BOTH},
                          {258, 100, SPLITTER_NONE},    {266, 100, SPLITTER_NONE}, {100, 260, SPLITTER_NONE},
                          {100, 264, SPLITTER_NONE}};
    // The gap's edges belong to no splitter: x 258 and 266 and y 260 and 264 give SPLITTER_NONE,
    // and a point inside both gaps gives SPLITTER_BOTH.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(QTE_SplitterModeAt(panels, c.x, c.y), c.mode);
    }
}

TEST(DocumentWindowLayout, DraggingSetsTheSharesOfItsModeClampedToTheWindow)
{
    struct Case
    {
        const char* name;
        QTE_SplitterMode mode;
        int x;
        int y;
        int clientWidth;
        int clientHeight;
        float shareX;
        float shareY;
    };
    // A share is the drag position over the client size times 100, clamped to 0..100: 250/1000
    // gives 25 and 125/500 gives 25. A single-axis mode keeps the other share at 50, a zero client
    // size gives 0 and 0, and SPLITTER_NONE leaves the layout as it was.
    const Case cases[] = {
        {"columns", SPLITTER_COLUMNS, 250, 900, 1000, 500, 25, 50},
        {"rows", SPLITTER_ROWS, 900, 125, 1000, 500, 50, 25},
        {"both", SPLITTER_BOTH, 750, 375, 1000, 500, 75, 75},
        {"to the right edge and beyond", SPLITTER_COLUMNS, 1200, 0, 1000, 500, 100, 50},
        {"beyond the top", SPLITTER_ROWS, 0, -40, 1000, 500, 50, 0},
        {"zero client size", SPLITTER_BOTH, 10, 10, 0, 0, 0, 0},
        {"no drag", SPLITTER_NONE, 10, 10, 1000, 500, 50, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vector layout =
            QTE_DragSplitter(c.mode, Vector(50, 50, 0), c.x, c.y, c.clientWidth, c.clientHeight);
        EXPECT_FLOAT_EQ(layout.x, c.shareX);
        EXPECT_FLOAT_EQ(layout.y, c.shareY);
    }
}

TEST(DocumentWindowLayout, MaximizeGivesTheAreaToOneViewportAndTogglesBack)
{
    struct Case
    {
        int viewport;
        float x;
        float y;
    };
    // Maximizing panel 0 (top left) gives (100, 100), panel 1 (top right) (0, 100), panel 2
    // (bottom right) (0, 0) and panel 3 (bottom left) (100, 0); -1 leaves the layout unchanged.
    const Case cases[] = {{0, 100, 100}, {1, 0, 100}, {2, 0, 0}, {3, 100, 0}, {-1, 40, 60}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.viewport);
        const Vector maximized = QTE_ToggleMaximizedLayout(Vector(40, 60, 0), c.viewport);
        EXPECT_FLOAT_EQ(maximized.x, c.x);
        EXPECT_FLOAT_EQ(maximized.y, c.y);
        if (c.viewport >= 0)
        {
            // Whichever viewport asks, a maximized layout returns to halves.
            const Vector back = QTE_ToggleMaximizedLayout(maximized, (c.viewport + 1) % 4);
            EXPECT_FLOAT_EQ(back.x, 50);
            EXPECT_FLOAT_EQ(back.y, 50);
        }
    }
    // A splitter dragged to an edge counts as maximized.
    const Vector dragged = QTE_ToggleMaximizedLayout(Vector(100, 30, 0), 2);
    EXPECT_FLOAT_EQ(dragged.x, 50);
    EXPECT_FLOAT_EQ(dragged.y, 50);
}
} // namespace
