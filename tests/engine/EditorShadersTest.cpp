// The editor's own shader sources (data/shaders) as the factory loads them.

#include "engine/GLEntryPoints.h"

#include "engine/GLSLProgram.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderHost.h"
#include "tests/support/ShaderTestScope.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using testing::IsEmpty;

namespace
{
// Each name is used both as the vertex and as the fragment source name.
const char* const EDITOR_PROGRAMS[] = {"selection_negative", "ShadowMapOmni/shadow_pass",
                                       "ShadowMapOmni/diffuse_pass"};

CShaderProgram* CreateEditorProgram(const char* name)
{
    return g_ShaderFactory->CreateProgram(name, name);
}

// The distance the shadow pass spread over red, green and blue.
double UnpackDistance(const Rgba& colour)
{
    // The red channel carries the coarse value, green a further 1/255 of a step, and blue 1/255 of
    // that. For example, 128,0,0 unpacks to about 0.502.
    return colour.r / 255.0 + colour.g / (255.0 * 255.0) + colour.b / (255.0 * 65025.0);
}

// The clip-space x and y of the centre of pixel (px, py) of a 64 x 64 view.
double PixelCentre(int p)
{
    // 64 pixels span the clip range of 2, so there are 32 per unit: pixel 0 is centred at 0.5/32 -
    // 1 = -0.984, and pixel 31 at -0.0156.
    return (p + 0.5) / 32.0 - 1.0;
}

void ExpectNear(const Rgba& actual, const Rgba& expected, int tolerance, const char* what)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what;
}

// A cube map whose every face is one texel of the colour, bound on texture unit 1.
void BindUniformCubeMap(const Rgba& colour)
{
    // Assumes that Rgba is four bytes in r,g,b,a order, since its address is passed as the texel
    // data; the active unit goes back to 0 afterwards for later texture calls.
    GLuint cube = 0;
    glActiveTexture(GL_TEXTURE1);
    glGenTextures(1, &cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     &colour);
    glActiveTexture(GL_TEXTURE0);
}
} // namespace

