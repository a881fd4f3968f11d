#include "brgui/BrGuiDraw.h"

#include "brgui/Panel.h"
#include "engine/GLEntryPoints.h"
#include "tests/brgui/TestHost.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/CheckerTexture.h"
#include "tests/support/GLTestContext.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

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

TEST_F(Drawing, RoundedPanelDrawsWhatItsArcsAndQuadsDrawAndEachPixelOnce)
{
    // Checker cells sampled as they are: the quads' texture coordinates show.
    const CheckerTexture checker("panel", 0xFF0000FFu, 0xFF00FF00u);
    // Odd sizes, so that no edge falls on a whole pixel.
    const brgui_rect_s rect = {3, 2, 57, 27};
    const int r = 9;
    const auto draw = [&](bool asOnePanel)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glTexCoord2f(0.75f, 0.25f);
        if (asOnePanel)
        {
            BrGuiDrawRoundedPanel(rect, r);
            return gl.pixels();
        }
        const int right = rect.x + rect.width;
        const int bottom = rect.y + rect.height;
        BrGuiDrawArc(rect.x + r, rect.y + r, float(r), 32, 90.0f, 180.0f);
        BrGuiDrawArc(right - r, rect.y + r, float(r), 32, -180.0f, -90.0f);
        BrGuiDrawArc(right - r, bottom - r, float(r), 32, -90.0f, 0.0f);
        BrGuiDrawArc(rect.x + r, bottom - r, float(r), 32, -360.0f, -270.0f);
        BrGuiDrawTexturedQuad({rect.x + r, rect.y, rect.width - 2 * r, rect.height});
        BrGuiDrawTexturedQuad({rect.x, rect.y + r, r, rect.height - 2 * r});
        BrGuiDrawTexturedQuad({right - r, rect.y + r, r, rect.height - 2 * r});
        return gl.pixels();
    };

    glBindTexture(GL_TEXTURE_2D, checker.image.texture);
    glEnable(GL_TEXTURE_2D);
    EXPECT_EQ(draw(true), draw(false)) << "textured";
    glDisable(GL_TEXTURE_2D);
    // What is drawn next without texture coordinates of its own takes the ones the panel leaves.
    std::array<float, 4> leftByPanel{}, leftByParts{};
    draw(true);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, leftByPanel.data());
    draw(false);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, leftByParts.data());
    EXPECT_EQ(leftByPanel, leftByParts);

    // Added up, a pixel covered twice would show twice the colour: the graph editor blends its panels.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor4f(0.25f, 0.25f, 0.25f, 0.25f);
    const std::vector<Rgba> once = draw(true);
    EXPECT_EQ(once, draw(false)) << "blended";
    glDisable(GL_BLEND);
    int covered = 0;
    for (const Rgba& pixel : once)
    {
        EXPECT_TRUE(pixel.r == 0 || pixel.r == 64) << int(pixel.r);
        covered += pixel.r == 64;
    }
    // The rectangle less its four corners' outsides, about (4 - pi) r^2.
    EXPECT_NEAR(covered, rect.width * rect.height - 70, 12);
}
