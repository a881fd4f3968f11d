#include "scripting/LuaScriptLimits.h"

#include "scripting/LuaState.h"

#include <lua.hpp>

namespace
{
// Why a function is not there, as its error says.
const char EXIT_REASON[] = "%s.%s(): скрипт не может завершить редактор, его закрывают через Файл > Выход";
const char HOOK_REASON[] =
    "%s.%s(): скрипт не может менять перехватчик, которым редактор останавливает скрипты";
const char LIBRARY_REASON[] = "%s.%s(): скрипт не может загружать библиотеки C";
const char LIBRARY_ACCESS_REASON[] = "%s.%s(): недоступно скриптам: финализатор скрипта не дал бы "
                                     "остановить его";

// The refusal's text is its upvalue.
int Refuse(lua_State* state)
{
    return luaL_error(state, "%s", lua_tostring(state, lua_upvalueindex(1)));
}

void RefuseFunction(lua_State* state, const char* library, const char* name, const char* reason)
{
    lua_getglobal(state, library);
    if (lua_istable(state, -1))
    {
        lua_pushfstring(state, reason, library, name);
        lua_pushcclosure(state, Refuse, 1);
        lua_setfield(state, -2, name);
    }
    lua_pop(state, 1);
}

// The message handler of a guarded xpcall: the script's own handler, its upvalue 1, unless the state is being
// stopped; then the stop's message goes on as it is.
int GuardedHandler(lua_State* state)
{
    if (QTE_LuaState::Stopping(state))
        return 1;
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

// xpcall (f, handler) as the base library's, with the handler guarded.
int GuardedXpcall(lua_State* state)
{
    luaL_checkany(state, 2);
    lua_settop(state, 2);
    lua_pushcclosure(state, GuardedHandler, 1);
    lua_insert(state, 1);
    const int status = lua_pcall(state, 0, LUA_MULTRET, 1);
    lua_pushboolean(state, status == 0);
    lua_replace(state, 1);
    return lua_gettop(state);
}

// Only the loaders of package.preload and of Lua files stay.
void DropCLoaders(lua_State* state)
{
    lua_getglobal(state, "package");
    lua_pushliteral(state, "");
    lua_setfield(state, -2, "cpath");
    lua_getfield(state, -1, "loaders");
    if (lua_istable(state, -1))
    {
        for (int i = static_cast<int>(lua_objlen(state, -1)); i > 2; --i)
        {
            lua_pushnil(state);
            lua_rawseti(state, -2, i);
        }
    }
    lua_pop(state, 2);
}

// The file handles' metatable, hidden from getmetatable, so that no finalizer of the script's joins it.
void HideFileMetatable(lua_State* state)
{
    luaL_getmetatable(state, LUA_FILEHANDLE);
    if (lua_istable(state, -1))
    {
        lua_pushliteral(state, "файл");
        lua_setfield(state, -2, "__metatable");
    }
    lua_pop(state, 1);
}
} // namespace

void QTE_LuaLimitScript(lua_State* state)
{
    RefuseFunction(state, "os", "exit", EXIT_REASON);
    RefuseFunction(state, "debug", "sethook", HOOK_REASON);
    for (const char* name : {"getregistry", "getmetatable", "setmetatable"})
        RefuseFunction(state, "debug", name, LIBRARY_ACCESS_REASON);
    RefuseFunction(state, "package", "loadlib", LIBRARY_REASON);
    DropCLoaders(state);
    HideFileMetatable(state);
    lua_pushstring(state, "newproxy");
    lua_pushliteral(state, "newproxy(): недоступно скриптам: финализатор скрипта не дал бы остановить его");
    lua_pushcclosure(state, Refuse, 1);
    lua_settable(state, LUA_GLOBALSINDEX);

    lua_register(state, "xpcall", GuardedXpcall);
    QTE_LuaLoadOnlyText(state);
    QTE_LuaRunProgramsInGroups(state);
}
