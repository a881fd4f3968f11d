-- Vectors for the editor's scripts: Vector:new(x, y, z) with the fields x, y and z, the arithmetic
-- operators and a text form. The editor's libraries take any table with x, y and z.
Vector = {}
Vector.__index = Vector

function Vector:new(x, y, z)
    return setmetatable({x = x or 0, y = y or 0, z = z or 0}, Vector)
end

-- A number stands for the vector with that number in every component.
local function asVector(v)
    if type(v) == "number" then
        return Vector:new(v, v, v)
    end
    return v
end

function Vector.__add(a, b)
    a, b = asVector(a), asVector(b)
    return Vector:new(a.x + b.x, a.y + b.y, a.z + b.z)
end

function Vector.__sub(a, b)
    a, b = asVector(a), asVector(b)
    return Vector:new(a.x - b.x, a.y - b.y, a.z - b.z)
end

function Vector.__mul(a, b)
    a, b = asVector(a), asVector(b)
    return Vector:new(a.x * b.x, a.y * b.y, a.z * b.z)
end

function Vector.__div(a, b)
    a, b = asVector(a), asVector(b)
    return Vector:new(a.x / b.x, a.y / b.y, a.z / b.z)
end

function Vector.__unm(a)
    return Vector:new(-a.x, -a.y, -a.z)
end

function Vector.__eq(a, b)
    return a.x == b.x and a.y == b.y and a.z == b.z
end

function Vector.__tostring(a)
    return "(" .. a.x .. ", " .. a.y .. ", " .. a.z .. ")"
end
