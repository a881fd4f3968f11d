#include "scripting/LuaScriptLimits.h"

#include "scripting/LuaState.h"

#include <lua.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

// os.execute and io.popen as Lua's, except that the program runs as the leader of a process group of its
// own (QTE_ScriptPrograms) and is waited for together with the script's stop, so that a stop ends it and
// whatever it started.
namespace
{
// Waits for the program's end or the script's stop: the program's wait status, or nothing after the stop.
std::optional<int> WaitForProgram(lua_State* state, pid_t leader)
{
    return QTE_LuaState::Programs(state).Wait(leader, [state](int descriptor)
                                              { return QTE_LuaState::WaitReadable(state, descriptor); });
}

// Runs the command through the shell, as system() does, with the given standard input and output (-1
// keeps the editor's), and waits for it; a stop meanwhile ends its group and the script. The wait status,
// or -1 with errno when it did not start.
int RunProgram(lua_State* state, const char* command, int input, int output)
{
    QTE_ScriptPrograms& programs = QTE_LuaState::Programs(state);
    const pid_t leader = programs.Start(command, input, output);
    if (leader < 0)
        return -1;
    const std::optional<int> status = WaitForProgram(state, leader);
    if (!status)
    {
        programs.End(leader);
        QTE_LuaState::RaiseStop(state);
    }
    return *status;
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

// The end of a pipe a program writes into, read as the program writes: stdio holds a buffer of it and the
// pipe what the program wrote ahead, no more.
struct ProgramOutput
{
    lua_State* state;
    int pipe;
    pid_t leader;
};

// Waits for the program's output together with the script's stop; a stop ends the program and the read.
ssize_t ReadOutput(void* cookie, char* buffer, size_t size)
{
    auto* output = static_cast<ProgramOutput*>(cookie);
    for (;;)
    {
        if (!QTE_LuaState::WaitReadable(output->state, output->pipe))
        {
            QTE_LuaState::Programs(output->state).End(output->leader);
            errno = EINTR;
            return -1;
        }
        const ssize_t read = ::read(output->pipe, buffer, size);
        if (read >= 0 || errno != EINTR)
            return read;
    }
}

int CloseOutput(void* cookie)
{
    auto* output = static_cast<ProgramOutput*>(cookie);
    const int closed = close(output->pipe);
    delete output;
    return closed;
}

// The close of a file io.popen gave for reading, handle at 1: the program, whose pipe is closed, is waited
// for while the script runs; once the run has ended or is being stopped it is ended.
int CloseRead(lua_State* state)
{
    auto** handle = static_cast<FILE**>(luaL_checkudata(state, 1, LUA_FILEHANDLE));
    lua_getfenv(state, 1);
    lua_getfield(state, -1, "program");
    const auto leader = static_cast<pid_t>(lua_tointeger(state, -1));
    fclose(*handle);
    *handle = nullptr;
    QTE_ScriptPrograms& programs = QTE_LuaState::Programs(state);
    if (!QTE_LuaState::RunUnderWay(state) || !WaitForProgram(state, leader))
        programs.End(leader);
    lua_pushboolean(state, 1);
    return 1;
}

// Gives the file handle under the value on top of the stack an environment: the io library closes the
// file with the function, which finds the value, popped, under the name.
void SetFileCloser(lua_State* state, lua_CFunction close, const char* name)
{
    lua_createtable(state, 0, 2);
    lua_pushcfunction(state, close);
    lua_setfield(state, -2, "__close");
    lua_insert(state, -2);
    lua_setfield(state, -2, name);
    lua_setfenv(state, -2);
}

// A file handle as the io library's own, closed by CloseRead, with the program's number at hand.
void PushProgramFile(lua_State* state)
{
    auto** handle = static_cast<FILE**>(lua_newuserdata(state, sizeof(FILE*)));
    *handle = nullptr;
    luaL_getmetatable(state, LUA_FILEHANDLE);
    lua_setmetatable(state, -2);
    lua_pushinteger(state, 0);
    SetFileCloser(state, CloseRead, "program");
}

// io.popen (command, mode), io.tmpfile its upvalue 1. Reading, the script reads the program's output
// through a pipe as the program writes it; writing, the script writes a temporary file that the program
// reads when the script closes it.
int Popen(lua_State* state)
{
    const char* command = luaL_checkstring(state, 1);
    const char* mode = luaL_optstring(state, 2, "r");
    if (mode[0] == 'w')
    {
        lua_pushvalue(state, lua_upvalueindex(1));
        lua_call(state, 0, 3);
        if (lua_isnil(state, -3))
            return 3;
        lua_pop(state, 2);
        lua_pushvalue(state, 1);
        SetFileCloser(state, CloseWritten, "command");
        return 1;
    }
    // Made before the program starts: what Lua allocates may fail, and the program would be left
    // without a handle.
    PushProgramFile(state);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return Failure(state, command);
    QTE_ScriptPrograms& programs = QTE_LuaState::Programs(state);
    const pid_t leader = programs.Start(command, -1, ends[1]);
    const int error = errno;
    close(ends[1]);
    if (leader < 0)
    {
        close(ends[0]);
        errno = error;
        return Failure(state, command);
    }
    // The main state's, which outlives any coroutine that opened the file.
    auto* output = new ProgramOutput{QTE_LuaState::MainState(state), ends[0], leader};
    FILE* file = fopencookie(output, "r", cookie_io_functions_t{ReadOutput, nullptr, nullptr, CloseOutput});
    if (!file)
    {
        const int failure = errno;
        CloseOutput(output);
        programs.End(leader);
        errno = failure;
        return Failure(state, command);
    }
    *static_cast<FILE**>(lua_touserdata(state, -1)) = file;
    lua_getfenv(state, -1);
    lua_pushinteger(state, leader);
    lua_setfield(state, -2, "program");
    lua_pop(state, 1);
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
