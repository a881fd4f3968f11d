#pragma once

struct lua_State;

// Takes from a fresh state what would let a script escape the editor's stop check or end the editor:
// os.exit and debug.sethook are errors; C libraries cannot be loaded (package.loadlib, the C loaders of
// require); no userdata of the script's gets a finalizer (newproxy, the file handles' metatable, the debug
// library's registry and metatable access), since Lua runs finalizers without hooks; and xpcall's message
// handler is not run once a stop is under way, since Lua runs it without hooks after a hook's error.
void QTE_LuaLimitScript(lua_State* state);
