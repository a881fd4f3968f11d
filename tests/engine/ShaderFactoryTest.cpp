/*
 * Checks how InitShaders chooses a shader path from the GL version and extension strings, and what
 * g_ShaderFactory->CreateProgram returns on each path. The test context gives GLSL programs under
 * shaders/glsl. A faked "1.5" with the driver's extensions gives assembly programs under
 * shaders/asm. Without ARB programs, each program is a dumb one with a "FAKE:" path that can still
 * be bound. Console output is collected in scope.lines, ShaderHost_OverrideGLStrings fakes the
 * driver strings, and ShutdownShaders frees every listed program and clears g_ShaderFactory. The
 * shader_compile_log and reload_all_shaders console commands are driven through ConExecuteLine.
 */
#include "engine/ShaderFactory.h"

#include "engine/GLEntryPoints.h"

#include "core/Console.h"
#include "engine/GLSLProgram.h"
#include "engine/ShaderHost.h"
#include "engine/ShaderProgram.h"
#include "tests/support/ShaderTestScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// The same name is given for the fragment and vertex shader.
CShaderProgram* CreateSelectionProgram()
{
    return g_ShaderFactory->CreateProgram("selection_negative", "selection_negative");
}
} // namespace

// An empty console means both files were found and the program compiled without messages.
TEST(ShaderFactory, GLSLDriverGivesGLSLProgramsFromTheGLSLFolder)
{
    ShaderTestScope scope;
    InitShaders();
    EXPECT_EQ(g_ShaderFactory->MajorVersion(), 4);
    CShaderProgram* program = CreateSelectionProgram();

    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetKind(), SHADER_KIND_GLSL);
    EXPECT_STREQ(program->m_szFragmentPath, "shaders/glsl/selection_negative.fsh");
    EXPECT_STREQ(program->m_szVertexPath, "shaders/glsl/selection_negative.vsh");
    EXPECT_STREQ(program->m_szFragmentName, "selection_negative");
    EXPECT_STREQ(program->m_szVertexName, "selection_negative");
    EXPECT_THAT(scope.lines, IsEmpty());
}

// DriverExtensions supplies the real driver's list, which includes both ARB program extensions, so
// only the version decides the path.
TEST(ShaderFactory, OpenGL15WithBothARBExtensionsTakesTheAssemblyPath)
{
    ShaderTestScope scope;
    ShaderHost_OverrideGLStrings("1.5 Mesa", DriverExtensions().c_str());
    InitShaders();
    CShaderProgram* program = CreateSelectionProgram();

    EXPECT_EQ(program->GetKind(), SHADER_KIND_ASM);
    EXPECT_STREQ(program->m_szFragmentPath, "shaders/asm/selection_negative.arf");
    EXPECT_STREQ(program->m_szVertexPath, "shaders/asm/selection_negative.arv");
    // The driver accepted both sources.
    EXPECT_THAT(scope.lines, IsEmpty());
}

// Only the vertex program extension is listed, so shaders are switched off. Two programs yield a
// single message. Dumb programs use "FAKE:" paths ending in .fsf and .fsv, report uniform location
// 0, and accept Bind, SetUniform4f and Unbind with no GL program behind them.
TEST(ShaderFactory, WithoutARBProgramsEveryProgramIsDumbAfterOneMessage)
{
    ShaderTestScope scope;
    ShaderHost_OverrideGLStrings("1.4 Mesa", "GL_ARB_multitexture GL_ARB_vertex_program");
    InitShaders();
    EXPECT_EQ(g_ShaderFactory->MajorVersion(), 1);
    EXPECT_EQ(g_bShadersEnabled, 0);
    CShaderProgram* selection = CreateSelectionProgram();
    CShaderProgram* shadow =
        g_ShaderFactory->CreateProgram("ShadowMapOmni/shadow_pass", "ShadowMapOmni/shadow_vs");

    EXPECT_THAT(scope.lines, ElementsAre("^0Shaders absolutly unsupported!\n"));
    EXPECT_EQ(selection->GetKind(), SHADER_KIND_DUMB);
    EXPECT_EQ(shadow->GetKind(), SHADER_KIND_DUMB);
    EXPECT_STREQ(selection->m_szFragmentPath, "FAKE:selection_negative.fsf");
    EXPECT_STREQ(selection->m_szVertexPath, "FAKE:selection_negative.fsv");
    EXPECT_STREQ(shadow->m_szFragmentPath, "FAKE:ShadowMapOmni/shadow_pass.fsf");
    EXPECT_STREQ(shadow->m_szVertexPath, "FAKE:ShadowMapOmni/shadow_vs.fsv");
    EXPECT_EQ(selection->GetUniformLocation("uAnything"), 0);
    selection->Bind();
    selection->SetUniform4f(0, 1.0f, 2.0f, 3.0f, 4.0f);
    selection->Unbind();
}

