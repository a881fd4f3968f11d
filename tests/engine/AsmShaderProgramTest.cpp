/*
 * Exercises the assembly-program path of the shader factory, where the host is made to report GL
 * 1.5 with the driver's real extension list so that InitShaders hands out ARB programs. A loaded
 * program is bound, each CShaderProgram uniform setter is checked against the fragment program
 * local parameter it writes, and unbinding must leave both program targets off. Rejected source
 * must still yield an assembly-kind program and exactly one console line that gives the error
 * position. ShaderTestScope supplies the context and collects the console lines.
 */
#include "engine/AsmShaderProgram.h"

#include "engine/GLEntryPoints.h"

#include "core/common/Vector.h"
#include "core/common/Vector2D.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderHost.h"
#include "tests/support/ShaderTestScope.h"

#include <array>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
// A factory that hands out assembly programs.
void InitAssemblyShaders()
{
    // The version string decides which kind of program the factory hands out, so it has to be
    // overridden before InitShaders runs.
    ShaderHost_OverrideGLStrings("1.5", reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    InitShaders();
}

// Reads back one local parameter of the bound fragment program; the array starts zeroed, so a read
// that writes nothing gives all zeros.
std::array<float, 4> FragmentLocal(int index)
{
    std::array<float, 4> value{};
    glGetProgramLocalParameterfvARB(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(index), value.data());
    return value;
}
} // namespace

TEST(AsmShaderProgram, UniformsBecomeFragmentLocalsWithMissingComponentsZero)
{
    ShaderTestScope scope;
    InitAssemblyShaders();
    CShaderProgram* program = g_ShaderFactory->CreateProgram("selection_negative", "selection_negative");
    program->Bind();
    // In an assembly program every uniform and attribute name maps to location 0.
    EXPECT_EQ(program->GetUniformLocation("uLightPos"), 0);
    EXPECT_EQ(program->GetAttribLocation("aPosition"), 0);

    const Vector vector(7.0f, 8.0f, 9.0f);
    const Vector2D pair(5.0f, 6.0f);
    const float four[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    struct Case
    {
        const char* form;
        std::function<void(int)> set;
        std::array<float, 4> expected;
    };
    const Case cases[] = {
        {"4f", [&](int l) { program->SetUniform4f(l, 1.0f, 2.0f, 3.0f, 4.0f); }, {1.0f, 2.0f, 3.0f, 4.0f}},
        {"3f", [&](int l) { program->SetUniform3f(l, 1.0f, 2.0f, 3.0f); }, {1.0f, 2.0f, 3.0f, 0.0f}},
        {"2f", [&](int l) { program->SetUniform2f(l, 1.0f, 2.0f); }, {1.0f, 2.0f, 0.0f, 0.0f}},
        {"1f", [&](int l) { program->SetUniform1f(l, 1.0f); }, {1.0f, 0.0f, 0.0f, 0.0f}},
        {"4v", [&](int l) { program->SetUniform4v(l, four); }, {1.0f, 2.0f, 3.0f, 4.0f}},
        {"3v", [&](int l) { program->SetUniform3v(l, &vector); }, {7.0f, 8.0f, 9.0f, 0.0f}},
        {"2v", [&](int l) { program->SetUniform2v(l, &pair); }, {5.0f, 6.0f, 0.0f, 0.0f}},
    };
    // Each case gets its own slot, starting at 1, and each slot is first set to all -1. A zero in
    // the expected value therefore proves that the setter wrote it. For example, "3f" at slot 2
    // must turn -1,-1,-1,-1 into 1,2,3,0.
    int location = 1;
    for (const Case& c : cases)
    {
        glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(location), -1.0f, -1.0f,
                                     -1.0f, -1.0f);
        c.set(location);
        EXPECT_EQ(FragmentLocal(location), c.expected) << c.form;
        ++location;
    }
    // Matrices have no place in an assembly program.
    const float matrix[16] = {};
    // Only checks that the call returns and that unbinding afterwards still leaves both targets
    // disabled.
    program->SetUniformMatrix4(0, matrix);
    program->Unbind();
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
}

TEST(AsmShaderProgram, RejectedSourceIsReportedWithItsErrorPosition)
{
    ShaderTestScope scope(false);
    // Only the fragment source is invalid, because it uses an undefined name; the vertex source is
    // valid, so exactly one error line is expected.
    scope.app.dir().write("shaders/asm/bad.arf", "!!ARBfp1.0\nMOV result.color, nonsense;\nEND\n");
    scope.app.dir().write("shaders/asm/bad.arv", "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n");
    InitAssemblyShaders();
    CShaderProgram* program = g_ShaderFactory->CreateProgram("bad", "bad");

    // A rejected source still gives a program of the assembly kind rather than no program.
    EXPECT_EQ(program->GetKind(), SHADER_KIND_ASM);
    ASSERT_EQ(scope.lines.size(), 1u);
    // The line starts with the "^0" prefix and gives a numeric position along with the path of the
    // file that failed.
    EXPECT_THAT(scope.lines[0],
                testing::MatchesRegex("\\^0Shader error at [0-9]+ in file shaders/asm/bad\\.arf"));
    // Loading leaves both targets off.
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
}
