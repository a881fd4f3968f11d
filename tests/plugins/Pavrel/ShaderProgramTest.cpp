// The game context's shader programs, built in a real GL context from sources in the program folder.

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/GameContexts.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"
#include "tests/support/GLTestContext.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives every test a real GL context, and each NewGame selects a game under a fresh name so that a
// new context builds its programs again.
class ShaderProgramTest : public PavrelTest
{
protected:
    // The programs are deleted while their GL context is still current.
    ~ShaderProgramTest() override { engine->RE_Shutdown(); }

    // Selects a new game: its context builds "normal_mapping_bsp".
    RE_ShaderProgram* NewGame()
    {
        // A new buffer kept in m_names, so its address stays valid and differs from every earlier
        // one. Because the game's identity is that address, each call yields a new game context.
        m_names.push_back(std::make_unique<char[]>(8));
        const qte_re_game_s record = Game(m_names.back().get());
        engine->RE_SetGame(&record);
        // Looks the program up by name in the context RE_SetGame just made current.
        return RE_CurrentContext()->FindProgram("normal_mapping_bsp");
    }

    // The messages printed about the program's sources.
    std::vector<std::string> SourceMessages() const
    {
        std::vector<std::string> messages;
        // Keeps only the printed lines that mention "shader for program", in print order.
        for (const std::string& line : host.prints)
            if (line.find("shader for program") != std::string::npos)
                messages.push_back(line);
        return messages;
    }

    GLTestContext gl;
    std::vector<std::unique_ptr<char[]>> m_names;
};

const char* const VERTEX_MISSING = "Vertex shader for program normal_mapping_bsp not found!";
const char* const FRAGMENT_MISSING = "Fragment shader for program normal_mapping_bsp not found!";
} // namespace

TEST_F(ShaderProgramTest, EditorSourcesBindTheFourSamplersToTheirUnits)
{
    // The sources must be installed before selecting the game, because the programs are built at
    // selection.
    InstallBspShaders();
    RE_ShaderProgram* program = NewGame();
    ASSERT_NE(program, nullptr);
    ASSERT_NE(program->Program(), 0u);
    EXPECT_NE(program->VertexShader(), 0u);
    EXPECT_NE(program->FragmentShader(), 0u);
    GLint linked = GL_FALSE;
    glGetProgramiv(program->Program(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);

    // Each of the units 0 to 3 has a sampler whose value reads back as its own index; for example,
    // SamplerLocation(2) holds 2.
    for (int unit = 0; unit < 4; ++unit)
    {
        ASSERT_NE(program->SamplerLocation(unit), -1) << unit;
        GLint boundUnit = -1;
        glGetUniformiv(program->Program(), program->SamplerLocation(unit), &boundUnit);
        EXPECT_EQ(boundUnit, unit);
    }
    // The remaining slots up to SAMPLER_COUNT have no location.
    for (int unit = 4; unit < RE_ShaderProgram::SAMPLER_COUNT; ++unit)
        EXPECT_EQ(program->SamplerLocation(unit), -1) << unit;
    for (const char* uniform : {"Tangent", "Binormal", "fvEyePosition"})
        EXPECT_NE(glGetUniformLocation(program->Program(), uniform), -1) << uniform;
    GLint current = -1;
    // Building leaves no program current.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    // An unknown program name gives null.
    EXPECT_EQ(RE_CurrentContext()->FindProgram("another"), nullptr);
}

TEST_F(ShaderProgramTest, MissingOrEmptySourcesLeaveNamesZeroWithTheirMessage)
{
    const struct
    {
        // An empty string still writes a file; the cases expect that empty file to be reported
        // just like a missing one.
        const char* vertex; // null: no file
        const char* fragment;
        const char* message;
    } cases[] = {
        {nullptr, nullptr, VERTEX_MISSING},
        {nullptr, "void main() {}", VERTEX_MISSING},
        {"", "void main() {}", VERTEX_MISSING},
        {"void main() { gl_Position = ftransform(); }", nullptr, FRAGMENT_MISSING},
        {"void main() { gl_Position = ftransform(); }", "", FRAGMENT_MISSING},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message + std::string(c.vertex ? " with vertex text" : ""));
        // The shaders folder is removed in every case so that files from an earlier case cannot
        // carry over.
        std::filesystem::remove_all(host.files.file("shaders"));
        if (c.vertex)
            host.files.write("shaders/glsl/normal_mapping_bsp.vsh", c.vertex);
        if (c.fragment)
            host.files.write("shaders/glsl/normal_mapping_bsp.fsh", c.fragment);
        // Records are cleared just before building, so only this build's messages are compared.
        host.ClearRecords();
        RE_ShaderProgram* program = NewGame();
        ASSERT_NE(program, nullptr);
        // A failed build leaves all three GL names at 0 and still registers the program under its
        // name.
        EXPECT_EQ(program->Program(), 0u);
        EXPECT_EQ(program->VertexShader(), 0u);
        EXPECT_EQ(program->FragmentShader(), 0u);
        EXPECT_EQ(SourceMessages(), std::vector<std::string>{c.message});
        // Using it binds no program.
        program->Use();
        GLint current = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ(current, 0);
    }
}

// The console command builds every program of the current game again, deleting the old GL objects.
TEST_F(ShaderProgramTest, ReloadCommandRebuildsWithNewObjects)
{
    // The one registered command is the reload, and its handler is called directly below.
    InstallBspShaders();
    RE_ShaderProgram* program = NewGame();
    ASSERT_NE(program->Program(), 0u);
    const GLuint oldProgram = program->Program();
    const GLuint oldVertex = program->VertexShader();
    ASSERT_EQ(host.commands.size(), 1u);

    host.commands[0].handler();
    EXPECT_NE(program->Program(), 0u);
    EXPECT_NE(program->Program(), oldProgram);
    // The program and shader objects from the first build are deleted.
    EXPECT_FALSE(glIsProgram(oldProgram));
    EXPECT_FALSE(glIsShader(oldVertex));
    EXPECT_NE(program->SamplerLocation(3), -1);

    // Sources gone since: the program keeps no GL objects.
    std::filesystem::remove_all(host.files.file("shaders"));
    // The rebuilt name is kept to check that it is deleted even when the next rebuild fails.
    const GLuint rebuilt = program->Program();
    host.commands[0].handler();
    EXPECT_EQ(program->Program(), 0u);
    EXPECT_FALSE(glIsProgram(rebuilt));
}

TEST_F(PavrelTest, WithoutAGLContextAProgramStaysUnbuiltWithOneLine)
{
    // PavrelTest creates no GL context, so the build is attempted with none current.
    InstallBspShaders();
    const qte_re_game_s record = Game("Half-Life");
    engine->RE_SetGame(&record);
    RE_ShaderProgram* program = RE_CurrentContext()->FindProgram("normal_mapping_bsp");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->Program(), 0u);
    // Exactly one line is printed for the unbuilt program.
    EXPECT_EQ(host.prints,
              std::vector<std::string>{
                  "RE_ShaderProgram::Compile(): программа normal_mapping_bsp не собрана: нет OpenGL 2.0"});
    // Use and Unuse on the unbuilt program must run without failing.
    program->Use();
    program->Unuse();
}
