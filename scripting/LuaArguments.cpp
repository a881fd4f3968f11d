#include "scripting/LuaArguments.h"

#include <lua.hpp>

#include <cmath>
#include <limits>

namespace
{
// The top of the stack must hold an argument: popping an empty stack would corrupt the state.
void RequireArgument(lua_State* state, const char* expected)
{
    if (lua_gettop(state) < 1)
        luaL_error(state, "%s expected, got no value", expected);
}

float FieldOf(lua_State* state, const char* name, const char* function)
{
    lua_getfield(state, -1, name);
    const double number = lua_tonumber(state, -1);
    lua_pop(state, 1);
    // No coordinate of a map is NaN or infinite; a double past the float range would become one.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        luaL_error(state, "%s(): координата %s не является конечным числом (%f)", function, name, number);
    return static_cast<float>(number);
}
} // namespace

Vector QTE_LuaGetVector(lua_State* state, const char* function)
{
    RequireArgument(state, "vector");
    // Indexing anything but a table raises the interpreter's own error.
    const float x = FieldOf(state, "x", function);
    const float y = FieldOf(state, "y", function);
    const float z = FieldOf(state, "z", function);
    Vector vector(x, y, z);
    lua_pop(state, 1);
    return vector;
}

std::string QTE_LuaPopString(lua_State* state)
{
    RequireArgument(state, "string");
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    if (!text)
        luaL_error(state, "string expected, got %s", luaL_typename(state, -1));
    std::string value(text, length);
    lua_pop(state, 1);
    return value;
}

int QTE_LuaPopInt(lua_State* state)
{
    RequireArgument(state, "number");
    if (!lua_isnumber(state, -1))
        luaL_error(state, "number expected, got %s", luaL_typename(state, -1));
    const double number = std::trunc(lua_tonumber(state, -1));
    // Anything outside the int range (NaN and infinities too) has no int to become.
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
        luaL_error(state, "number %f does not fit an integer", lua_tonumber(state, -1));
    lua_pop(state, 1);
    return static_cast<int>(number);
}
