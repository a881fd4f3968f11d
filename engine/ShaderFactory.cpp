/*
 * Builds shader programs through one global factory and keeps them in a singly linked list through
 * CShaderProgram::m_pNext, newest at the head. InitShaders creates the factory from the major
 * number of the context's GL version and registers two console commands that walk this list: one
 * reloads every program from its stored paths, the other prints a GLSL program's compile log.
 * ShutdownShaders deletes the factory, which deletes every program. Editor services are reached
 * only through the ShaderHost functions.
 */
#include "engine/ShaderFactory.h"

#include "core/common/BoundedCopy.h"
#include "engine/AsmShaderProgram.h"
#include "engine/DumbShaderProgram.h"
#include "engine/GLSLProgram.h"
#include "engine/ShaderHost.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// The console commands test this for null, so they do nothing before InitShaders or after
// ShutdownShaders.
CShaderFactory* g_ShaderFactory = nullptr;
uint8_t g_bShadersEnabled = 1;
CShaderProgram* g_SelectionNegativeProgram = nullptr;

namespace
{
constexpr int LOG_PIECE_SIZE = 80;

// The name must leave room for the terminator: 63 characters fit the 64-byte field, 64 do not.
bool FitsName(const char* name)
{
    return strlen(name) < static_cast<size_t>(CShaderProgram::NAME_SIZE);
}

// The names go in as labels where the file paths would be, and nothing is loaded. Each label is
// copied out of ShaderHost_Format's rotating buffer straight away.
CShaderProgram* DumbProgram(const char* fragmentName, const char* vertexName)
{
    CShaderProgram* program = new CDumbShaderProgram;
    QTE_BoundedCopy(program->m_szFragmentPath, sizeof(program->m_szFragmentPath),
                    ShaderHost_Format("FAKE:%s.fsf", fragmentName));
    QTE_BoundedCopy(program->m_szVertexPath, sizeof(program->m_szVertexPath),
                    ShaderHost_Format("FAKE:%s.fsv", vertexName));
    return program;
}

// Loads a new program from the paths formed with the two patterns and keeps the paths for reloads.
CShaderProgram* LoadedProgram(CShaderProgram* program, const char* fragmentPattern, const char* fragmentName,
                              const char* vertexPattern, const char* vertexName)
{
    // Names shorter than their field always give paths that fit theirs.
    snprintf(program->m_szFragmentPath, sizeof(program->m_szFragmentPath), fragmentPattern, fragmentName);
    // For the longest fitting name, 63 characters plus the 17 of "shaders/glsl/" and ".fsh" make
    // 80, well under the 128-byte field.
    snprintf(program->m_szVertexPath, sizeof(program->m_szVertexPath), vertexPattern, vertexName);
    // The program's own path fields are passed, so ReloadAll can repeat exactly this call.
    program->Load(program->m_szFragmentPath, program->m_szVertexPath);
    return program;
}

void CmdReloadAllShaders()
{
    if (g_ShaderFactory)
        g_ShaderFactory->ReloadAll();
}

void CmdShaderCompileLog()
{
    if (ShaderHost_Argc() < 2)
    {
        ShaderHost_Print("too few arguments!");
        return;
    }
    const char* name = ShaderHost_Argv(1);
    // A factory below version 2 holds no GLSL program; this includes one whose version
    // DisableShaders set to 1. Without a factory the check is skipped and the search finds
    // nothing.
    if (g_ShaderFactory && g_ShaderFactory->MajorVersion() < 2)
    {
        ShaderHost_Print("GLSL shaders are unsuported on this machine!");
        return;
    }
    CShaderProgram* program = g_ShaderFactory ? g_ShaderFactory->FirstProgram() : nullptr;
    // A name too long for its field gave a dumb program even here; it has no log.
    while (program &&
           (program->GetKind() != SHADER_KIND_GLSL || strcasecmp(program->m_szFragmentName, name) != 0))
        program = program->m_pNext;
    if (!program)
    {
        ShaderHost_Print("Shader %s not found!", name);
        return;
    }
    // The cast relies on the kind check above. Names match case-insensitively, and the newest
    // program with the name is the one taken.
    const char* log = static_cast<CGLSLProgram*>(program)->GetInfoLog();
    if (!log[0])
    {
        ShaderHost_Print("Shader compile log is empty: no errors.");
        return;
    }
    ShaderPrintInfoLog(log);
}
} // namespace

