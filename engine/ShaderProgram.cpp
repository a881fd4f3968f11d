/*
 * Asks EGL whether the calling thread has a current context.
 */
#include "engine/ShaderProgram.h"

#include <EGL/egl.h>

bool ShaderHasCurrentGLContext()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}
