#include "scripting/LuaScriptLimits.h"

#include "scripting/LuaState.h"

#include <lua.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

// load, loadstring, loadfile, dofile and require's loader of Lua files as the base and package libraries
// have them, except that none loads a binary chunk.
namespace
{
const char BINARY_CHUNK_REFUSED[] = "двоичный код Lua не загружается: скрипт загружает только текст";

// Lua tells a binary chunk by its first byte alone.
bool StartsBinary(const char* text, size_t size)
{
    return size > 0 && text[0] == LUA_SIGNATURE[0];
}

// load's reader: the function in slot 1 gives the pieces; the first piece tells a binary chunk.
struct PieceReader
{
    bool first = true;
};

const char* ReadPiece(lua_State* state, void* data, size_t* size)
{
    auto* reader = static_cast<PieceReader*>(data);
    luaL_checkstack(state, 2, "too many nested functions");
    lua_pushvalue(state, 1);
    lua_call(state, 0, 1);
    if (lua_isnil(state, -1))
    {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(state, -1))
        luaL_error(state, "reader function must return a string");
    // Kept in the slot load reserved, so that the piece lives while Lua reads it.
    lua_replace(state, 3);
    const char* piece = lua_tolstring(state, 3, size);
    if (reader->first && StartsBinary(piece, *size))
        luaL_error(state, "%s", BINARY_CHUNK_REFUSED);
    reader->first = false;
    return piece;
}

// A file's reader, as luaL_loadfile reads it: a first line starting with '#' is left out, its line end kept.
struct FileReader
{
    FILE* file;
    bool lineEnd = false;
    char buffer[LUAL_BUFFERSIZE];
};

const char* ReadFilePiece(lua_State*, void* data, size_t* size)
{
    auto* reader = static_cast<FileReader*>(data);
    if (reader->lineEnd)
    {
        reader->lineEnd = false;
        *size = 1;
        return "\n";
    }
    if (feof(reader->file))
        return nullptr;
    *size = fread(reader->buffer, 1, sizeof(reader->buffer), reader->file);
    return *size > 0 ? reader->buffer : nullptr;
}

int FileError(lua_State* state, const char* what, int nameIndex)
{
    const int error = errno;
    const char* name = lua_tostring(state, nameIndex) + 1;
    lua_pushfstring(state, "cannot %s %s: %s", what, name, strerror(error));
    lua_remove(state, nameIndex);
    return LUA_ERRFILE;
}

// luaL_loadfile that refuses binary chunks; a null name reads the standard input.
int LoadFile(lua_State* state, const char* path)
{
    const int nameIndex = lua_gettop(state) + 1;
    if (path)
        lua_pushfstring(state, "@%s", path);
    else
        lua_pushliteral(state, "=stdin");
    FileReader reader{path ? fopen(path, "r") : stdin};
    if (!reader.file)
        return FileError(state, "open", nameIndex);
    int c = getc(reader.file);
    if (c == '#')
    {
        reader.lineEnd = true;
        while ((c = getc(reader.file)) != EOF && c != '\n')
        {
        }
        if (c == '\n')
            c = getc(reader.file);
    }
    int status;
    if (c == LUA_SIGNATURE[0])
    {
        lua_pushstring(state, BINARY_CHUNK_REFUSED);
        status = LUA_ERRSYNTAX;
    }
    else
    {
        if (c != EOF)
            ungetc(c, reader.file);
        status = lua_load(state, ReadFilePiece, &reader, lua_tostring(state, nameIndex));
    }
    const bool unread = ferror(reader.file);
    if (path)
        fclose(reader.file);
    if (unread)
    {
        lua_settop(state, nameIndex);
        return FileError(state, "read", nameIndex);
    }
    lua_remove(state, nameIndex);
    return status;
}

// The result of a load: the function, or nil and the message.
int LoadResult(lua_State* state, int status)
{
    if (status == 0)
        return 1;
    lua_pushnil(state);
    lua_insert(state, -2);
    return 2;
}

int Load(lua_State* state)
{
    const char* name = luaL_optstring(state, 2, "=(load)");
    luaL_checktype(state, 1, LUA_TFUNCTION);
    // The function, the name and a slot for the piece being read.
    lua_settop(state, 3);
    PieceReader reader;
    return LoadResult(state, lua_load(state, ReadPiece, &reader, name));
}

int LoadString(lua_State* state)
{
    size_t size = 0;
    const char* text = luaL_checklstring(state, 1, &size);
    const char* name = luaL_optstring(state, 2, text);
    return LoadResult(state, QTE_LuaLoadText(state, text, size, name));
}

int LoadFileFunction(lua_State* state)
{
    return LoadResult(state, LoadFile(state, luaL_optstring(state, 1, nullptr)));
}

int DoFile(lua_State* state)
{
    const char* path = luaL_optstring(state, 1, nullptr);
    const int top = lua_gettop(state);
    if (LoadFile(state, path) != 0)
        lua_error(state);
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - top;
}

bool Readable(const char* path)
{
    FILE* file = fopen(path, "r");
    if (!file)
        return false;
    fclose(file);
    return true;
}

// require's searcher of Lua files along package.path, its upvalue 1 the package table. Pushes the loaded
// chunk, or the text of the files it tried.
int LoadLuaModule(lua_State* state)
{
    const char* module = luaL_checkstring(state, 1);
    const char* name = luaL_gsub(state, module, ".", LUA_DIRSEP);
    lua_getfield(state, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(state, -1);
    if (!path)
        luaL_error(state, LUA_QL("package.path") " must be a string");
    lua_pushliteral(state, "");
    for (const char* next = path;;)
    {
        while (*next == *LUA_PATHSEP)
            ++next;
        if (*next == '\0')
            return 1;
        const char* end = strchr(next, *LUA_PATHSEP);
        if (!end)
            end = next + strlen(next);
        lua_pushlstring(state, next, static_cast<size_t>(end - next));
        next = end;
        const char* file = luaL_gsub(state, lua_tostring(state, -1), LUA_PATH_MARK, name);
        lua_remove(state, -2);
        if (Readable(file))
        {
            if (LoadFile(state, file) != 0)
                luaL_error(state, "error loading module " LUA_QS " from file " LUA_QS ":\n\t%s",
                           lua_tostring(state, 1), file, lua_tostring(state, -1));
            return 1;
        }
        lua_pushfstring(state, "\n\tno file " LUA_QS, file);
        lua_remove(state, -2);
        lua_concat(state, 2);
    }
}
} // namespace

int QTE_LuaLoadText(lua_State* state, const char* text, size_t size, const char* name)
{
    if (StartsBinary(text, size))
    {
        lua_pushstring(state, BINARY_CHUNK_REFUSED);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, text, size, name);
}

void QTE_LuaLoadOnlyText(lua_State* state)
{
    lua_register(state, "load", Load);
    lua_register(state, "loadstring", LoadString);
    lua_register(state, "loadfile", LoadFileFunction);
    lua_register(state, "dofile", DoFile);

    lua_getglobal(state, "package");
    if (lua_istable(state, -1))
    {
        lua_getfield(state, -1, "loaders");
        if (lua_istable(state, -1))
        {
            lua_pushvalue(state, -2);
            lua_pushcclosure(state, LoadLuaModule, 1);
            lua_rawseti(state, -2, 2);
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);

    lua_getglobal(state, "string");
    if (lua_istable(state, -1))
    {
        lua_pushnil(state);
        lua_setfield(state, -2, "dump");
    }
    lua_pop(state, 1);
}
