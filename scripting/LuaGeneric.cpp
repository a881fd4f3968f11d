#include "scripting/LuaLibraries.h"

#include "core/ActiveDocument.h"
#include "document/Document.h"
#include "document/WorldLimits.h"
#include "scripting/LuaState.h"
#include "scripting/ScriptOutput.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>

namespace
{
// Each value, through the global tostring, as one line of the script editor's output.
int Con_Printf(lua_State* state)
{
    QTE_LuaWriteValues(state, [](const char* text) { QTE_ScriptPrintf("%s", text); });
    return 0;
}

const luaL_Reg g_Generic[] = {{"Con_Printf", Con_Printf}, {nullptr, nullptr}};
} // namespace

void QTE_LuaRegisterGeneric(lua_State* state)
{
    luaL_register(state, "Generic", g_Generic);
    lua_pop(state, 1);
    // Missing, it is the scripts that use it that fail.
    QTE_LuaRunFile(state, "scripts/vector.lua");
}

QTE_Document* QTE_LuaActiveDocument(lua_State* state, const char* name)
{
    QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        luaL_error(state, "%s(): нет открытой карты", name);
    return document;
}

void QTE_LuaRequireInWorld(lua_State* state, const QTE_Document* document, const Vector& point,
                           const char* name)
{
    const float half = QTE_MapWorldHalfSize(document);
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(point[axis]) > half)
        {
            // The interpreter's own formatting knows no %g.
            char text[256];
            snprintf(text, sizeof(text), "%s(): точка (%g %g %g) вне мира карты (от %g до %g)", name,
                     static_cast<double>(point.x), static_cast<double>(point.y), static_cast<double>(point.z),
                     static_cast<double>(-half), static_cast<double>(half));
            luaL_error(state, "%s", text);
        }
    }
}
