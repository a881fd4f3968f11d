/*
 * Builds a GLSL program from two source files read through the host API, binds each "TextureN"
 * sampler to unit N, and deletes its GL objects when it is rebuilt or destroyed. Deleting and
 * compiling first check for a current context and for the GL 2.0 entry points, and the other calls
 * check the functions they use. A console command rebuilds the current context's programs through
 * ReloadPrograms.
 */
#include "plugins/Pavrel/ShaderProgram.h"

#include "engine/GLEntryPoints.h"

#include "core/common/BoundedCopy.h"
#include "core/common/ElfHash.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/PavrelGL.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t INFO_LOG_SIZE = 8192;
bool g_commandRegistered = false;

// What building a program calls; a driver without GL 2.0 leaves some of them empty.
bool HasProgramFunctions()
{
    return glCreateShader && glShaderSource && glCompileShader && glCreateProgram && glAttachShader &&
           glLinkProgram && glGetProgramInfoLog && glUseProgram && glGetUniformLocation && glUniform1i &&
           glDeleteShader && glDeleteProgram;
}

// The source text through the host's file system, null when it is missing or empty.
char* ReadSource(const char* format, const char* name)
{
    PluginApi* api = MapPlugin_Api();
    if (!api || !api->pApi_ReadFile)
        return nullptr;
    char fileName[512];
    snprintf(fileName, sizeof(fileName), format, name);
    int32_t size = 0;
    char* text = api->pApi_ReadFile(fileName, &size);
    // A file that exists but is empty is freed here and reported as missing.
    if (text && size <= 0)
    {
        api->pApi_FreeFile(text);
        return nullptr;
    }
    return text;
}

void FreeSource(char* text)
{
    if (text)
        MapPlugin_Api()->pApi_FreeFile(text);
}

void ReloadShaders()
{
    if (RE_GameContext* context = RE_CurrentContext())
        context->ReloadPrograms();
}
} // namespace

RE_ShaderProgram::RE_ShaderProgram(const char* name)
{
    // Setting every byte to 0xFF makes each int32 location -1, the unused value, until Compile
    // finds the real locations.
    memset(m_samplerLocations, 0xFF, sizeof(m_samplerLocations));
    QTE_BoundedCopy(m_name, sizeof(m_name), name);
    Compile();
}

RE_ShaderProgram::~RE_ShaderProgram()
{
    DeleteObjects();
}

void RE_ShaderProgram::DeleteObjects()
{
    // Without a current context the names are not deleted; they are zeroed either way, so a
    // rebuild starts from 0.
    if (RE_HasCurrentGLContext() && HasProgramFunctions())
    {
        if (m_program)
            glDeleteProgram(m_program);
        if (m_vertexShader)
            glDeleteShader(m_vertexShader);
        if (m_fragmentShader)
            glDeleteShader(m_fragmentShader);
    }
    m_program = m_vertexShader = m_fragmentShader = 0;
}

void RE_ShaderProgram::Compile()
{
    DeleteObjects();
    // The hash follows the name even when the compile stops below; in that case the GL names stay
    // 0.
    m_nameHash = ElfHash(m_name);
    if (!RE_HasCurrentGLContext() || !HasProgramFunctions())
    {
        PluginPrintf("RE_ShaderProgram::Compile(): программа %s не собрана: нет OpenGL 2.0", m_name);
        return;
    }
    char* vertexText = ReadSource("shaders/glsl/%s.vsh", m_name);
    if (!vertexText)
    {
        PluginPrintf("Vertex shader for program %s not found!", m_name);
        return;
    }
    char* fragmentText = ReadSource("shaders/glsl/%s.fsh", m_name);
    if (!fragmentText)
    {
        PluginPrintf("Fragment shader for program %s not found!", m_name);
        FreeSource(vertexText);
        return;
    }

    m_vertexShader = glCreateShader(GL_VERTEX_SHADER);
    m_fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    m_program = glCreateProgram();
    const GLchar* vertexSource = vertexText;
    const GLchar* fragmentSource = fragmentText;
    glShaderSource(m_vertexShader, 1, &vertexSource, nullptr);
    glShaderSource(m_fragmentShader, 1, &fragmentSource, nullptr);
    glCompileShader(m_vertexShader);
    glCompileShader(m_fragmentShader);
    glAttachShader(m_program, m_vertexShader);
    glAttachShader(m_program, m_fragmentShader);
    glLinkProgram(m_program);

    // The log is the only report of how compiling and linking went.
    char log[INFO_LOG_SIZE] = {};
    // Passing sizeof(log) - 1 keeps the last zero in place, so the log always ends in a
    // terminator.
    glGetProgramInfoLog(m_program, sizeof(log) - 1, nullptr, log);
    if (log[0])
        PluginPrintf("%s", log);

    // glUniform1i acts on the bound program, so the program is bound while the samplers are set
    // and unbound afterwards.
    glUseProgram(m_program);
    for (int i = 0; i < SAMPLER_COUNT; ++i)
    {
        char sampler[16];
        snprintf(sampler, sizeof(sampler), "Texture%d", i);
        m_samplerLocations[i] = glGetUniformLocation(m_program, sampler);
    }
    for (int i = 0; i < SAMPLER_COUNT; ++i)
        glUniform1i(m_samplerLocations[i], i);
    glUseProgram(0);

    FreeSource(vertexText);
    FreeSource(fragmentText);
}

void RE_ShaderProgram::Use() const
{
    if (glUseProgram)
        glUseProgram(m_program);
}

void RE_ShaderProgram::Unuse() const
{
    if (glUseProgram)
        glUseProgram(0);
}

void RE_ShaderProgram::SetVector(const char* uniform, const Vector& v) const
{
    // The location is looked up on every call and written into the bound program; a name the
    // program lacks gives -1, which GL ignores.
    if (m_program && glGetUniformLocation && glUniform3f)
        glUniform3f(glGetUniformLocation(m_program, uniform), v.x, v.y, v.z);
}

void RE_RegisterReloadCommand()
{
    PluginApi* api = MapPlugin_Api();
    // The flag keeps the command from being registered twice; RE_ForgetReloadCommand clears it so
    // a restarted plug-in registers it again.
    if (g_commandRegistered || !api || !api->pApi_RegisterCommand)
        return;
    api->pApi_RegisterCommand("re_reload_shaders",
                              "Перезагружает шейдеры загруженные плагином отрисовки(отладка)", ReloadShaders);
    g_commandRegistered = true;
}

void RE_ForgetReloadCommand()
{
    g_commandRegistered = false;
}
