#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

// What the current GL context offers: its version and its extension names. Decides whether a section
// of glext.h ("GL_VERSION_2_0", "GL_ARB_shader_objects") is covered, because eglGetProcAddress answers
// with a non-null pointer even for functions the driver does not have.
class CGLFeatureSet
{
public:
    // version is the text of GL_VERSION ("4.5 (Compatibility Profile) Mesa 22.3.6"); extensions are
    // separated by spaces.
    CGLFeatureSet(std::string_view version, std::string_view extensions);

    // Reads the context current on the calling thread.
    static CGLFeatureSet OfCurrentContext();

    bool Covers(std::string_view section) const;

private:
    int m_major = 0;
    int m_minor = 0;
    std::unordered_set<std::string> m_extensions;
};

using qe_gl_any_function = void (*)();

// eglGetProcAddress of the name.
qe_gl_any_function qe_gl_proc_address(const char* name);

template <typename Function> void qe_gl_fetch(Function& slot, const char* name)
{
    slot = reinterpret_cast<Function>(qe_gl_proc_address(name));
}
