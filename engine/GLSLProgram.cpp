/*
 * Builds a GLSL program from a vertex file and a fragment file read through the shader host, and
 * binds its sampler uniforms Texture0 to Texture7 to texture units 0 to 7. The uniform setters act
 * on whichever program is current, which is this one after Load or Bind. The GL objects live while
 * m_vertexShader is non-zero and are freed by DeleteObjects, or by the destructor when a context
 * is current.
 */
#include "engine/GLSLProgram.h"

#include "engine/GLEntryPoints.h"

#include "core/common/Vector.h"
#include "core/common/Vector2D.h"
#include "engine/ShaderHost.h"

#include <cstdio>

namespace
{
constexpr int INFO_LOG_SIZE = 8192;

GLuint CompiledShader(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    // The file buffer's closing zero ends the source.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}
} // namespace

CGLSLProgram::~CGLSLProgram()
{
    // Without a current context, GL calls would have nothing to act on, so the objects are then
    // left undeleted.
    if (ShaderHasCurrentGLContext())
        DeleteObjects();
}

void CGLSLProgram::DeleteObjects()
{
    // The three objects are always made together in Load, so one zero means none exist.
    if (m_vertexShader == 0)
        return;
    glDeleteProgram(m_program);
    glDeleteShader(m_vertexShader);
    glDeleteShader(m_fragmentShader);
    m_program = m_vertexShader = m_fragmentShader = 0;
}

void CGLSLProgram::SetSamplerUnits()
{
    for (int i = 0; i < SAMPLER_COUNT; ++i)
        glUniform1i(m_samplerLocations[i], i);
}

void CGLSLProgram::Load(const char* fragmentPath, const char* vertexPath)
{
    int32_t vertexSize = 0;
    char* vertexSource = ShaderHost_LoadFile(vertexPath, &vertexSize);
    // The vertex file is checked before the fragment file is read. Either failure returns before
    // DeleteObjects, so a program already loaded stays intact.
    if (!vertexSource || vertexSize == 0)
    {
        ShaderHost_FreeFile(vertexSource);
        ShaderHost_Print("Shader program %s not found!", vertexPath);
        return;
    }
    int32_t fragmentSize = 0;
    char* fragmentSource = ShaderHost_LoadFile(fragmentPath, &fragmentSize);
    if (!fragmentSource || fragmentSize == 0)
    {
        ShaderHost_FreeFile(fragmentSource);
        ShaderHost_Print("Shader program %s not found!", fragmentPath);
        ShaderHost_FreeFile(vertexSource);
        return;
    }

    DeleteObjects();
    m_vertexShader = CompiledShader(GL_VERTEX_SHADER, vertexSource);
    m_fragmentShader = CompiledShader(GL_FRAGMENT_SHADER, fragmentSource);
    m_program = glCreateProgram();
    glAttachShader(m_program, m_vertexShader);
    glAttachShader(m_program, m_fragmentShader);
    glLinkProgram(m_program);

    // The program is made current before its locations are set, because SetSamplerUnits writes to
    // the program in use.
    glUseProgram(m_program);
    for (int i = 0; i < SAMPLER_COUNT; ++i)
    {
        char name[16];
        // "Texture7" plus its terminator is 9 bytes, which fits in the 16-byte buffer.
        snprintf(name, sizeof(name), "Texture%d", i);
        m_samplerLocations[i] = glGetUniformLocation(m_program, name);
    }
    SetSamplerUnits();

    ShaderHost_FreeFile(vertexSource);
    ShaderHost_FreeFile(fragmentSource);
}

void CGLSLProgram::Bind()
{
    glUseProgram(m_program);
    SetSamplerUnits();
}

void CGLSLProgram::Unbind()
{
    glUseProgram(0);
}

int32_t CGLSLProgram::GetUniformLocation(const char* name)
{
    return glGetUniformLocation(m_program, name);
}

int32_t CGLSLProgram::GetAttribLocation(const char* name)
{
    return glGetAttribLocation(m_program, name);
}

void CGLSLProgram::SetUniformMatrix4(int32_t location, const float* matrix)
{
    glUniformMatrix4fv(location, 1, GL_FALSE, matrix);
}

void CGLSLProgram::SetUniform4f(int32_t location, float x, float y, float z, float w)
{
    glUniform4f(location, x, y, z, w);
}

void CGLSLProgram::SetUniform3f(int32_t location, float x, float y, float z)
{
    glUniform3f(location, x, y, z);
}

void CGLSLProgram::SetUniform2f(int32_t location, float x, float y)
{
    glUniform2f(location, x, y);
}

void CGLSLProgram::SetUniform1f(int32_t location, float x)
{
    glUniform1f(location, x);
}

void CGLSLProgram::SetUniform4v(int32_t location, const float* value)
{
    glUniform4f(location, value[0], value[1], value[2], value[3]);
}

void CGLSLProgram::SetUniform3v(int32_t location, const Vector* value)
{
    glUniform3f(location, value->x, value->y, value->z);
}

void CGLSLProgram::SetUniform2v(int32_t location, const Vector2D* value)
{
    glUniform2f(location, value->x, value->y);
}

void CGLSLProgram::VertexAttribPointer(uint32_t index, int32_t size, uint32_t type, bool normalized,
                                       int32_t stride, const void* pointer)
{
    glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
}

const char* CGLSLProgram::GetInfoLog()
{
    // The buffer is one static array, so each call overwrites the text of the previous one. A
    // program never built gives an empty string.
    static char log[INFO_LOG_SIZE];
    log[0] = '\0';
    if (m_program != 0)
        glGetProgramInfoLog(m_program, INFO_LOG_SIZE, nullptr, log);
    return log;
}