// "1.1" with no extensions turns shaders off. After shutdown, restoring the real strings with
// nullptr reports major version 4 again, yet new programs are still dumb.
TEST(ShaderFactory, ShadersStaySwitchedOffForTheRestOfTheProcess)
{
    ShaderTestScope scope;
    ShaderHost_OverrideGLStrings("1.1", "");
    InitShaders();
    ShutdownShaders();
    ShaderHost_OverrideGLStrings(nullptr, nullptr);
    InitShaders();
    EXPECT_EQ(g_ShaderFactory->MajorVersion(), 4);
    EXPECT_EQ(CreateSelectionProgram()->GetKind(), SHADER_KIND_DUMB);
}

// Only the listed files are written. On the GLSL path the vertex file is reported first, and only
// one message is printed even when both are missing. The assembly path reports the .arf file and
// then the .arv file. In every case the program keeps the kind of its path and can still be bound.
TEST(ShaderFactory, MissingFilesArePrintedInOrderAndTheProgramStillExists)
{
    struct Case
    {
        const char* version;
        std::vector<std::string> files;
        int kind;
        std::vector<std::string> expectedLines;
    };
    const Case cases[] = {
        {"2.1", {"shaders/glsl/x.fsh"}, SHADER_KIND_GLSL, {"Shader program shaders/glsl/x.vsh not found!"}},
        {"2.1", {"shaders/glsl/x.vsh"}, SHADER_KIND_GLSL, {"Shader program shaders/glsl/x.fsh not found!"}},
        {"2.1", {}, SHADER_KIND_GLSL, {"Shader program shaders/glsl/x.vsh not found!"}},
        // An empty file is as good as none.
        {"2.1",
         {"shaders/glsl/x.fsh", "shaders/glsl/x.vsh:"},
         SHADER_KIND_GLSL,
         {"Shader program shaders/glsl/x.vsh not found!"}},
        {"1.5",
         {},
         SHADER_KIND_ASM,
         {"Error file loading shader shaders/asm/x.arf!", "Error file loading shader shaders/asm/x.arv!"}},
        {"1.5", {"shaders/asm/x.arf"}, SHADER_KIND_ASM, {"Error file loading shader shaders/asm/x.arv!"}},
        {"1.5", {"shaders/asm/x.arv"}, SHADER_KIND_ASM, {"Error file loading shader shaders/asm/x.arf!"}},
    };
    for (const Case& c : cases)
    {
        // A new scope for each case, so neither files nor console lines carry over between cases.
        ShaderTestScope scope(false);
        for (const std::string& file : c.files)
        {
            // "path:" stands for an empty file.
            if (file.back() == ':')
                scope.app.dir().write(file.substr(0, file.size() - 1), "");
            else
                scope.app.dir().write(file, "void main() {}\n");
        }
        // The real extension list is kept, so "2.1" picks GLSL and "1.5" picks the assembly path.
        ShaderHost_OverrideGLStrings(c.version, DriverExtensions().c_str());
        InitShaders();
        CShaderProgram* program = g_ShaderFactory->CreateProgram("x", "x");
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->GetKind(), c.kind) << c.version;
        EXPECT_EQ(scope.lines, c.expectedLines) << c.version << " with " << c.files.size() << " files";
        program->Bind();
        program->Unbind();
    }
}

