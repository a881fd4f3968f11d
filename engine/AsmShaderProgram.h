#pragma once

#include "engine/ShaderProgram.h"

// A pair of ARB assembly programs (OpenGL 1.x with the ARB vertex and fragment program extensions).
// Uniforms are local parameters of the fragment program, addressed by location; uniform and attribute
// lookups answer 0.
class CAsmShaderProgram : public CShaderProgram
{
public:
    ~CAsmShaderProgram() override;

    void Bind() override;
    void Unbind() override;
    int32_t GetUniformLocation(const char*) override { return 0; }
    void SetUniformMatrix4(int32_t, const float*) override {}
    void SetUniform4f(int32_t location, float x, float y, float z, float w) override;
    void SetUniform3f(int32_t location, float x, float y, float z) override;
    void SetUniform2f(int32_t location, float x, float y) override;
    void SetUniform1f(int32_t location, float x) override;
    void SetUniform4v(int32_t location, const float* value) override;
    void SetUniform3v(int32_t location, const Vector* value) override;
    void SetUniform2v(int32_t location, const Vector2D* value) override;
    int GetKind() override { return SHADER_KIND_ASM; }
    void VertexAttribPointer(uint32_t, int32_t, uint32_t, bool, int32_t, const void*) override {}
    int32_t GetAttribLocation(const char*) override { return 0; }
    // Reads both files and uploads them; errors and native-limit overruns are printed, not acted on.
    void Load(const char* fragmentPath, const char* vertexPath) override;
    void Reserved() override {}

private:
    void DeletePrograms();

    uint32_t m_vertexProgram = 0;
    uint32_t m_fragmentProgram = 0;
};
