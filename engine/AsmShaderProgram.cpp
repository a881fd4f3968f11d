/*
 * Loads a fragment and a vertex program written in ARB assembly from two files, uploads them and
 * reports their errors, then switches both program targets on in Bind and off in Unbind. Load must
 * run before Bind, because Bind uses the names that Load generates. Every uniform setter writes a
 * local parameter of whichever fragment program is bound, so Bind comes first. The program names
 * are deleted by Load before each reload, and by the destructor only when a GL context is current.
 */
#include "engine/AsmShaderProgram.h"

#include "engine/GLEntryPoints.h"

#include "core/common/Vector.h"
#include "core/common/Vector2D.h"
#include "engine/ShaderHost.h"

#include <cstring>

namespace
{
// Uploads the source to the program bound at the target and reports what the driver rejects.
void Upload(GLenum target, const char* source, const char* path)
{
    // The length is taken with strlen, so the loaded text must end with a null byte. Nothing after
    // that byte is uploaded.
    glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(strlen(source)), source);
    GLint errorPosition = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorPosition);
    GLint underNativeLimits = 0;
    glGetProgramivARB(target, GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB, &underNativeLimits);
    // A position of -1 means the driver accepted the text. Any other value is reported, but the
    // program is kept and Load carries on.
    if (errorPosition != -1)
        ShaderHost_Print("^0Shader error at %d in file %s", errorPosition, path);
    if (!underNativeLimits)
        ShaderHost_Print("^0Shader program %s exceeds native system limits!", path);
}

// The file's text, or null (reported) when it is missing or empty.
char* LoadSource(const char* path)
{
    int32_t size = 0;
    char* source = ShaderHost_LoadFile(path, &size);
    // An empty file counts as missing, so both cases are freed and reported the same way.
    if (source && size > 0)
        return source;
    ShaderHost_FreeFile(source);
    ShaderHost_Print("Error file loading shader %s!", path);
    return nullptr;
}
} // namespace

CAsmShaderProgram::~CAsmShaderProgram()
{
    // With no context current the names are left alone, because the GL calls need a context.
    if (ShaderHasCurrentGLContext())
        DeletePrograms();
}

void CAsmShaderProgram::DeletePrograms()
{
    if (m_fragmentProgram != 0)
        glDeleteProgramsARB(1, &m_fragmentProgram);
    if (m_vertexProgram != 0)
        glDeleteProgramsARB(1, &m_vertexProgram);
    // Zeroing the names keeps a later Load or the destructor from deleting them a second time.
    m_fragmentProgram = m_vertexProgram = 0;
}

void CAsmShaderProgram::Load(const char* fragmentPath, const char* vertexPath)
{
    char* fragmentSource = LoadSource(fragmentPath);
    char* vertexSource = LoadSource(vertexPath);
    // If either file fails, both buffers are freed and the programs already loaded stay as they
    // are.
    if (!fragmentSource || !vertexSource)
    {
        ShaderHost_FreeFile(fragmentSource);
        ShaderHost_FreeFile(vertexSource);
        return;
    }

    // The old programs are dropped only once both new sources are in hand.
    DeletePrograms();
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    glEnable(GL_VERTEX_PROGRAM_ARB);
    glGenProgramsARB(1, &m_fragmentProgram);
    glGenProgramsARB(1, &m_vertexProgram);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, m_fragmentProgram);
    Upload(GL_FRAGMENT_PROGRAM_ARB, fragmentSource, fragmentPath);
    glBindProgramARB(GL_VERTEX_PROGRAM_ARB, m_vertexProgram);
    Upload(GL_VERTEX_PROGRAM_ARB, vertexSource, vertexPath);
    // Load leaves both targets disabled, in the same state Unbind leaves them in.
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glDisable(GL_VERTEX_PROGRAM_ARB);

    ShaderHost_FreeFile(fragmentSource);
    ShaderHost_FreeFile(vertexSource);
}

void CAsmShaderProgram::Bind()
{
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    glEnable(GL_VERTEX_PROGRAM_ARB);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, m_fragmentProgram);
    glBindProgramARB(GL_VERTEX_PROGRAM_ARB, m_vertexProgram);
}

void CAsmShaderProgram::Unbind()
{
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glDisable(GL_VERTEX_PROGRAM_ARB);
}

void CAsmShaderProgram::SetUniform4f(int32_t location, float x, float y, float z, float w)
{
    // All the setters end here. The value goes to this local parameter index of the fragment
    // program bound at the time; the vertex program never receives it.
    glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(location), x, y, z, w);
}

void CAsmShaderProgram::SetUniform3f(int32_t location, float x, float y, float z)
{
    // The unused components are padded with zero. For example, (1, 2, 3) is sent as (1, 2, 3, 0).
    SetUniform4f(location, x, y, z, 0.0f);
}

void CAsmShaderProgram::SetUniform2f(int32_t location, float x, float y)
{
    SetUniform4f(location, x, y, 0.0f, 0.0f);
}

void CAsmShaderProgram::SetUniform1f(int32_t location, float x)
{
    SetUniform4f(location, x, 0.0f, 0.0f, 0.0f);
}

void CAsmShaderProgram::SetUniform4v(int32_t location, const float* value)
{
    SetUniform4f(location, value[0], value[1], value[2], value[3]);
}

void CAsmShaderProgram::SetUniform3v(int32_t location, const Vector* value)
{
    // Only x, y and z are read from the Vector; w is sent as zero.
    SetUniform4f(location, value->x, value->y, value->z, 0.0f);
}

void CAsmShaderProgram::SetUniform2v(int32_t location, const Vector2D* value)
{
    SetUniform4f(location, value->x, value->y, 0.0f, 0.0f);
}
