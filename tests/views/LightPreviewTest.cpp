#include "views/LightPreview.h"

#include "engine/GLEntryPoints.h"

#include "engine/ShaderFactory.h"
#include "engine/ShaderHost.h"
#include "engine/ShaderProgram.h"
#include "tests/support/ShaderTestScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(LightPreview, StartsWithItsTwoGLSLPrograms)
{
    ShaderTestScope scope;
    InitShaders();
    QTE_LSR_Init();
    EXPECT_TRUE(QTE_LSR_IsAvailable());
    EXPECT_THAT(FragmentNames(ListedPrograms()),
                ElementsAre("ShadowMapOmni/diffuse_pass", "ShadowMapOmni/shadow_pass"));
    for (CShaderProgram* program = g_ShaderFactory->FirstProgram(); program; program = program->m_pNext)
        EXPECT_STREQ(program->m_szVertexName, program->m_szFragmentName);
    EXPECT_THAT(scope.lines, IsEmpty());
    QTE_LSR_Shutdown();
}

TEST(LightPreview, SwitchesItselfOffSilentlyWithoutGLSL)
{
    ShaderTestScope scope;
    ShaderHost_OverrideGLStrings("1.5", reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    InitShaders();
    QTE_LSR_Init();
    EXPECT_FALSE(QTE_LSR_IsAvailable());
    EXPECT_EQ(FragmentNames(ListedPrograms()).size(), 2u);
    EXPECT_THAT(scope.lines, IsEmpty());
    QTE_LSR_Shutdown();
}

TEST(LightPreview, SwitchesItselfOffWithoutBufferMapping)
{
    ShaderTestScope scope;
    InitShaders();
    const auto mapBuffer = glMapBuffer;
    const auto unmapBuffer = glUnmapBuffer;
    glMapBuffer = nullptr;
    glUnmapBuffer = nullptr;
    QTE_LSR_Init();
    glMapBuffer = mapBuffer;
    glUnmapBuffer = unmapBuffer;

    EXPECT_FALSE(QTE_LSR_IsAvailable());
    EXPECT_THAT(scope.lines,
                ElementsAre("glMapBufferне поддерживается :(", "glUnmapBufferне поддерживается :("));
    QTE_LSR_Shutdown();
}
