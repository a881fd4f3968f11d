#pragma once

#include "core/common/Vector.h"

#include <string>

struct lua_State;

// The library functions take their arguments from the top of the stack down, the last one first;
// each of these takes one and pops it. A missing or unfit argument raises a Lua error.

// A table with number fields x, y and z; a missing field reads 0. A field that is no finite float (NaN,
// infinite, or beyond the float range) is an error naming the function.
Vector QTE_LuaGetVector(lua_State* state, const char* function);
std::string QTE_LuaPopString(lua_State* state);
// A number truncated toward zero; NaN, infinite and out-of-range numbers are errors.
int QTE_LuaPopInt(lua_State* state);
