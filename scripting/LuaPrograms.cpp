#include "scripting/LuaScriptLimits.h"

#include "scripting/LuaState.h"

#include <lua.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// os.execute and io.popen as Lua's, except that the program runs as the leader of a process group of its
// own while the script asks its stop question, so that a stop ends it and whatever it started.
namespace
{
// Between two looks whether the program has ended and whether the script is to stop.
constexpr long WAIT_STEP_NANOSECONDS = 10'000'000;

// Runs the command through the shell, as system() does, with the given standard input and output (-1
// keeps the editor's), and waits for it; a stop meanwhile ends its group and the script. The wait status,
// or -1 with errno when it did not start.
int RunProgram(lua_State* state, const char* command, int input, int output)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&files, input, STDIN_FILENO);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    char shell[] = "sh";
    char option[] = "-c";
    char* const arguments[] = {shell, option, const_cast<char*>(command), nullptr};
    pid_t child = -1;
    const int failure = posix_spawn(&child, "/bin/sh", &files, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failure != 0)
    {
        errno = failure;
        return -1;
    }
    QTE_LuaState::AddProgramGroup(state, child);
    int status = 0;
    for (;;)
    {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return status;
        if (ended < 0 && errno != EINTR)
            return -1;
        if (QTE_LuaState::StopAsked(state))
        {
            kill(-child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
            QTE_LuaState::RaiseStop(state);
        }
        const timespec step{0, WAIT_STEP_NANOSECONDS};
        nanosleep(&step, nullptr);
    }
}

int Execute(lua_State* state)
{
    const char* command = luaL_optstring(state, 1, nullptr);
    // Without a command, whether there is a shell, as system(NULL) answers.
    lua_pushinteger(state, command ? RunProgram(state, command, -1, -1) : 1);
    return 1;
}

// A failed file operation's results, as the io library gives them: nil, the message and the number.
int Failure(lua_State* state, const char* what)
{
    const int error = errno;
    lua_pushnil(state);
    lua_pushfstring(state, "%s: %s", what, strerror(error));
    lua_pushinteger(state, error);
    return 3;
}

// The close of a file io.popen gave for writing, handle at 1: the program reads what the script wrote.
// A file still open once the run has ended or is being stopped starts nothing.
int CloseWritten(lua_State* state)
{
    auto** handle = static_cast<FILE**>(luaL_checkudata(state, 1, LUA_FILEHANDLE));
    FILE* file = *handle;
    int status = 0;
    if (QTE_LuaState::RunUnderWay(state))
    {
        lua_getfenv(state, 1);
        lua_getfield(state, -1, "command");
        const bool written = fflush(file) == 0;
        rewind(file);
        status = written ? RunProgram(state, lua_tostring(state, -1), fileno(file), -1) : -1;
    }
    const int error = errno;
    const bool closed = fclose(file) == 0;
    *handle = nullptr;
    if (status == -1 || !closed)
    {
        errno = status == -1 ? error : errno;
        return Failure(state, "popen");
    }
    lua_pushboolean(state, 1);
    return 1;
}

// io.popen (command, mode), io.tmpfile its upvalue 1. Reading, the program runs at once into a temporary
// file the script then reads; writing, the script writes a temporary file that the program reads when the
// script closes it.
int Popen(lua_State* state)
{
    const char* command = luaL_checkstring(state, 1);
    const char* mode = luaL_optstring(state, 2, "r");
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_call(state, 0, 3);
    if (lua_isnil(state, -3))
        return 3;
    lua_pop(state, 2);
    FILE* file = *static_cast<FILE**>(luaL_checkudata(state, -1, LUA_FILEHANDLE));
    if (mode[0] == 'w')
    {
        lua_createtable(state, 0, 2);
        lua_pushcfunction(state, CloseWritten);
        lua_setfield(state, -2, "__close");
        lua_pushvalue(state, 1);
        lua_setfield(state, -2, "command");
        lua_setfenv(state, -2);
        return 1;
    }
    if (RunProgram(state, command, -1, fileno(file)) == -1)
        return Failure(state, command);
    rewind(file);
    return 1;
}
} // namespace

void QTE_LuaRunProgramsInGroups(lua_State* state)
{
    lua_getglobal(state, "os");
    if (lua_istable(state, -1))
    {
        lua_pushcfunction(state, Execute);
        lua_setfield(state, -2, "execute");
    }
    lua_pop(state, 1);

    lua_getglobal(state, "io");
    if (lua_istable(state, -1))
    {
        lua_getfield(state, -1, "tmpfile");
        lua_pushcclosure(state, Popen, 1);
        lua_setfield(state, -2, "popen");
    }
    lua_pop(state, 1);
}
