/*
 * Forwards the shader code's needs to the console, the file system and the current GL context,
 * formatting text into static buffers first. ShaderHost_Format hands out its buffers in turn, so
 * each result lives until the index comes round again. Test overrides replace the GL version and
 * extension texts while both are set.
 */
#include "engine/ShaderHost.h"

#include "engine/GLEntryPoints.h"

#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr int FORMAT_BUFFER_COUNT = 256;
constexpr int FORMAT_BUFFER_SIZE = 1024;

// GUI thread only, like every shader operation.
char g_printLine[QTE_LINE_BUFFER_SIZE];
char g_reportLine[QTE_LINE_BUFFER_SIZE];
char g_formatBuffers[FORMAT_BUFFER_COUNT][FORMAT_BUFFER_SIZE];
int g_nextFormatBuffer = 0;

bool g_overridden = false;
std::string g_versionOverride;
std::string g_extensionsOverride;

const char* GLText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    // glGetString gives null when no context is current or the name is not accepted. The empty
    // text keeps strstr and atoi away from null.
    return text ? reinterpret_cast<const char*>(text) : "";
}
} // namespace

char* ShaderHost_LoadFile(const char* name, int32_t* size)
{
    return QTE_FS_LoadFile(name, size);
}

void ShaderHost_FreeFile(void* buffer)
{
    QTE_FS_FreeFile(buffer);
}

void ShaderHost_Print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to QTE_LINE_BUFFER_SIZE - 1 characters.
    vsnprintf(g_printLine, sizeof(g_printLine), format, arguments);
    va_end(arguments);
    ConPrintf("%s", g_printLine);
}

void ShaderHost_Report(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(g_reportLine, sizeof(g_reportLine), format, arguments);
    va_end(arguments);
    QTE_Printf("%s", g_reportLine);
}

const char* ShaderHost_Format(const char* format, ...)
{
    char* buffer = g_formatBuffers[g_nextFormatBuffer];
    // The index wraps from 255 back to 0, so this call overwrites the text handed out 256 calls
    // earlier.
    g_nextFormatBuffer = (g_nextFormatBuffer + 1) % FORMAT_BUFFER_COUNT;
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(buffer, FORMAT_BUFFER_SIZE, format, arguments);
    va_end(arguments);
    return buffer;
}

bool ShaderHost_HasGLExtension(const char* name)
{
    const char* extensions = g_overridden ? g_extensionsOverride.c_str() : GLText(GL_EXTENSIONS);
    return strstr(extensions, name) != nullptr;
}

const char* ShaderHost_GLVersion()
{
    return g_overridden ? g_versionOverride.c_str() : GLText(GL_VERSION);
}

int ShaderHost_Argc()
{
    int count = 0;
    // Counts words up to the first empty one.
    while (ConArgv(count)[0])
        ++count;
    return count;
}

const char* ShaderHost_Argv(int n)
{
    return ConArgv(n);
}

void ShaderHost_RegisterCommand(const char* name, const char* description, void (*function)())
{
    ConRegisterCommand(name, description, function);
}

void ShaderHost_OverrideGLStrings(const char* version, const char* extensions)
{
    // Both texts are needed to override; if either is null, both revert to the driver's.
    g_overridden = version && extensions;
    g_versionOverride = version ? version : "";
    g_extensionsOverride = extensions ? extensions : "";
}
