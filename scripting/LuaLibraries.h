#pragma once

struct lua_State;

class QTE_Document;
struct Vector;

// The editor's libraries as global tables of the state. Generic also runs scripts/vector.lua.
void QTE_LuaRegisterGeneric(lua_State* state);
void QTE_LuaRegisterBrushWork(lua_State* state);
void QTE_LuaRegisterEntWork(lua_State* state);

// The active document; a Lua error when none is open. name is the calling function's, for the message.
QTE_Document* QTE_LuaActiveDocument(lua_State* state, const char* name);
// A Lua error naming the function when the point lies outside the document's world (the cube of its game's
// size about the origin).
void QTE_LuaRequireInWorld(lua_State* state, const QTE_Document* document, const Vector& point,
                           const char* name);
