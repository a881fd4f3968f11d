/*
 * Runs the model-lighting switch against a real GL context. Enabling it must turn on lighting,
 * light 0, colour material and normalisation, turn face culling off, set the cull face to back,
 * and place light 0 where the model-view matrix puts the given point. Disabling it turns the
 * lighting states off but leaves normalisation on.
 */
#include "engine/GLEntryPoints.h"

#include "core/ModelLighting.h"
#include "tests/support/GLTestContext.h"

#include <array>
#include <gtest/gtest.h>

namespace
{
// Reads one four-float parameter of light 0 back from GL.
std::array<GLfloat, 4> Light(GLenum parameter)
{
    std::array<GLfloat, 4> value{};
    glGetLightfv(GL_LIGHT0, parameter, value.data());
    return value;
}
} // namespace

TEST(ModelLighting, EnableSetsLightAtModelViewPosition)
{
    GLTestContext context;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glCullFace(GL_FRONT);
    QTE_EnableModelLighting(Vector(0.0f, 0.0f, 5.0f));

    for (GLenum capability : {GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL, GL_NORMALIZE})
        EXPECT_TRUE(glIsEnabled(capability)) << capability;
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint cullFace = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    EXPECT_EQ(cullFace, GL_BACK);
    // GL transforms the light at (0,0,5) by the translation (1,2,3) and stores it in eye space as
    // (1,2,8); w 1 marks a positional light.
    EXPECT_EQ(Light(GL_POSITION), (std::array<GLfloat, 4>{1.0f, 2.0f, 8.0f, 1.0f}));
    EXPECT_EQ(Light(GL_DIFFUSE), (std::array<GLfloat, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Light(GL_SPECULAR), (std::array<GLfloat, 4>{1.0f, 1.0f, 1.0f, 1.0f}));

    QTE_DisableModelLighting();
    for (GLenum capability : {GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL})
        EXPECT_FALSE(glIsEnabled(capability)) << capability;
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
}

TEST(ModelLighting, LitFaceTowardsLightTakesItsColour)
{
    GLTestContext context(8, 8);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    QTE_EnableModelLighting(Vector(0.0f, 0.0f, 10.0f));
    auto drawQuad = []
    {
        glColor3f(0.0f, 1.0f, 0.0f);
        glBegin(GL_QUADS);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
    };
    drawQuad();
    const Rgba lit = context.pixel(4, 4);
    // The face looks straight at the light: full green from the diffuse term, no red or blue.
    EXPECT_GE(lit.g, 250);
    EXPECT_EQ(lit.r, 0);
    EXPECT_EQ(lit.b, 0);

    // Unlit, the same face shows its colour as given.
    QTE_DisableModelLighting();
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.0f, 0.5f, 0.0f);
    glRecti(-1, -1, 1, 1);
    // Half intensity reads back as about 128 out of 255.
    EXPECT_NEAR(context.pixel(4, 4).g, 128, 1);
}
