/*
 * Sets up and tears down everything a shader test runs in, and adds GL helpers for drawing a
 * screen quad, making small textures and reading the shader factory's program list. Members are
 * built in declaration order, so the app folder exists before the GL context. The constructor
 * writes files, then starts the console and file system, then loads entry points. The destructor
 * undoes this in reverse, once shaders are shut down.
 */
#include "tests/support/ShaderTestScope.h"
#include "BuildPaths.h"

#include "engine/GLEntryPoints.h"

#include "core/Console.h"
#include "core/FileSystem.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderHost.h"
#include "engine/ShaderProgram.h"
#include "tests/support/PakBuilder.h"

#include <filesystem>

// The context is made in the initialiser list, so it already exists when the entry points are
// loaded below.
ShaderTestScope::ShaderTestScope(bool withEditorShaders, int width, int height) : gl(width, height)
{
    // The pak and the shader folder are written before QTE_FS_Init, so the file system starts over
    // them.
    app.dir().write("zzzeditor.pak", PakBuilder().build());
    if (withEditorShaders)
        std::filesystem::copy(QTE_SOURCE_DIR "/data/shaders", app.dir().file("shaders"),
                              std::filesystem::copy_options::recursive);
    // The pane is installed before ConInit, so any line printed while the console and file system
    // start is collected too.
    QTE_SetConsoleWindowPane(this);
    ConInit();
    QTE_FS_Init();
    qe_gl_load_entry_points();
}

ShaderTestScope::~ShaderTestScope()
{
    // ShutdownShaders issues GL calls, which need this scope's context to be current.
    gl.makeCurrent();
    ShutdownShaders();
    ShaderHost_OverrideGLStrings(nullptr, nullptr);
    // A test may have switched shaders off; this puts the global back on for the next test.
    g_bShadersEnabled = 1;
    QTE_FS_Shutdown();
    ConShutdown();
    QTE_SetConsoleWindowPane(nullptr);
}

void DrawScreenQuad()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With identity modelview and this projection, the quad's ±1 corners land exactly on the
    // viewport's edges.
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

unsigned int MakeQuadrantTexture(const Rgba (&colours)[4])
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The first two colours form the bottom row, since GL stores row 0 at t = 0. Each texel is
    // four bytes, R, G, B, A.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, colours);
    return texture;
}

unsigned int MakeSolidTexture(const Rgba& colour)
{
    const unsigned int texture = MakeQuadrantTexture({colour, colour, colour, colour});
    // MakeQuadrantTexture leaves its texture bound; this unbinds it.
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

std::vector<CShaderProgram*> ListedPrograms()
{
    std::vector<CShaderProgram*> programs;
    // Follows the m_pNext links from the factory's first program until a null link.
    for (CShaderProgram* program = g_ShaderFactory->FirstProgram(); program; program = program->m_pNext)
        programs.push_back(program);
    return programs;
}

std::vector<std::string> FragmentNames(const std::vector<CShaderProgram*>& programs)
{
    std::vector<std::string> names;
    for (CShaderProgram* program : programs)
        names.emplace_back(program->m_szFragmentName);
    return names;
}

std::string DriverExtensions()
{
    return reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
}
