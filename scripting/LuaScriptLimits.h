#pragma once

struct lua_State;

// Takes from a fresh state what would let a script escape the editor's stop check or end the editor:
// os.exit and debug.sethook are errors; C libraries cannot be loaded (package.loadlib, the C loaders of
// require); no userdata of the script's gets a finalizer (newproxy, the file handles' metatable, the debug
// library's registry and metatable access), since Lua runs finalizers without hooks; and xpcall's message
// handler is not run once a stop is under way, since Lua runs it without hooks after a hook's error; no
// binary chunk is loaded (QTE_LuaLoadOnlyText); the programs a script starts end with its stop
// (QTE_LuaRunProgramsInGroups).
void QTE_LuaLimitScript(lua_State* state);

// load, loadstring, loadfile, dofile and require refuse binary chunks, as the script's own text is
// refused one (QTE_LuaLoadText); string.dump, which makes them, is gone.
void QTE_LuaLoadOnlyText(lua_State* state);

// os.execute and io.popen run their program as the leader of a process group of its own and wait for it,
// or read what it writes, asking the stop question; a stop ends the script's groups that still hold a
// program (QTE_ScriptPrograms).
void QTE_LuaRunProgramsInGroups(lua_State* state);