TEST(EditorShaders, EveryGLSLProgramLinks)
{
    ShaderTestScope scope;
    InitShaders();
    for (const char* name : EDITOR_PROGRAMS)
    {
        // The link status is read straight from GL, and the program's info log is printed when a
        // link fails.
        auto* program = static_cast<CGLSLProgram*>(CreateEditorProgram(name));
        ASSERT_EQ(program->GetKind(), SHADER_KIND_GLSL) << name;
        GLint linked = GL_FALSE;
        glGetProgramiv(program->ProgramObject(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << name << ": " << program->GetInfoLog();
    }
    // No console lines at all: no compile warnings and no errors.
    EXPECT_THAT(scope.lines, IsEmpty());
}

TEST(EditorShaders, EveryAssemblyProgramIsAccepted)
{
    ShaderTestScope scope;
    // Version 1.5 with the driver's extension list makes the factory choose assembly programs.
    ShaderHost_OverrideGLStrings("1.5", DriverExtensions().c_str());
    InitShaders();
    for (const char* name : EDITOR_PROGRAMS)
        EXPECT_EQ(CreateEditorProgram(name)->GetKind(), SHADER_KIND_ASM) << name;
    // Errors and native-limit overruns would be console lines.
    EXPECT_THAT(scope.lines, IsEmpty());
}

TEST(EditorShaders, SelectionMaskDrawsTheTextureNegativeInBothVariants)
{
    // Version 4.5 takes the GLSL variant and 1.5 the assembly one, and both must draw the same
    // pixels.
    for (const char* version : {"4.5", "1.5"})
    {
        ShaderTestScope scope;
        ShaderHost_OverrideGLStrings(version, DriverExtensions().c_str());
        InitShaders();
        CShaderProgram* program = CreateEditorProgram("selection_negative");
        const Rgba texels[4] = {{200, 100, 50, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}, {10, 20, 30, 128}};
        MakeQuadrantTexture(texels);
        glEnable(GL_TEXTURE_2D);
        // The tint of a masked face; its alpha scales the texture's.
        glColor4f(0.0f, 0.4f, 0.0f, 0.5f);
        program->Bind();
        DrawScreenQuad();
        program->Unbind();

        // The colour is 255 minus the texel, whatever the tint's colour; only the alpha is scaled.
        // For example, 200,100,50 gives 55,155,205, and alpha 255 × 0.5 gives 128, while 128 × 0.5
        // gives 64 in the last quadrant.
        ExpectNear(scope.gl.pixel(16, 16), {55, 155, 205, 128}, 1, version);
        ExpectNear(scope.gl.pixel(48, 16), {255, 255, 255, 128}, 1, version);
        ExpectNear(scope.gl.pixel(16, 48), {0, 0, 0, 128}, 1, version);
        ExpectNear(scope.gl.pixel(48, 48), {245, 235, 225, 64}, 1, version);
        EXPECT_THAT(scope.lines, IsEmpty()) << version;
    }
}

TEST(EditorShaders, ShadowPassWritesTheDistanceToTheLightOverItsRadius)
{
    ShaderTestScope scope;
    InitShaders();
    CShaderProgram* program = CreateEditorProgram("ShadowMapOmni/shadow_pass");
    // The top-right quadrant is a hole of a masked texture.
    const Rgba white{255, 255, 255, 255};
    // The fourth texel has alpha 0, so that quadrant must stay at the cleared 0,0,0,0, which shows
    // the pass discards there.
    const Rgba texels[4] = {white, white, white, {255, 255, 255, 0}};
    MakeQuadrantTexture(texels);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    program->Bind();
    const GLint position = program->GetUniformLocation("uLightPosition");
    const GLint radius = program->GetUniformLocation("uLightRadius");
    ASSERT_NE(position, -1);
    ASSERT_NE(radius, -1);
    // The light is at z 0.5 and the quad at z 0, hence the expected distance sqrt(x²+y²+0.25)/2.
    // Pixel 31,31 gives about 0.5005/2 = 0.2502.
    program->SetUniform3f(position, 0.0f, 0.0f, 0.5f);
    program->SetUniform1f(radius, 2.0f);
    DrawScreenQuad();
    program->Unbind();

    for (const auto& [px, py] : {std::pair{31, 31}, std::pair{5, 5}, std::pair{60, 10}})
    {
        const double x = PixelCentre(px);
        const double y = PixelCentre(py);
        const double expected = std::sqrt(x * x + y * y + 0.25) / 2.0;
        const Rgba written = scope.gl.pixel(px, py);
        EXPECT_NEAR(UnpackDistance(written), expected, 0.0005) << px << ", " << py;
        // Every written pixel is opaque, so alpha tells written pixels from discarded ones.
        EXPECT_EQ(written.a, 255);
    }
    EXPECT_EQ(scope.gl.pixel(48, 48), (Rgba{0, 0, 0, 0}));
}

TEST(EditorShaders, DiffusePassLightsWhatTheShadowMapSeesAndFacesTheLight)
{
    struct Case
    {
        const char* what;
        float lightZ;
        Rgba shadowMap;
        Rgba expected;
    };
    // Centre pixel: distance 0.5 of radius 2 gives a falloff of 0.75.
    const Case cases[] = {
        {"nothing nearer in the map", 0.5f, {255, 255, 255, 255}, {191, 96, 48, 255}},
        {"a nearer surface in the map", 0.5f, {32, 0, 0, 255}, {0, 0, 0, 255}},
        {"light behind the face", -0.5f, {255, 255, 255, 255}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new scope and factory, so no state carries over from the previous case.
        ShaderTestScope scope;
        InitShaders();
        CShaderProgram* program = CreateEditorProgram("ShadowMapOmni/diffuse_pass");
        const Rgba white{255, 255, 255, 255};
        const Rgba texels[4] = {white, white, white, white};
        MakeQuadrantTexture(texels);
        // 32,0,0 unpacks to about 0.125, nearer than the pixel's 0.5/2 = 0.25, so that case is in
        // shadow; 255,255,255 is farther than any pixel.
        BindUniformCubeMap(c.shadowMap);
        program->Bind();
        const GLint position = program->GetUniformLocation("uLightPos");
        const GLint radius = program->GetUniformLocation("uLightRadius");
        const GLint colour = program->GetUniformLocation("uLightColor");
        ASSERT_NE(position, -1);
        ASSERT_NE(radius, -1);
        ASSERT_NE(colour, -1);
        program->SetUniform1f(radius, 2.0f);
        program->SetUniform3f(position, 0.0f, 0.0f, c.lightZ);
        program->SetUniform3f(colour, 1.0f, 0.5f, 0.25f);
        DrawScreenQuad();
        program->Unbind();

        // The lit case is 0.75 × (1, 0.5, 0.25) × 255 = 191.25, 95.6, 47.8, within the tolerance
        // of 2. A light at z -0.5 lies behind the face and gives black.
        ExpectNear(scope.gl.pixel(32, 32), c.expected, 2, c.what);
    }
}
