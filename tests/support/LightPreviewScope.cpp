/*
 * Brings up the shader scope, runs the optional hook, then starts shaders and the light preview;
 * shutdown makes the test context current first.
 */
#include "tests/support/LightPreviewScope.h"

#include "engine/ShaderFactory.h"
#include "views/LightPreview.h"

LightPreviewScope::LightPreviewScope(const std::function<void()>& beforeInit, int size)
    : shaders(true, size, size)
{
    if (beforeInit)
        beforeInit();
    InitShaders();
    QTE_LSR_Init();
}

LightPreviewScope::~LightPreviewScope()
{
    shaders.gl.makeCurrent();
    QTE_LSR_Shutdown();
}
