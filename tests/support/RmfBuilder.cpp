/*
 * Serialises a tree of RMF objects to bytes for tests. Static helpers build Face and Object
 * values. The chained setters record the version, visgroup count, top-level objects, world keys,
 * trailing bytes and a cut length. Build writes all of these in file order through a ByteWriter,
 * recursing through WriteObject for entities and groups. Each stored count comes from the items
 * unless an optional override is set, so a test can make a count disagree with what follows it.
 */
#include "tests/support/RmfBuilder.h"

#include "core/common/ByteWriter.h"

#include <algorithm>

namespace
{
void WriteVector(ByteWriter& out, const Vector& v)
{
    out.write(v.x);
    out.write(v.y);
    out.write(v.z);
}

// Seven bytes before each solid, entity and group body: a zero visgroup id and the three colour
// bytes.
void WriteHeader(ByteWriter& out, const uint8_t colour[3])
{
    out.write<int32_t>(0); // visgroup id
    out.writeBytes(colour, 3);
}

template <typename T> int32_t CountOf(const std::vector<T>& items, const std::optional<int32_t>& stored)
{
    return stored ? *stored : static_cast<int32_t>(items.size());
}
} // namespace

RmfBuilder::Face RmfBuilder::PlaneFace(const Vector& a, const Vector& b, const Vector& c,
                                       const std::string& texture)
{
    Face face;
    face.texture = texture;
    face.plane[0] = a;
    face.plane[1] = b;
    face.plane[2] = c;
    return face;
}

RmfBuilder::Object RmfBuilder::Solid(std::vector<Face> faces)
{
    Object object;
    object.className = "CMapSolid";
    object.faces = std::move(faces);
    return object;
}

