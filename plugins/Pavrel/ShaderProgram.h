#pragma once

#include "core/common/Vector.h"

#include <cstdint>

// A GLSL program of a game context, built from "shaders/glsl/<name>.vsh" and ".fsh" read through the
// host's file system. Its samplers "Texture0" to "Texture31" are bound to texture units 0 to 31. A
// program whose sources are missing, or built without GL 2.0 current, keeps GL names 0 and binds
// program 0 when used.
class RE_ShaderProgram
{
public:
    static constexpr int SAMPLER_COUNT = 32;

    // Keeps the name and compiles.
    explicit RE_ShaderProgram(const char* name);
    // Deletes the GL objects while a context is current.
    ~RE_ShaderProgram();
    RE_ShaderProgram(const RE_ShaderProgram&) = delete;
    RE_ShaderProgram& operator=(const RE_ShaderProgram&) = delete;

    // Builds the program again from its sources; the previous GL objects are deleted first.
    void Compile();
    void Use() const;
    void Unuse() const;
    // The vector into the vec3 uniform of the bound program.
    void SetVector(const char* uniform, const Vector& v) const;

    const char* Name() const { return m_name; }
    uint32_t NameHash() const { return m_nameHash; }
    uint32_t Program() const { return m_program; }
    uint32_t VertexShader() const { return m_vertexShader; }
    uint32_t FragmentShader() const { return m_fragmentShader; }
    // The location of "Texture<index>", -1 when the program does not use it.
    int32_t SamplerLocation(int index) const { return m_samplerLocations[index]; }

private:
    void DeleteObjects();

    uint32_t m_program = 0;
    uint32_t m_fragmentShader = 0;
    uint32_t m_vertexShader = 0;
    uint32_t m_nameHash = 0;
    int32_t m_samplerLocations[SAMPLER_COUNT];
    char m_name[256];
};

// Registers the console command "re_reload_shaders" with the host, once until RE_ForgetReloadCommand.
void RE_RegisterReloadCommand();
void RE_ForgetReloadCommand();