// Each 200-character name prints its message in full and gives a dumb program. The stored name is
// cut to 63 characters, and the path to "FAKE:" plus 122 characters, 127 in all, with no room left
// for the .fsf suffix. Both programs are still listed, newest first.
TEST(ShaderFactory, OverlongNameGivesTheDumbProgramWithAMessage)
{
    ShaderTestScope scope;
    InitShaders();
    const std::string longName(200, 'n');
    CShaderProgram* first = g_ShaderFactory->CreateProgram(longName.c_str(), "selection_negative");
    CShaderProgram* second = g_ShaderFactory->CreateProgram("selection_negative", longName.c_str());

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetKind(), SHADER_KIND_DUMB);
    EXPECT_EQ(second->GetKind(), SHADER_KIND_DUMB);
    EXPECT_THAT(scope.lines,
                ElementsAre("Shader name too long: " + longName, "Shader name too long: " + longName));
    EXPECT_EQ(std::string(first->m_szFragmentName), std::string(63, 'n'));
    EXPECT_STREQ(first->m_szVertexName, "selection_negative");
    EXPECT_EQ(std::string(second->m_szVertexName), std::string(63, 'n'));
    EXPECT_EQ(std::string(first->m_szFragmentPath), "FAKE:" + std::string(122, 'n'));
    EXPECT_EQ(ListedPrograms(), (std::vector<CShaderProgram*>{second, first}));
}

// ListedPrograms returns the newest program first. After ShutdownShaders the factory pointer is
// null and neither GL program object exists any more.
TEST(ShaderFactory, ProgramsAreListedNewestFirstAndEachFreedOnce)
{
    ShaderTestScope scope;
    InitShaders();
    CShaderProgram* first = CreateSelectionProgram();
    CShaderProgram* second =
        g_ShaderFactory->CreateProgram("ShadowMapOmni/shadow_pass", "ShadowMapOmni/shadow_pass");
    EXPECT_EQ(ListedPrograms(), (std::vector<CShaderProgram*>{second, first}));

    // The object names are read before shutdown, because the CShaderProgram objects are freed
    // there.
    const unsigned int objects[] = {static_cast<CGLSLProgram*>(first)->ProgramObject(),
                                    static_cast<CGLSLProgram*>(second)->ProgramObject()};
    first->Unbind();
    ShutdownShaders();
    EXPECT_EQ(g_ShaderFactory, nullptr);
    for (unsigned int object : objects)
        EXPECT_EQ(glIsProgram(object), GL_FALSE) << object;
}

// Pieces hold at most 79 characters, and a line feed starts a new piece and stays at its front.
// "one\ntwo\n" gives "one", "\ntwo", "\n", and a leading line feed gives an empty first piece. 79
// 'a's followed by "\nb" gives no empty piece between them.
TEST(ShaderFactory, InfoLogIsPrintedInPiecesOf79CharactersSplitBeforeLineFeeds)
{
    struct Case
    {
        std::string log;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {std::string(100, 'a'), {std::string(79, 'a'), std::string(21, 'a')}},
        {std::string(79, 'a'), {std::string(79, 'a')}},
        {std::string(158, 'a') + "b", {std::string(79, 'a'), std::string(79, 'a'), "b"}},
        {"one\ntwo\n", {"one", "\ntwo", "\n"}},
        {"\nx", {"", "\nx"}},
        {std::string(79, 'a') + "\nb", {std::string(79, 'a'), "\nb"}},
    };
    for (const Case& c : cases)
    {
        ShaderTestScope scope(false);
        ShaderPrintInfoLog(c.log.c_str());
        EXPECT_EQ(scope.lines, c.pieces) << c.log;
    }
}