RmfBuilder::Object RmfBuilder::Box(const Vector& lo, const Vector& hi, const std::string& texture)
{
    // Each face is given by three corners of the box lying on its plane. For mins (0 0 0) and maxs
    // (1 1 1), the top passes through (0 1 1), (1 1 1) and (1 0 1).
    return Solid({
        PlaneFace({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, texture), // top
        PlaneFace({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, texture), // bottom
        PlaneFace({lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, texture), // -x
        PlaneFace({hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, texture), // +x
        PlaneFace({hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, texture), // +y
        PlaneFace({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, texture), // -y
    });
}

RmfBuilder::Object RmfBuilder::Entity(const std::string& className, Pairs keys, std::vector<Object> solids,
                                      const Vector& origin)
{
    Object object;
    object.className = "CMapEntity";
    object.entityClass = className;
    object.keys = std::move(keys);
    object.solids = std::move(solids);
    object.origin = origin;
    return object;
}

RmfBuilder::Object RmfBuilder::Group(std::vector<Object> children, uint8_t r, uint8_t g, uint8_t b)
{
    Object object;
    object.className = "CMapGroup";
    object.children = std::move(children);
    object.colour[0] = r;
    object.colour[1] = g;
    object.colour[2] = b;
    return object;
}

RmfBuilder& RmfBuilder::Version(float version)
{
    m_version = version;
    return *this;
}

RmfBuilder& RmfBuilder::Visgroups(int count)
{
    m_visgroups = count;
    return *this;
}

RmfBuilder& RmfBuilder::Add(Object object)
{
    // Depth 0 writes the object with no groups around it.
    m_objects.push_back({0, std::move(object)});
    return *this;
}

RmfBuilder& RmfBuilder::AddNested(int depth, Object innermost)
{
    m_objects.push_back({depth, std::move(innermost)});
    return *this;
}

RmfBuilder& RmfBuilder::StoredObjectCount(int32_t count)
{
    m_storedObjectCount = count;
    return *this;
}

RmfBuilder& RmfBuilder::WorldKey(const std::string& key, const std::string& value)
{
    m_worldKeys.emplace_back(key, value);
    return *this;
}

RmfBuilder& RmfBuilder::Tail(const std::vector<uint8_t>& bytes)
{
    m_tail.insert(m_tail.end(), bytes.begin(), bytes.end());
    return *this;
}

RmfBuilder& RmfBuilder::Truncate(size_t size)
{
    m_truncate = size;
    return *this;
}

void RmfBuilder::String(ByteWriter& out, const std::string& text)
{
    // The length counts the closing zero, so "abc" is written as 4, a, b, c, 0.
    out.write(static_cast<uint8_t>(text.size() + 1));
    out.writeBytes(text.data(), text.size());
    out.write<uint8_t>(0);
}

void RmfBuilder::WriteFace(ByteWriter& out, const Face& face)
{
    // The 256-byte name field holds the name, a zero, then textureTail, cut to 256 bytes and
    // padded with zeros.
    uint8_t texture[256] = {};
    std::string stored = face.texture;
    stored.push_back('\0');
    stored += face.textureTail;
    std::copy_n(stored.begin(), std::min<size_t>(stored.size(), sizeof(texture)), texture);
    out.writeBytes(texture, sizeof(texture));
    out.write(0.0f);
    WriteVector(out, face.uAxis);
    out.write(face.uShift);
    WriteVector(out, face.vAxis);
    out.write(face.vShift);
    out.write(face.rotation);
    out.write(face.uScale);
    out.write(face.vScale);
    out.writeZeros(16);
    // An override changes only the count. vertexCount vertices of 12 zero bytes each are still
    // written, so 4 vertices take 48 bytes.
    out.write(face.storedVertexCount ? *face.storedVertexCount : face.vertexCount);
    out.writeZeros(static_cast<size_t>(face.vertexCount) * 12);
    for (const Vector& point : face.plane)
        WriteVector(out, point);
}

void RmfBuilder::WriteObject(ByteWriter& out, const Object& object)
{
    // Any class name other than the three handled below gets only its name written, with no body.
    String(out, object.className);
    if (object.className == "CMapSolid")
    {
        WriteHeader(out, object.colour);
        out.writeZeros(4);
        out.write(CountOf(object.faces, object.storedCount));
        for (const Face& face : object.faces)
            WriteFace(out, face);
    }
    else if (object.className == "CMapEntity")
    {
        // An entity's solids come before its game class name, keys and origin.
        WriteHeader(out, object.colour);
        out.write(CountOf(object.solids, object.storedCount));
        for (const Object& solid : object.solids)
            WriteObject(out, solid);
        String(out, object.entityClass);
        out.writeZeros(4);
        out.write(object.spawnFlags);
        out.write(CountOf(object.keys, object.storedKeyCount));
        for (const auto& [key, value] : object.keys)
        {
            String(out, key);
            String(out, value);
        }
        out.writeZeros(14);
        WriteVector(out, object.origin);
        out.writeZeros(4);
    }
    else if (object.className == "CMapGroup")
    {
        WriteHeader(out, object.colour);
        out.write(CountOf(object.children, object.storedCount));
        for (const Object& child : object.children)
            WriteObject(out, child);
    }
}

std::vector<uint8_t> RmfBuilder::Build() const
{
    ByteWriter out;
    out.reserve(4096);
    out.write(m_version);
    out.writeBytes("RMF", 3);
    out.write<int32_t>(m_visgroups);
    // 140 zero bytes for each visgroup record.
    out.writeZeros(static_cast<size_t>(m_visgroups) * 140);
    String(out, "CMapWorld");
    out.writeZeros(7);
    // The count covers entries of m_objects, so a nesting from AddNested counts once however deep
    // it is.
    out.write(CountOf(m_objects, m_storedObjectCount));
    const uint8_t colour[3] = {0, 0, 0};
    for (const Nested& nested : m_objects)
    {
        // Each level of nesting is a black group with a stored child count of 1. AddNested(2, box)
        // writes group, group, then the box.
        for (int level = 0; level < nested.depth; ++level)
        {
            String(out, "CMapGroup");
            WriteHeader(out, colour);
            out.write<int32_t>(1);
        }
        WriteObject(out, nested.innermost);
    }
    String(out, "worldspawn");
    out.writeZeros(8);
    out.write(static_cast<int32_t>(m_worldKeys.size()));
    for (const auto& [key, value] : m_worldKeys)
    {
        String(out, key);
        String(out, value);
    }
    // Tail bytes follow the world's keys unchanged.
    out.writeBytes(m_tail.data(), m_tail.size());
    std::vector<uint8_t> bytes = out.bytes();
    // The default SIZE_MAX leaves the file whole. A smaller size cuts it after every part is
    // written, the tail included.
    if (bytes.size() > m_truncate)
        bytes.resize(m_truncate);
    return bytes;
}

std::string RmfBuilder::BuildString() const
{
    std::vector<uint8_t> bytes = Build();
    // Built from the byte range, so zero bytes inside the file stay in the string.
    return std::string(bytes.begin(), bytes.end());
}
