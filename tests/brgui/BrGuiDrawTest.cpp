#include "brgui/BrGuiDraw.h"

#include "brgui/Panel.h"
#include "engine/GLEntryPoints.h"
#include "tests/brgui/TestHost.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace
{
constexpr int WIDTH = 64;
constexpr int HEIGHT = 32;

// Untextured white drawing into a black WIDTH x HEIGHT framebuffer, pixel coordinates from the top-left.
class Drawing : public testing::Test
{
protected:
    Drawing()
    {
        qe_gl_setup_2d(gl.descriptor());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        UseTestHost();
    }

    Rgba At(int x, int row) const { return gl.pixel(x, HEIGHT - 1 - row); }

    GLTestContext gl{WIDTH, HEIGHT};
};
} // namespace

TEST_F(Drawing, ArcFansFromTheCentreAndEndsForAnyRange)
{
    // From 90 to 180 degrees: from (cx - r, cy) to (cx, cy - r), the upper-left quarter.
    BrGuiDrawArc(20, 20, 10.0f, 16, 90.0f, 180.0f);
    EXPECT_EQ(At(15, 15), WHITE);
    EXPECT_EQ(At(25, 25), BLACK);
    EXPECT_EQ(At(15, 25), BLACK);

    // An empty or reversed range, or no segments, must come back.
    glClear(GL_COLOR_BUFFER_BIT);
    BrGuiDrawArc(20, 20, 10.0f, 16, 90.0f, 90.0f);
    BrGuiDrawArc(20, 20, 10.0f, 16, 180.0f, 90.0f);
    BrGuiDrawArc(20, 20, 10.0f, 0, 0.0f, 360.0f);
    EXPECT_EQ(At(15, 15), BLACK);
}

TEST_F(Drawing, RoundedPanelFillsAllButItsCorners)
{
    BrGuiDrawRoundedPanel({10, 5, 40, 20}, 6);
    EXPECT_EQ(At(30, 15), WHITE);
    EXPECT_EQ(At(11, 15), WHITE);
    EXPECT_EQ(At(48, 15), WHITE);
    EXPECT_EQ(At(30, 6), WHITE);
    EXPECT_EQ(At(12, 13), WHITE);
    // The corners themselves stay out, and so does everything beyond the rectangle.
    for (const auto& [x, row] : {std::pair{10, 5}, {49, 5}, {49, 24}, {10, 24}, {8, 15}, {30, 27}})
        EXPECT_EQ(At(x, row), BLACK) << x << ", " << row;
}

TEST_F(Drawing, ChildPanelIsDrawnWithItsParentsOffsetAndHiddenOneIsNot)
{
    const uint8_t white[4] = {255, 255, 255, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glEnable(GL_TEXTURE_2D);

    CPanel parent(4, 2, 50, 25);
    CPanel* child = parent.AddChild(std::make_unique<CPanel>(10, 5, 8, 8));
    child->m_iBackground = int32_t(texture);
    CPanel* hidden = parent.AddChild(std::make_unique<CPanel>(30, 5, 8, 8));
    hidden->m_iBackground = int32_t(texture);
    hidden->m_bVisible = false;
    parent.Render();

    // The child covers (14, 7) to (22, 15) of the framebuffer.
    EXPECT_EQ(At(13, 10), BLACK);
    EXPECT_EQ(At(15, 8), WHITE);
    EXPECT_EQ(At(21, 14), WHITE);
    EXPECT_EQ(At(23, 10), BLACK);
    EXPECT_EQ(At(36, 10), BLACK);
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
}
