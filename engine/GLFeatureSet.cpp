/*
 * Turns the current context's version and extension names into a CGLFeatureSet, so that a glext.h
 * section is tested against what the driver reports and not against what eglGetProcAddress
 * answers. OfCurrentContext picks the way the names are read by version, and Covers compares
 * version sections by number and any other section by exact name.
 */
#include "engine/GLFeatureSet.h"

#include "engine/GLEntryPoints.h"

#include <EGL/egl.h>
#include <cstdio>

namespace
{
constexpr GLenum kNumExtensions = 0x821D;
constexpr GLenum kExtensions = 0x1F03;
using GetStringiFunction = const GLubyte*(APIENTRYP)(GLenum, GLuint);

const char* Text(const GLubyte* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}
} // namespace

CGLFeatureSet::CGLFeatureSet(std::string_view version, std::string_view extensions)
{
    // Only "major.minor" at the start counts: "4.5 (Compatibility Profile)" gives 4 and 5. When
    // fewer than two numbers are read, both are reset, because sscanf may have written the first.
    if (sscanf(std::string(version).c_str(), "%d.%d", &m_major, &m_minor) != 2)
        m_major = m_minor = 0;
    size_t start = 0;
    while (start < extensions.size())
    {
        size_t end = extensions.find(' ', start);
        if (end == std::string_view::npos)
            end = extensions.size();
        // Runs of spaces give empty pieces, which are skipped. "GL_A GL_B" gives "GL_A" (0 to 4),
        // then "GL_B" (5 to 9), and start becomes 10, which ends the loop.
        if (end > start)
            m_extensions.emplace(extensions.substr(start, end - start));
        start = end + 1;
    }
}

CGLFeatureSet CGLFeatureSet::OfCurrentContext()
{
    std::string version = Text(glGetString(GL_VERSION));
    CGLFeatureSet features(version, "");
    // From 3.0 on the list is read name by name; a core-profile context has no single string.
    GetStringiFunction getStringi = nullptr;
    if (features.m_major >= 3)
        qe_gl_fetch(getStringi, "glGetStringi");
    // A context below 3.0, or one without glGetStringi, falls back to the single string.
    if (getStringi)
    {
        GLint count = 0;
        glGetIntegerv(kNumExtensions, &count);
        for (GLint i = 0; i < count; ++i)
            features.m_extensions.emplace(Text(getStringi(kExtensions, static_cast<GLuint>(i))));
        return features;
    }
    return CGLFeatureSet(version, Text(glGetString(GL_EXTENSIONS)));
}

bool CGLFeatureSet::Covers(std::string_view section) const
{
    constexpr std::string_view versionPrefix = "GL_VERSION_";
    if (section.substr(0, versionPrefix.size()) == versionPrefix)
    {
        int major = 0;
        int minor = 0;
        std::string numbers(section.substr(versionPrefix.size()));
        // A section without two numbers, such as "GL_VERSION_X", is never covered.
        if (sscanf(numbers.c_str(), "%d_%d", &major, &minor) != 2)
            return false;
        // For a 3.0 context, "GL_VERSION_2_0" is covered (3 > 2) and "GL_VERSION_3_1" is not (0 <
        // 1).
        return m_major > major || (m_major == major && m_minor >= minor);
    }
    return m_extensions.count(std::string(section)) != 0;
}

qe_gl_any_function qe_gl_proc_address(const char* name)
{
    return eglGetProcAddress(name);
}
