/*
 * Reads the objects of an RMF file: solids with their faces, entities with their solids and
 * key-value pairs, and groups holding further objects. RmfReadObject reads a class name, makes the
 * matching object and lets its Read consume the body. Groups call back into RmfReadObject with
 * depth + 1, which keeps nesting bounded. All reads go through one RmfReader that stops at its
 * first error, and each Read reports failure as reader.Stopped(). Counts are capped through
 * ReadCount by the smallest size a record can take.
 */
#include "plugins/Sarvin/RmfObjects.h"

#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "plugins/Sarvin/RmfReader.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
// The fewest bytes each counted record can take, so that no count promises more than the file holds.
constexpr size_t SMALLEST_FACE = 360;        // no vertices
// A face is 256 name bytes, 4 skipped, 12 u axis, 4 shift, 12 v axis, 4 shift, 28 of rotation,
// scales and skipped bytes, a 4-byte vertex count and three 12-byte plane points: 360. A faceless
// solid takes 15 bytes (visgroup 4, colour 3, 4 skipped, face count 4), leaving 2 for the empty
// name.
constexpr size_t SMALLEST_ENTITY_SOLID = 17; // an empty class name and a solid with no faces
// A vertex is three 4-byte floats.
constexpr size_t VERTEX_SIZE = 12;

void CopyText(char* out, size_t capacity, std::string_view text)
{
    QTE_BoundedCopy(out, capacity, std::string(text).c_str());
}

bool SameClass(std::string_view name, const char* className)
{
    // Case is ignored, but the lengths must match, so "CMapSolid2" is not "CMapSolid".
    return name.size() == strlen(className) && strncasecmp(name.data(), className, name.size()) == 0;
}

void ReadPair(RmfReader& reader, RmfPair& pair)
{
    CopyText(pair.key, sizeof(pair.key), reader.ReadString());
    CopyText(pair.value, sizeof(pair.value), reader.ReadString());
    pair.index = -1;
}

void AddPair(std::vector<RmfPair>& pairs, const char* key, const char* value)
{
    RmfPair& pair = pairs.emplace_back();
    QTE_BoundedCopy(pair.key, sizeof(pair.key), key);
    QTE_BoundedCopy(pair.value, sizeof(pair.value), value);
    pair.index = -1;
}

// Visgroup id and the three colour bytes that every object starts with.
void ReadObjectHeader(RmfReader& reader, RmfObject& object)
{
    object.visgroup = reader.ReadInt();
    reader.ReadBytes(object.colour, sizeof(object.colour));
}
} // namespace

bool RmfFace::Read(RmfReader& reader)
{
    // The name ends at its first zero within the 256 bytes; the bytes after it are not part of it.
    char stored[256];
    reader.ReadBytes(stored, sizeof(stored));
    CopyText(texture, sizeof(texture), std::string_view(stored, strnlen(stored, sizeof(stored))));
    reader.ReadFloat();
    uAxis = reader.ReadVector();
    uShift = reader.ReadFloat();
    vAxis = reader.ReadVector();
    vShift = reader.ReadFloat();
    rotation = reader.ReadFloat();
    uScale = reader.ReadFloat();
    vScale = reader.ReadFloat();
    reader.Skip(16);
    // The polygon's vertices are not handed over: the host builds the brush from the planes.
    int32_t vertices = reader.ReadCount(VERTEX_SIZE);
    // ReadCount caps the vertex count by the bytes left, at 12 each, so this skip stays within the
    // data.
    reader.Skip(static_cast<size_t>(vertices) * VERTEX_SIZE);
    for (Vector& point : planePoints)
        point = reader.ReadVector();
    index = -1;
    return !reader.Stopped();
}

RmfObject::~RmfObject() = default;

RmfSolid::~RmfSolid() = default;

