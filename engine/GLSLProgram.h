#pragma once

#include "engine/ShaderProgram.h"

// A program of GLSL vertex and fragment shaders (OpenGL 2 and later). The sampler uniforms
// "Texture0" to "Texture7" are tied to texture units 0 to 7 whenever the program is bound.
class CGLSLProgram : public CShaderProgram
{
public:
    static constexpr int SAMPLER_COUNT = 8;

    ~CGLSLProgram() override;

    void Bind() override;
    void Unbind() override;
    int32_t GetUniformLocation(const char* name) override;
    void SetUniformMatrix4(int32_t location, const float* matrix) override;
    void SetUniform4f(int32_t location, float x, float y, float z, float w) override;
    void SetUniform3f(int32_t location, float x, float y, float z) override;
    void SetUniform2f(int32_t location, float x, float y) override;
    void SetUniform1f(int32_t location, float x) override;
    void SetUniform4v(int32_t location, const float* value) override;
    void SetUniform3v(int32_t location, const Vector* value) override;
    void SetUniform2v(int32_t location, const Vector2D* value) override;
    int GetKind() override { return SHADER_KIND_GLSL; }
    void VertexAttribPointer(uint32_t index, int32_t size, uint32_t type, bool normalized, int32_t stride,
                             const void* pointer) override;
    int32_t GetAttribLocation(const char* name) override;
    // Reads both files and builds the program; a missing file is reported and leaves the program as it
    // was. Compile and link results are not examined. The program stays current.
    void Load(const char* fragmentPath, const char* vertexPath) override;
    void Reserved() override {}

    // The program object's info log, in a buffer shared by all programs.
    const char* GetInfoLog();

    uint32_t ProgramObject() const { return m_program; }

private:
    void DeleteObjects();
    void SetSamplerUnits();

    uint32_t m_vertexShader = 0;
    uint32_t m_fragmentShader = 0;
    uint32_t m_program = 0;
    int32_t m_samplerLocations[SAMPLER_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
