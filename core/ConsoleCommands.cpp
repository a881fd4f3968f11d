/*
 * The functions behind the built-in console commands. gl_info prepares the GL context and prints
 * its strings and limits, then lists extensions one by one through the indexed query when the
 * version text reads 3.0 or above, or prints the single extension string otherwise. The other
 * commands print a fixed message, every key name or end the process.
 */
#include "engine/GLEntryPoints.h"

#include "core/ConsoleCommands.h"

#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "core/VirtualKeyName.h"
#include "core/common/CLocaleNumbers.h"
#include "engine/GLContext.h"

#include <GL/gl.h>

#include <cstdlib>

namespace
{
// A GL string, or an empty text when there is no current context to answer.
const char* GlString(GLenum name)
{
    // glGetString gives null when no context is current or the name is refused.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

GLint GlInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// An extension name by index, through the entry-point table (null until it is filled).
const char* GlExtensionName(GLuint index)
{
    // Reads the entry-point pointer, which stays null until the table is filled.
    if (!glGetStringi)
        return "";
    const GLubyte* text = glGetStringi(GL_EXTENSIONS, index);
    return text ? reinterpret_cast<const char*>(text) : "";
}
} // namespace

void ConCmdExit()
{
    // _Exit skips atexit handlers, static destructors and stream flushing.
    std::_Exit(1);
}

void ConCmdCountTextures()
{
    QTE_Printf("ConCmdCountTextures(): нет открытой карты");
}

void ConCmdGlInfo()
{
    QTE_Printf("====Информация об OpenGL====");
    qe_gl_prepare_context();
    const char* version = GlString(GL_VERSION);
    QTE_Printf("GL_VENDOR: %s", GlString(GL_VENDOR));
    QTE_Printf("GL_RENDERER: %s", GlString(GL_RENDERER));
    QTE_Printf("GL_VERSION: %s", version);
    QTE_Printf("GL_MAX_TEXTURE_SIZE: %d", GlInteger(GL_MAX_TEXTURE_SIZE));
    QTE_Printf("GL_MAX_CUBE_MAP_TEXTURE_SIZE: %d", GlInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE));
    QTE_Printf("Расширения:");
    // "4.6 ..." parses as 4.6 and takes the indexed path; "2.1 ..." prints the single string.
    // GL_NUM_EXTENSIONS is asked for only on the indexed path.
    if (QTE_AtofC(version) >= 3.0)
    {
        GLint count = GlInteger(GL_NUM_EXTENSIONS);
        for (GLint i = 0; i < count; ++i)
            QTE_Printf("%s", GlExtensionName(static_cast<GLuint>(i)));
    }
    else
    {
        QTE_Printf("%s", GlString(GL_EXTENSIONS));
    }
}

void ConCmdKeyNames()
{
    // Codes 0 to 255, one line each.
    for (int code = 0; code < 256; ++code)
        ConPrintf("%d\t=\t%s", code, VirtualKeyName(code));
}
