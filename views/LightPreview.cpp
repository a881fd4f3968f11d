#include "views/LightPreview.h"

#include "engine/GLEntryPoints.h"

#include "core/ConsoleOutput.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderProgram.h"

namespace
{
bool g_available = false;

template <typename Function> void RequireEntryPoint(Function function, const char* name)
{
    if (function)
        return;
    g_available = false;
    ConPrintf("%sне поддерживается :(", name);
}
} // namespace

void QTE_LSR_Init()
{
    g_available = true;
    // The factory owns both programs.
    CShaderProgram* shadowProgram =
        g_ShaderFactory->CreateProgram("ShadowMapOmni/shadow_pass", "ShadowMapOmni/shadow_pass");
    CShaderProgram* diffuseProgram =
        g_ShaderFactory->CreateProgram("ShadowMapOmni/diffuse_pass", "ShadowMapOmni/diffuse_pass");

    RequireEntryPoint(glGenFramebuffers, "glGenFramebuffers");
    RequireEntryPoint(glGenBuffers, "glGenBuffers");
    RequireEntryPoint(glBufferData, "glBufferData");
    RequireEntryPoint(glMapBuffer, "glMapBuffer");
    RequireEntryPoint(glUnmapBuffer, "glUnmapBuffer");
    if (shadowProgram->GetKind() != SHADER_KIND_GLSL || diffuseProgram->GetKind() != SHADER_KIND_GLSL)
        g_available = false;
}

void QTE_LSR_Shutdown()
{
    // Nothing of its own to free yet: the programs are the factory's.
}

bool QTE_LSR_IsAvailable()
{
    return g_available;
}
