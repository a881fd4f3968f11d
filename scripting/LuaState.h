#pragma once

#include "scripting/ScriptPrograms.h"
#include "scripting/ScriptStop.h"

#include <cstddef>

struct lua_Debug;
struct lua_State;

// One run of a script: a fresh Lua state with the standard libraries, the editor's libraries
// (Generic, BrushWork, EntWork) and scripts/vector.lua, with the script loaded on top of its stack.
// What would let a script end the editor or escape its stop check is taken away (QTE_LuaLimitScript),
// and what the script may allocate is capped, so that a call that wants more fails with Lua's "not enough
// memory" in the script.
class QTE_LuaState
{
public:
    // A load error goes to the script editor's output and stays on the stack.
    explicit QTE_LuaState(const char* script);
    ~QTE_LuaState();
    QTE_LuaState(const QTE_LuaState&) = delete;
    QTE_LuaState& operator=(const QTE_LuaState&) = delete;

    // Calls the loaded script, protected; an error goes to the script editor's output. A script that did not
    // load is not run: its load error has been said already. Every so many instructions the script asks the
    // stop, when given, and its waits for programs wait on it too; once a stop is requested the script ends
    // with a line saying it was stopped. What the run changes in the active map is one history step
    // (QTE_ScriptRunStep).
    void Run(QTE_ScriptStop* stop = nullptr);

    // Whether the script of the state is being stopped: from then on it fails at every instruction.
    static bool Stopping(lua_State* state);
    // Whether the state's script is running and not being stopped.
    static bool RunUnderWay(lua_State* state);
    // Until the descriptor is readable (or at its end), for a call of the editor's own that waits long:
    // true then; false once the script is being stopped, and then its next instruction fails.
    static bool WaitReadable(lua_State* state, int descriptor);
    // Ends the script with the stop's error.
    [[noreturn]] static void RaiseStop(lua_State* state);
    // The state of the run, whichever coroutine of it is given.
    static lua_State* MainState(lua_State* state);
    // The programs the state's script started; a stop ends those still running.
    static QTE_ScriptPrograms& Programs(lua_State* state);

    lua_State* m_pState;
    bool m_bLoaded = false;

private:
    static QTE_LuaState* Owner(lua_State* state);
    // Asks the run's stop now; true once the script is being stopped, and then its next instruction fails.
    // False outside a run and for a run without a stop.
    static bool StopAsked(lua_State* state);
    static void StopHook(lua_State* state, lua_Debug* debug);
    // Lua's allocator: the process heap, with the script's share of it capped.
    static void* Allocate(void* owner, void* block, size_t oldSize, size_t size);

    QTE_ScriptStop* m_pStop = nullptr;
    bool m_bRunning = false;
    bool m_bStopped = false;
    size_t m_iAllocated = 0;
    QTE_ScriptPrograms m_Programs;
};

// The line a stopped script ends with.
extern const char QTE_SCRIPT_STOPPED_LINE[];

// Writes the unprotected error to the console; Lua then ends the process.
int QTE_LuaPanic(lua_State* state);
// The editor's print: each value through the global tostring into the console, then a line end.
int QTE_LuaPrint(lua_State* state);

// Hands each value on the stack, in order, through the global tostring to write; a Lua error when
// tostring gives no string.
void QTE_LuaWriteValues(lua_State* state, void (*write)(const char* text));

// Loads a chunk of Lua source; a binary chunk is refused with an error message, as lua_load's errors are
// left on the stack. Scripts load no binary chunk: Lua does not check one, and a damaged one can hang or
// break the editor.
int QTE_LuaLoadText(lua_State* state, const char* text, size_t size, const char* name);

// Runs a file of the virtual file system in the state, protected and silently. False when the file is
// missing or empty; true otherwise, whether it loaded and ran or not.
bool QTE_LuaRunFile(lua_State* state, const char* name);