CShaderFactory::CShaderFactory(int majorVersion) : m_iMajorVersion(majorVersion)
{
    // majorVersion comes from atoi of the version text, so "2.1 Mesa" gives 2 and an empty
    // override gives 0, which goes through this extension check.
    if (majorVersion < 2 && (!ShaderHost_HasGLExtension("GL_ARB_vertex_program") ||
                             !ShaderHost_HasGLExtension("GL_ARB_fragment_program")))
    {
        ShaderHost_Report("^0Shaders absolutly unsupported!\n");
        DisableShaders();
    }
}

// The programs go with the factory.
CShaderFactory::~CShaderFactory()
{
    FreePrograms();
}

void CShaderFactory::DisableShaders()
{
    g_bShadersEnabled = 0;
    // Version 1 makes shader_compile_log report that GLSL is unsupported.
    m_iMajorVersion = 1;
}

CShaderProgram* CShaderFactory::CreateProgram(const char* fragmentName, const char* vertexName)
{
    CShaderProgram* program = nullptr;
    // A name that is too long gives the dumb program even when shaders are on. When both names are
    // too long, the message names the fragment name.
    if (!FitsName(fragmentName) || !FitsName(vertexName))
    {
        ShaderHost_Print("Shader name too long: %s", FitsName(fragmentName) ? vertexName : fragmentName);
        program = DumbProgram(fragmentName, vertexName);
    }
    else if (!g_bShadersEnabled)
        program = DumbProgram(fragmentName, vertexName);
    else if (m_iMajorVersion >= 2)
        program = LoadedProgram(new CGLSLProgram, "shaders/glsl/%s.fsh", fragmentName, "shaders/glsl/%s.vsh",
                                vertexName);
    else
        program = LoadedProgram(new CAsmShaderProgram, "shaders/asm/%s.arf", fragmentName,
                                "shaders/asm/%s.arv", vertexName);

    // The program is linked at the head, so the list stays newest first. The names are copied
    // after loading and are what shader_compile_log matches against.
    program->m_pNext = m_pFirstProgram;
    m_pFirstProgram = program;
    QTE_BoundedCopy(program->m_szFragmentName, sizeof(program->m_szFragmentName), fragmentName);
    QTE_BoundedCopy(program->m_szVertexName, sizeof(program->m_szVertexName), vertexName);
    return program;
}

void CShaderFactory::ReloadAll()
{
    // Each program is reloaded in place, so it keeps its list position and any pointer to it.
    for (CShaderProgram* program = m_pFirstProgram; program; program = program->m_pNext)
        program->Load(program->m_szFragmentPath, program->m_szVertexPath);
}

void CShaderFactory::FreePrograms()
{
    while (m_pFirstProgram)
    {
        // The next link is read before the delete. The head ends as null, so a second call does
        // nothing.
        CShaderProgram* next = m_pFirstProgram->m_pNext;
        delete m_pFirstProgram;
        m_pFirstProgram = next;
    }
}

void InitShaders()
{
    // atoi stops at the first non-digit: "4.6.0" gives 4.
    g_ShaderFactory = new CShaderFactory(atoi(ShaderHost_GLVersion()));
    ShaderHost_RegisterCommand("reload_all_shaders", "", CmdReloadAllShaders);
    ShaderHost_RegisterCommand("shader_compile_log", "Reports compile log of specified shader",
                               CmdShaderCompileLog);
}

void ShutdownShaders()
{
    // Setting the pointer to null lets the console commands see that there is no factory.
    delete g_ShaderFactory;
    g_ShaderFactory = nullptr;
}

void ShaderPrintInfoLog(const char* log)
{
    char piece[LOG_PIECE_SIZE];
    int length = 0;
    // 200 characters without a line feed print as pieces of 79, 79 and 42.
    for (const char* c = log; *c; ++c)
    {
        if (length == LOG_PIECE_SIZE - 1 || *c == '\n')
        {
            piece[length] = '\0';
            ShaderHost_Print("%s", piece);
            length = 0;
        }
        piece[length++] = *c;
    }
    // The last piece is printed even when it is empty, so an empty log gives one empty line.
    piece[length] = '\0';
    ShaderHost_Print("%s", piece);
}
