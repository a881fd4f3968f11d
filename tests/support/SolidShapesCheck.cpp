/*
 * Draws a sphere, a cone and a cylinder one at a time under an orthographic view. After each, it
 * expects white at the framebuffer's centre, black in a corner and no GL error, tagging each
 * failure with the shape's name.
 */
#include "engine/GLEntryPoints.h"

#include "tests/support/SolidShapesCheck.h"

#include "engine/GlutShapes.h"
#include "tests/support/GLTestContext.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

void ExpectSolidShapesDrawn(GLTestContext& gl)
{
    const std::pair<const char*, std::function<void()>> shapes[] = {
        {"sphere", [] { QTE_SolidSphere(0.5, 16, 16); }},
        {"cone", [] { QTE_SolidCone(0.5, 0.5, 16, 16); }},
        {"cylinder", [] { QTE_SolidCylinder(0.5, 0.5, 16, 16); }},
    };
    glViewport(0, 0, gl.width(), gl.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The depth range of -2 to 2 holds shapes of radius and height 0.5, so no part is clipped
    // away.
    glOrtho(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    // With lighting and culling off, every fragment is the plain white colour whatever its normals
    // or winding.
    glDisable(GL_CULL_FACE);
    glColor3f(1, 1, 1);
    glClearColor(0, 0, 0, 1);
    for (const auto& [name, draw] : shapes)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        EXPECT_EQ(gl.pixel(gl.width() / 2, gl.height() / 2), (Rgba{255, 255, 255, 255})) << name;
        // Pixel (1, 1) maps to about -0.97 in a 64-pixel view, outside any shape of radius 0.5.
        EXPECT_EQ(gl.pixel(1, 1), (Rgba{0, 0, 0, 255})) << name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name;
    }
}
