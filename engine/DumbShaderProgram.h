/*
 * Stands in for a shader program where none can run: every call returns at once, lookups answer 0,
 * and GetKind reports SHADER_KIND_DUMB.
 */
#pragma once

#include "engine/ShaderProgram.h"

// The program handed out when the driver runs no programs at all: it accepts every call and does
// nothing.
class CDumbShaderProgram : public CShaderProgram
{
public:
    void Bind() override {}
    void Unbind() override {}
    // Every lookup answers location 0, which the setters then receive and ignore.
    int32_t GetUniformLocation(const char*) override { return 0; }
    void SetUniformMatrix4(int32_t, const float*) override {}
    void SetUniform4f(int32_t, float, float, float, float) override {}
    void SetUniform3f(int32_t, float, float, float) override {}
    void SetUniform2f(int32_t, float, float) override {}
    void SetUniform1f(int32_t, float) override {}
    void SetUniform4v(int32_t, const float*) override {}
    void SetUniform3v(int32_t, const Vector*) override {}
    void SetUniform2v(int32_t, const Vector2D*) override {}
    int GetKind() override { return SHADER_KIND_DUMB; }
    void VertexAttribPointer(uint32_t, int32_t, uint32_t, bool, int32_t, const void*) override {}
    int32_t GetAttribLocation(const char*) override { return 0; }
    // Reads neither path, so loading leaves the program as empty as before.
    void Load(const char*, const char*) override {}
    void Reserved() override {}
};
