#pragma once

#include <cstdint>

class CShaderProgram;

// Creates, owns, reloads and frees every shader program. The variant is chosen from the driver once:
// GLSL from OpenGL 2 on, ARB assembly on OpenGL 1.x with both ARB program extensions, otherwise (or
// once shaders were switched off) the dumb program that does nothing.
class CShaderFactory
{
public:
    explicit CShaderFactory(int majorVersion);
    ~CShaderFactory();
    CShaderFactory(const CShaderFactory&) = delete;
    CShaderFactory& operator=(const CShaderFactory&) = delete;

    // Switches shaders off for the rest of the process.
    void DisableShaders();
    // Never null: a program is made even when its files are missing (the failure is a console line),
    // and a name that does not fit its field gives the dumb program. The factory owns the result.
    CShaderProgram* CreateProgram(const char* fragmentName, const char* vertexName);
    // Loads every program again from its files, newest first.
    void ReloadAll();
    // Deletes every program once; needs the context the programs were made in to be current.
    void FreePrograms();

    int MajorVersion() const { return m_iMajorVersion; }
    // The newest program; the rest follow through CShaderProgram::m_pNext.
    CShaderProgram* FirstProgram() const { return m_pFirstProgram; }

private:
    int m_iMajorVersion;
    CShaderProgram* m_pFirstProgram = nullptr;
};

// Null before InitShaders and after ShutdownShaders.
extern CShaderFactory* g_ShaderFactory;
// 1 at process start; cleared for good by CShaderFactory::DisableShaders.
extern uint8_t g_bShadersEnabled;
// The selection mask of faces, made at the GL start-up; owned by the factory.
extern CShaderProgram* g_SelectionNegativeProgram;

// Creates the factory for the current context's GL version and registers the console commands
// reload_all_shaders and shader_compile_log.
void InitShaders();
// Frees the programs and the factory, with the GL context current; nothing when there is none.
void ShutdownShaders();

// Prints an info log in console pieces of at most 79 characters; a line feed starts a new piece.
void ShaderPrintInfoLog(const char* log);
