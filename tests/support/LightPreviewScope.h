#pragma once

#include "tests/support/ShaderTestScope.h"

#include <functional>

// The light preview started over the editor's shaders in a test context of the given size; beforeInit
// runs once the console is up, before the preview starts. Stopped again with that context current.
struct LightPreviewScope
{
    ShaderTestScope shaders;

    explicit LightPreviewScope(const std::function<void()>& beforeInit = {}, int size = 64);
    ~LightPreviewScope();
    LightPreviewScope(const LightPreviewScope&) = delete;
    LightPreviewScope& operator=(const LightPreviewScope&) = delete;
};
