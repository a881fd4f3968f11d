#pragma once

#include <cstdint>

struct Vector;
struct Vector2D;

// Kinds answered by CShaderProgram::GetKind.
enum : int
{
    SHADER_KIND_BASE = 0,
    SHADER_KIND_GLSL = 1,
    SHADER_KIND_ASM = 2,
    SHADER_KIND_DUMB = 3
};

// A GPU program made by the shader factory from a pair of source names. The factory owns it and
// deletes it through this base, with a GL context current, so the variants free their GL objects
// in their destructors.
class CShaderProgram
{
public:
    static constexpr int PATH_SIZE = 128;
    static constexpr int NAME_SIZE = 64;

    virtual ~CShaderProgram() = default;

    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    virtual int32_t GetUniformLocation(const char* name) = 0;
    virtual void SetUniformMatrix4(int32_t location, const float* matrix) = 0;
    virtual void SetUniform4f(int32_t location, float x, float y, float z, float w) = 0;
    virtual void SetUniform3f(int32_t location, float x, float y, float z) = 0;
    virtual void SetUniform2f(int32_t location, float x, float y) = 0;
    virtual void SetUniform1f(int32_t location, float x) = 0;
    virtual void SetUniform4v(int32_t location, const float* value) = 0;
    virtual void SetUniform3v(int32_t location, const Vector* value) = 0;
    virtual void SetUniform2v(int32_t location, const Vector2D* value) = 0;
    virtual int GetKind() { return SHADER_KIND_BASE; }
    virtual void VertexAttribPointer(uint32_t index, int32_t size, uint32_t type, bool normalized,
                                     int32_t stride, const void* pointer) = 0;
    virtual int32_t GetAttribLocation(const char* name) = 0;
    virtual void Load(const char* fragmentPath, const char* vertexPath) = 0;
    virtual void Reserved() = 0;

    // The files the program was loaded from (or the dumb variant's labels), and the names the caller
    // asked for.
    char m_szFragmentPath[PATH_SIZE] = {};
    char m_szVertexPath[PATH_SIZE] = {};
    // The factory's list, newest first.
    CShaderProgram* m_pNext = nullptr;
    char m_szVertexName[NAME_SIZE] = {};
    char m_szFragmentName[NAME_SIZE] = {};
};

// True while a GL context is current on the calling thread, so GL objects may be deleted.
bool ShaderHasCurrentGLContext();