bool RmfSolid::Read(RmfReader& reader, int)
{
    ReadObjectHeader(reader, *this);
    reader.Skip(4);
    // Each face takes at least 360 bytes, so a count promising more than the rest of the data can
    // hold is capped before the reserve.
    int32_t count = reader.ReadCount(SMALLEST_FACE);
    faces.reserve(count);
    for (int32_t i = 0; i < count && !reader.Stopped(); ++i)
        faces.emplace_back().Read(reader);
    return !reader.Stopped();
}

RmfEntity::~RmfEntity() = default;

bool RmfEntity::Read(RmfReader& reader, int)
{
    ReadObjectHeader(reader, *this);
    int32_t solidCount = reader.ReadCount(SMALLEST_ENTITY_SOLID);
    for (int32_t i = 0; i < solidCount; ++i)
    {
        // Each solid is preceded by its class name, which is read but not checked.
        reader.ReadString();
        auto solid = std::make_unique<RmfSolid>();
        if (!solid->Read(reader, 0))
            return false;
        // Set only after a successful read; a failed solid makes the whole entity fail.
        solid->parentEntity = this;
        solids.push_back(std::move(solid));
    }
    CopyText(className, sizeof(className), reader.ReadString());
    reader.Skip(4);
    spawnFlags = reader.ReadInt();
    int32_t keyCount = reader.ReadCount(RMF_SMALLEST_PAIR);
    // Two spare slots for the classname and origin pairs added below.
    pairs.reserve(keyCount + 2);
    for (int32_t i = 0; i < keyCount && !reader.Stopped(); ++i)
        ReadPair(reader, pairs.emplace_back());
    reader.Skip(14);
    origin = reader.ReadVector();
    reader.Skip(4);
    // Checked once for every read above: a stop anywhere makes the entity fail.
    if (reader.Stopped())
        return false;

    // The class name is handed over as an ordinary pair, which also gives every entity at least
    // one pair.
    AddPair(pairs, "classname", className);
    // Only entities without solids get an origin pair, built from their three coordinates.
    if (solids.empty())
    {
        std::string text;
        QTE_AppendFixedListC(text, {origin.x, origin.y, origin.z});
        AddPair(pairs, "origin", text.c_str());
    }
    return true;
}

RmfGroup::~RmfGroup() = default;

bool RmfGroup::Read(RmfReader& reader, int depth)
{
    ReadObjectHeader(reader, *this);
    int32_t count = reader.ReadCount(RMF_SMALLEST_OBJECT);
    for (int32_t i = 0; i < count; ++i)
    {
        // A child that fails comes back null and is not kept; the stop it caused is caught just
        // below.
        std::unique_ptr<RmfObject> child = RmfReadObject(reader, depth + 1);
        if (child)
        {
            child->parentGroup = this;
            children.push_back(std::move(child));
        }
        if (reader.Stopped())
            return false;
    }
    return !reader.Stopped();
}

std::unique_ptr<RmfObject> RmfReadObject(RmfReader& reader, int depth)
{
    std::string_view name = reader.ReadString();
    if (reader.Stopped())
        return nullptr;
    std::unique_ptr<RmfObject> object;
    if (SameClass(name, "CMapSolid"))
        object = std::make_unique<RmfSolid>();
    else if (SameClass(name, "CMapEntity"))
        object = std::make_unique<RmfEntity>();
    else if (SameClass(name, "CMapGroup"))
    {
        // depth counts the groups already open around this one, so the limit bounds the recursion
        // through RmfGroup::Read.
        if (depth >= RMF_MAX_GROUP_DEPTH)
        {
            reader.Stop("группы вложены глубже 256 уровней");
            return nullptr;
        }
        object = std::make_unique<RmfGroup>();
    }
    else
    {
        // Without the class the size of the body is unknown, so nothing after it is in step.
        reader.Stop("неизвестный класс объекта");
        return nullptr;
    }
    // A group that fails is still returned with the children read so far, while a failed solid or
    // entity is dropped; either way the reader is left stopped for the caller.
    if (!object->Read(reader, depth) && object->Kind() != RMF_KIND_GROUP)
        return nullptr;
    return object;
}
