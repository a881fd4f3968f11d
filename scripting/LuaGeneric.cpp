#include "scripting/LuaLibraries.h"

#include "core/ActiveDocument.h"
#include "scripting/LuaState.h"
#include "scripting/ScriptOutput.h"

#include <lua.hpp>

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
