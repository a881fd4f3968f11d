/*
 * Checks that qe_gl_load_entry_points fills the global GL function pointers from the context that
 * is current when it runs, and that CGLFeatureSet decides which sections count as covered. Names
 * from core versions and from ARB and EXT extensions must come back non-null. Names of extensions
 * the driver does not list must stay null, even when EGL would hand out an address for them.
 * Pointers loaded under one context must keep working in a later one. Loading with no current
 * context must leave the table empty and write nothing to the console log.
 */
#include "engine/GLEntryPoints.h"

#include "engine/GLFeatureSet.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/GLTestContext.h"

#include <EGL/egl.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
// Casts any GL function pointer to one type, so entries with different signatures can share one
// list and be compared with nullptr.
template <typename Function> const void* Address(Function function)
{
    return reinterpret_cast<const void*>(function);
}
} // namespace

TEST(GLEntryPoints, FillsCoveredFunctionsOfEveryGroup)
{
    GLTestContext context;
    qe_gl_load_entry_points();
    struct Entry
    {
        const char* name;
        const void* address;
    };
    // One or more names from each version and extension group the loader fills; a null entry means
    // that group was skipped.
    for (const Entry& entry : {
             Entry{"glCreateShader", Address(glCreateShader)},
             Entry{"glCreateProgram", Address(glCreateProgram)},
             Entry{"glShaderSource", Address(glShaderSource)},
             Entry{"glUseProgram", Address(glUseProgram)},
             Entry{"glUniform4f", Address(glUniform4f)},
             Entry{"glVertexAttribPointer", Address(glVertexAttribPointer)},
             Entry{"glBlendColor", Address(glBlendColor)},
             Entry{"glActiveTexture", Address(glActiveTexture)},
             Entry{"glGetStringi", Address(glGetStringi)},
             Entry{"glGenFramebuffers", Address(glGenFramebuffers)},
             Entry{"glPrimitiveRestartIndex", Address(glPrimitiveRestartIndex)},
             Entry{"glCopyBufferSubData", Address(glCopyBufferSubData)},
             Entry{"glActiveTextureARB", Address(glActiveTextureARB)},
             Entry{"glBindProgramARB", Address(glBindProgramARB)},
             Entry{"glGenFramebuffersEXT", Address(glGenFramebuffersEXT)},
             Entry{"glProvokingVertexEXT", Address(glProvokingVertexEXT)},
         })
    {
        // The name is streamed so a failure says which function stayed empty.
        EXPECT_NE(entry.address, nullptr) << entry.name;
    }
}

TEST(GLEntryPoints, FunctionOfUnadvertisedExtensionStaysNull)
{
    GLTestContext context;
    qe_gl_load_entry_points();
    // EGL answers for any name; the table must not believe it.
    EXPECT_NE(reinterpret_cast<void*>(eglGetProcAddress("glTbufferMask3DFX")), nullptr);
    // Non-null here would mean the loader trusted the raw address instead of checking the
    // extension list; GL_3DFX_tbuffer is also the section that CGLFeatureSet reports as not
    // covered below.
    EXPECT_EQ(Address(glTbufferMask3DFX), nullptr);
    // llvmpipe does not advertise the imaging subset either.
    EXPECT_EQ(Address(glColorTable), nullptr);
}

// The loading context is destroyed at the inner closing brace, and every call below runs in a
// second context, so the filled pointers must not depend on the context that loaded them.
TEST(GLEntryPoints, FilledFunctionsWorkInAnyContext)
{
    {
        GLTestContext loader;
        qe_gl_load_entry_points();
    }
    GLTestContext context;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Six zero floats give 24 bytes with 4-byte floats, and GL_BUFFER_SIZE must read back the same
    // count.
    const float data[6] = {};
    glBufferData(GL_ARRAY_BUFFER, sizeof(data), data, GL_STATIC_DRAW);
    GLint size = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, static_cast<GLint>(sizeof(data)));
    glDeleteBuffers(1, &buffer);

    const GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    // Source without a version line; the compile status must be GL_TRUE through the loaded
    // pointers.
    const char* source = "void main() { gl_FragColor = vec4(1.0); }";
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    EXPECT_EQ(compiled, GL_TRUE);
    glDeleteShader(shader);
}

// Version sections are covered up to the reported version: "2.1 Mesa 7.0" covers 1.2 and 2.1 but
// not 3.0, and "garbage" covers nothing. Extensions are matched as whole names, so the double
// space still splits the list, "GL_NV_fenc" does not match GL_NV_fence, and an empty section is
// never covered.
TEST(GLFeatureSet, CoversVersionsUpToItsOwnAndListedExtensions)
{
    struct Case
    {
        const char* version;
        const char* section;
        bool covered;
    };
    const char* extensions = "GL_ARB_multitexture  GL_EXT_framebuffer_object GL_NV_fence";
    for (const Case& c : {
             Case{"2.1 Mesa 7.0", "GL_VERSION_1_2", true},
             Case{"2.1 Mesa 7.0", "GL_VERSION_2_1", true},
             Case{"2.1 Mesa 7.0", "GL_VERSION_3_0", false},
             Case{"4.5 (Compatibility Profile) Mesa 22.3.6", "GL_VERSION_3_1", true},
             Case{"1.1", "GL_VERSION_1_2", false},
             Case{"garbage", "GL_VERSION_1_2", false},
             Case{"2.1", "GL_ARB_multitexture", true},
             Case{"2.1", "GL_NV_fence", true},
             Case{"2.1", "GL_NV_fenc", false},
             Case{"2.1", "GL_3DFX_tbuffer", false},
             Case{"2.1", "", false},
         })
    {
        SCOPED_TRACE(std::string(c.version) + " / " + c.section);
        EXPECT_EQ(CGLFeatureSet(c.version, extensions).Covers(c.section), c.covered);
    }
}

// Run in a fresh process, whose table is still empty.
TEST(GLEntryPoints, LoadingWithoutContextLeavesEveryEntryNullQuietly)
{
    // The child exits with 0 only if the sampled pointers are all null and conlog.txt is empty, so
    // a loader that logs an error without a context also fails the test.
    EXPECT_EXIT(
        {
            AppDirectoryScope app;
            qe_gl_release_current();
            qe_gl_load_entry_points();
            const bool empty =
                !glCreateShader && !glCreateProgram && !glActiveTexture && !glGenFramebuffersEXT;
            std::exit(empty && app.read("conlog.txt").empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
