#include "scripting/LuaState.h"

#include "core/ConsoleOutput.h"
#include "core/FileSystem.h"
#include "scripting/LuaLibraries.h"
#include "scripting/LuaScriptLimits.h"
#include "scripting/ScriptOutput.h"
#include "scripting/ScriptRunStep.h"

#include <lua.hpp>

#include <cstdlib>
#include <cstring>

const char QTE_SCRIPT_STOPPED_LINE[] = "Скрипт остановлен пользователем";

namespace
{
// Instructions between two questions whether the script is to stop. The question is also asked at every
// call, since a loop of long calls of Lua's own (table.concat, gsub) runs few instructions, and at every
// allocation that grows the script's memory, since such a call allocates as it goes.
constexpr int STOP_CHECK_INSTRUCTIONS = 1000;
// What a script may hold at once; past it an allocation fails with Lua's "not enough memory", before the
// editor runs out.
constexpr size_t SCRIPT_MEMORY_LIMIT = size_t(256) << 20;

// Writes the error on top of the stack to the script editor's output and pops it.
void ReportError(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    QTE_ScriptPrintf("%s", message ? message : "(ошибка без текста)");
    lua_pop(state, 1);
}
} // namespace

int QTE_LuaPanic(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    QTE_Printf("PANIC: unprotected error in call to Lua API (%s)\n", message ? message : "");
    return 0;
}

void QTE_LuaWriteValues(lua_State* state, void (*write)(const char* text))
{
    const int count = lua_gettop(state);
    lua_getglobal(state, "tostring");
    for (int i = 1; i <= count; ++i)
    {
        lua_pushvalue(state, -1);
        lua_pushvalue(state, i);
        lua_call(state, 1, 1);
        const char* text = lua_tostring(state, -1);
        if (!text)
            luaL_error(state, "'tostring' must return a string to 'print'");
        write(text);
        lua_pop(state, 1);
    }
}

int QTE_LuaPrint(lua_State* state)
{
    // Script text is never a format; no separator between the values.
    QTE_LuaWriteValues(state, [](const char* text) { QTE_Printf("%s", text); });
    QTE_Printf("\n");
    return 0;
}

bool QTE_LuaRunFile(lua_State* state, const char* name)
{
    int32_t size = 0;
    char* text = QTE_FS_LoadFile(name, &size);
    if (!text || size <= 0)
    {
        QTE_FS_FreeFile(text);
        return false;
    }
    if (QTE_LuaLoadText(state, text, static_cast<size_t>(size), name) == 0)
    {
        if (lua_pcall(state, 0, LUA_MULTRET, 0) != 0)
            lua_pop(state, 1);
    }
    else
    {
        lua_pop(state, 1);
    }
    QTE_FS_FreeFile(text);
    return true;
}

// The allocator's argument brings the hook back to its state.
QTE_LuaState::QTE_LuaState(const char* script) : m_pState(nullptr)
{
    m_pState = lua_newstate(Allocate, this);
    lua_atpanic(m_pState, QTE_LuaPanic);
    luaL_openlibs(m_pState);
    QTE_LuaLimitScript(m_pState);
    // After the base library, whose print it replaces.
    lua_register(m_pState, "print", QTE_LuaPrint);
    QTE_LuaRegisterGeneric(m_pState);
    QTE_LuaRegisterBrushWork(m_pState);
    QTE_LuaRegisterEntWork(m_pState);
    // The chunk is named by its own text, as the script editor shows it.
    m_bLoaded = QTE_LuaLoadText(m_pState, script, strlen(script), script) == 0;
    if (!m_bLoaded)
    {
        const char* message = lua_tostring(m_pState, -1);
        QTE_ScriptPrintf("%s", message ? message : "");
    }
}

QTE_LuaState::~QTE_LuaState()
{
    lua_close(m_pState);
}

QTE_LuaState* QTE_LuaState::Owner(lua_State* state)
{
    void* owner = nullptr;
    lua_getallocf(state, &owner);
    return static_cast<QTE_LuaState*>(owner);
}

bool QTE_LuaState::Stopping(lua_State* state)
{
    return Owner(state)->m_bStopped;
}

void* QTE_LuaState::Allocate(void* owner, void* block, size_t oldSize, size_t size)
{
    auto* self = static_cast<QTE_LuaState*>(owner);
    if (size == 0)
    {
        free(block);
        self->m_iAllocated -= oldSize;
        return nullptr;
    }
    // Lua counts on a block that shrinks staying where it is: only growth can fail.
    if (size > oldSize)
    {
        if (size - oldSize > SCRIPT_MEMORY_LIMIT - self->m_iAllocated)
            return nullptr;
        // Failing the allocation ends the long call; the hook then stops the script.
        if (self->m_pStop && StopAsked(self->m_pState))
            return nullptr;
    }
    void* moved = realloc(block, size);
    if (moved)
        self->m_iAllocated = self->m_iAllocated - oldSize + size;
    return moved;
}

bool QTE_LuaState::RunUnderWay(lua_State* state)
{
    const QTE_LuaState* self = Owner(state);
    return self->m_bRunning && !self->m_bStopped;
}

bool QTE_LuaState::StopAsked(lua_State* state)
{
    QTE_LuaState* self = Owner(state);
    if (self->m_bStopped)
        return true;
    if (!self->m_pStop || !self->m_pStop->Requested())
        return false;
    self->m_bStopped = true;
    // A call that notices the stop may not be able to end the script itself (a read inside the io
    // library): the next instruction does.
    lua_sethook(state, StopHook, LUA_MASKCOUNT, 1);
    return true;
}

bool QTE_LuaState::WaitReadable(lua_State* state, int descriptor)
{
    if (StopAsked(state))
        return false;
    QTE_ScriptStop* stop = Owner(state)->m_pStop;
    if (!stop)
    {
        // A run without a stop waits for the descriptor alone.
        QTE_ScriptStop never;
        return never.WaitReadable(descriptor);
    }
    return stop->WaitReadable(descriptor) || !StopAsked(state);
}

void QTE_LuaState::RaiseStop(lua_State* state)
{
    // From now on every instruction fails, so that a pcall inside the script cannot go on past the stop.
    lua_sethook(state, StopHook, LUA_MASKCOUNT, 1);
    luaL_error(state, "%s", QTE_SCRIPT_STOPPED_LINE);
    abort();
}

lua_State* QTE_LuaState::MainState(lua_State* state)
{
    return Owner(state)->m_pState;
}

QTE_ScriptPrograms& QTE_LuaState::Programs(lua_State* state)
{
    return Owner(state)->m_Programs;
}

void QTE_LuaState::StopHook(lua_State* state, lua_Debug*)
{
    if (StopAsked(state))
        RaiseStop(state);
}

void QTE_LuaState::Run(QTE_ScriptStop* stop)
{
    if (!m_bLoaded)
        return;
    m_pStop = stop;
    m_bStopped = false;
    if (m_pStop)
        lua_sethook(m_pState, StopHook, LUA_MASKCOUNT | LUA_MASKCALL, STOP_CHECK_INSTRUCTIONS);
    const QTE_ScriptRunStep step;
    m_bRunning = true;
    const bool failed = lua_pcall(m_pState, 0, 0, 0) != 0;
    m_bRunning = false;
    lua_sethook(m_pState, nullptr, 0, 0);
    m_pStop = nullptr;
    m_Programs.EndRun(m_bStopped);
    if (failed && m_bStopped)
    {
        lua_pop(m_pState, 1);
        QTE_ScriptPrintf("%s", QTE_SCRIPT_STOPPED_LINE);
    }
    else if (failed)
        ReportError(m_pState);
}
