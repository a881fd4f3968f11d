/*
 * Checks for a current EGL context and loads the GL entry points only while one is current; a flag
 * makes the once-only form load a single time until it is reset.
 */
#include "plugins/Pavrel/PavrelGL.h"

#include "engine/GLEntryPoints.h"

#include <EGL/egl.h>

namespace
{
bool g_filledOnce = false;
} // namespace

bool RE_HasCurrentGLContext()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void RE_FillGLEntryPoints()
{
    if (RE_HasCurrentGLContext())
        qe_gl_load_entry_points();
}

void RE_FillGLEntryPointsOnce()
{
    if (g_filledOnce || !RE_HasCurrentGLContext())
        return;
    qe_gl_load_entry_points();
    g_filledOnce = true;
}

void RE_ForgetGLEntryPoints()
{
    g_filledOnce = false;
}
