#pragma once

#include "core/ConsolePane.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/GLTestContext.h"

#include <string>
#include <vector>

class CShaderProgram;

// What a shader test needs: a program folder of its own with an empty zzzeditor.pak (and, unless
// asked otherwise, the editor's shader sources from data/shaders as loose files), the console and
// the file system started over it, and a GL context with the entry points loaded. Every console line
// printed meanwhile is collected. At the end the shaders are shut down with the context current, the
// driver's own GL strings are answered again and shaders are switched back on.
class ShaderTestScope : public QTE_ConsolePane
{
public:
    explicit ShaderTestScope(bool withEditorShaders = true, int width = 64, int height = 64);
    ~ShaderTestScope() override;

    void AppendLine(const char* line) override { lines.emplace_back(line); }

    AppDirectoryScope app;
    GLTestContext gl;
    std::vector<std::string> lines;
};

// Draws the quad from (-1, -1, 0) to (1, 1, 0), texture coordinates (0, 0) to (1, 1), over the whole
// viewport: an orthographic view down the -z axis, so the quad faces the viewer.
void DrawScreenQuad();
// A 2 x 2 RGBA texture of the four colours (bottom-left, bottom-right, top-left, top-right) with
// nearest filtering, bound on the active unit.
unsigned int MakeQuadrantTexture(const Rgba (&colours)[4]);
// A 2 x 2 texture of one colour, as above; no texture is left bound.
unsigned int MakeSolidTexture(const Rgba& colour);

// The shader factory's programs in list order.
std::vector<CShaderProgram*> ListedPrograms();
// The programs' fragment program names, in the same order.
std::vector<std::string> FragmentNames(const std::vector<CShaderProgram*>& programs);
// The extension string of the driver itself, for a test that answers another GL version.
std::string DriverExtensions();