// The fragment shader declares a function but never defines it, so the program fails to link with
// a log longer than one piece. The command matches names ignoring case ("BROKEN"). Joining the
// printed pieces must rebuild the log exactly, with no piece over 79 characters. It also covers a
// missing argument, an empty log and an unknown name.
TEST(ShaderFactory, CompileLogCommandFindsTheProgramIgnoringCaseAndPrintsItsLogInPieces)
{
    ShaderTestScope scope;
    // The link log names the undefined function: longer than one piece.
    const std::string fragment = "#version 120\n"
                                 "vec4 UndefinedFunctionWithANameLongEnoughToSpillOverOnePiece(vec4 value);\n"
                                 "void main() { gl_FragColor = "
                                 "UndefinedFunctionWithANameLongEnoughToSpillOverOnePiece(vec4(1.0)); }\n";
    scope.app.dir().write("shaders/glsl/broken.fsh", fragment);
    scope.app.dir().write("shaders/glsl/broken.vsh", "void main() { gl_Position = ftransform(); }\n");
    InitShaders();
    CShaderProgram* broken = g_ShaderFactory->CreateProgram("broken", "broken");
    CreateSelectionProgram();
    // ASSERT_GT stops the test if the log fits in one piece, since then the splitting would go
    // untested.
    const std::string log = static_cast<CGLSLProgram*>(broken)->GetInfoLog();
    ASSERT_GT(log.size(), 79u) << log;

    ConExecuteLine("shader_compile_log BROKEN");
    std::string joined;
    size_t longest = 0;
    for (const std::string& piece : scope.lines)
    {
        joined += piece;
        longest = std::max(longest, piece.size());
    }
    EXPECT_EQ(joined, log);
    EXPECT_EQ(longest, 79u);

    scope.lines.clear();
    ConExecuteLine("shader_compile_log");
    ConExecuteLine("shader_compile_log selection_NEGATIVE");
    ConExecuteLine("shader_compile_log missing");
    EXPECT_THAT(scope.lines, ElementsAre("too few arguments!", "Shader compile log is empty: no errors.",
                                         "Shader missing not found!"));
}

// On the assembly path the command prints only the unsupported message, even for a known program.
TEST(ShaderFactory, CompileLogCommandNeedsGLSL)
{
    ShaderTestScope scope;
    ShaderHost_OverrideGLStrings("1.5", DriverExtensions().c_str());
    InitShaders();
    CreateSelectionProgram();
    ConExecuteLine("shader_compile_log selection_negative");
    EXPECT_THAT(scope.lines, ElementsAre("GLSL shaders are unsuported on this machine!"));
}

// The fragment file is rewritten from red to green between two draws. The same program pointer
// must draw green after reload_all_shaders without printing anything, so the reload rebuilds
// programs in place.
TEST(ShaderFactory, ReloadAllReadsTheFilesAgain)
{
    ShaderTestScope scope;
    const char* vertex = "void main() { gl_Position = ftransform(); }\n";
    scope.app.dir().write("shaders/glsl/paint.vsh", vertex);
    scope.app.dir().write("shaders/glsl/paint.fsh",
                          "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
    InitShaders();
    CShaderProgram* program = g_ShaderFactory->CreateProgram("paint", "paint");
    program->Bind();
    DrawScreenQuad();
    EXPECT_EQ(scope.gl.pixel(10, 10), (Rgba{255, 0, 0, 255}));

    scope.app.dir().write("shaders/glsl/paint.fsh",
                          "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
    ConExecuteLine("reload_all_shaders");
    program->Bind();
    DrawScreenQuad();
    EXPECT_EQ(scope.gl.pixel(10, 10), (Rgba{0, 255, 0, 255}));
    EXPECT_THAT(scope.lines, IsEmpty());
}
