/*
 * Tests start-up and shutdown of the GL resources inside a ShaderTestScope. On the current driver
 * there are three GLSL programs, with selection_negative first and left unbound, and the light
 * preview becomes available. With an older GL version forced, the same three programs come back as
 * assembly or dumb kinds and the light preview is off. Shutdown clears the factory and
 * selection-program globals and deletes the programs. BrGuiShutdown ends every run.
 */
#include "ui/GLResources.h"

#include "engine/GLEntryPoints.h"

#include "brgui/HostBinding.h"
#include "engine/GLSLProgram.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderHost.h"
#include "engine/ShaderProgram.h"
#include "tests/support/ShaderTestScope.h"
#include "views/LightPreview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// This must be exactly the first captured line.
const char* const TOOLKIT_ROOT_LINE = "BrGUI(): создан вьюпорт размером 100 100  в позиции 0 0";

// The toolkit starts first: its root panel's line, then a line for each font the program folder lacks.
// The rest are the shaders' and the light preview's lines.
std::vector<std::string> LinesAfterToolkit(const std::vector<std::string>& lines)
{
    // The function reports and returns empty here, so a missing line fails the test without
    // indexing an empty vector.
    EXPECT_FALSE(lines.empty());
    if (lines.empty())
        return {};
    EXPECT_EQ(lines.front(), TOOLKIT_ROOT_LINE);
    size_t first = 1;
    // Any run of font lines after the root line is skipped, however many there are.
    while (first < lines.size() && lines[first].starts_with("CUIXFont("))
        ++first;
    return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
}
} // namespace

TEST(GLResources, StartUpMakesTheLightPreviewAndSelectionProgramsAndShutdownFreesThem)
{
    ShaderTestScope scope;
    QTE_InitGLResources();

    ASSERT_NE(g_ShaderFactory, nullptr);
    const std::vector<CShaderProgram*> programs = ListedPrograms();
    EXPECT_THAT(FragmentNames(programs),
                ElementsAre("selection_negative", "ShadowMapOmni/diffuse_pass", "ShadowMapOmni/shadow_pass"));
    // The selection-program global points at the first listed program.
    EXPECT_EQ(g_SelectionNegativeProgram, programs.front());
    std::vector<GLuint> objects;
    for (CShaderProgram* program : programs)
    {
        ASSERT_EQ(program->GetKind(), SHADER_KIND_GLSL);
        // The GL object names are kept so they can be checked again after shutdown.
        objects.push_back(static_cast<CGLSLProgram*>(program)->ProgramObject());
        EXPECT_EQ(glIsProgram(objects.back()), GL_TRUE);
    }
    EXPECT_TRUE(QTE_LSR_IsAvailable());
    // The selection program was unbound after its load.
    GLint current = -1;
    // A current program of 0 means nothing is bound.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    EXPECT_THAT(LinesAfterToolkit(scope.lines), IsEmpty());

    QTE_FreeGLResources();
    EXPECT_EQ(g_ShaderFactory, nullptr);
    EXPECT_EQ(g_SelectionNegativeProgram, nullptr);
    // Each program was deleted (a second delete or a leak would be reported by the sanitizers) and took
    // its GL objects with it.
    for (GLuint object : objects)
        EXPECT_EQ(glIsProgram(object), GL_FALSE) << object;
    // The shutdown chain's part.
    BrGuiShutdown();
}

TEST(GLResources, OlderDriversGiveAssemblyOrDumbProgramsAndNoLightPreview)
{
    struct Case
    {
        const char* version;
        bool withExtensions;
        int kind;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"1.5", true, SHADER_KIND_ASM, {}},
        {"1.4", false, SHADER_KIND_DUMB, {"^0Shaders absolutly unsupported!\n"}},
    };
    for (const Case& c : cases)
    {
        ShaderTestScope scope;
        // The extension string is either the real context's list or only multitexture. It is
        // copied into a std::string before the override is set.
        const std::string extensions = c.withExtensions
                                           ? reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS))
                                           : "GL_ARB_multitexture";
        // Version 1.5 with full extensions gives the assembly kind. Version 1.4 with only
        // multitexture gives the dumb kind and prints one line.
        ShaderHost_OverrideGLStrings(c.version, extensions.c_str());
        QTE_InitGLResources();

        const std::vector<CShaderProgram*> programs = ListedPrograms();
        // There are always three programs, whatever their kind.
        ASSERT_EQ(programs.size(), 3u) << c.version;
        for (CShaderProgram* program : programs)
            EXPECT_EQ(program->GetKind(), c.kind) << c.version << " " << program->m_szFragmentName;
        EXPECT_FALSE(QTE_LSR_IsAvailable()) << c.version;
        EXPECT_EQ(LinesAfterToolkit(scope.lines), c.lines) << c.version;

        QTE_FreeGLResources();
        EXPECT_EQ(g_ShaderFactory, nullptr);
        EXPECT_EQ(g_SelectionNegativeProgram, nullptr);
        // The shutdown chain's part.
        BrGuiShutdown();
    }
}
