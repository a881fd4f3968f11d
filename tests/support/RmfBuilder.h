#pragma once

#include "core/common/Vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ByteWriter;

// Builds RMF 2.2 files for tests: the header, visgroup records, the world with its objects and keys, and
// whatever follows them. Objects are values built with Solid, Box, Entity and Group; a damaged file is a
// sound one with one field replaced (a stored count, a class name, the version) or cut with Truncate.
class RmfBuilder
{
public:
    struct Face
    {
        std::string texture = "AAATRIGGER";
        std::string textureTail; // bytes stored after the name's zero inside its 256
        Vector uAxis{1.0f, 0.0f, 0.0f};
        float uShift = 0.0f;
        Vector vAxis{0.0f, -1.0f, 0.0f};
        float vShift = 0.0f;
        float rotation = 0.0f;
        float uScale = 1.0f;
        float vScale = 1.0f;
        int32_t vertexCount = 4; // vertices written (all at the origin)
        std::optional<int32_t> storedVertexCount;
        Vector plane[3];
    };

    using Pairs = std::vector<std::pair<std::string, std::string>>;

    struct Object
    {
        std::string className; // "CMapSolid", "CMapEntity", "CMapGroup" or any other text
        uint8_t colour[3] = {0, 0, 0};
        std::vector<Face> faces;      // a solid's
        std::vector<Object> solids;   // an entity's
        std::vector<Object> children; // a group's
        std::string entityClass;
        Pairs keys;
        int32_t spawnFlags = 0;
        Vector origin;
        std::optional<int32_t> storedCount;    // replaces the stored count of faces, solids or children
        std::optional<int32_t> storedKeyCount; // replaces an entity's stored key count
    };

    static Face PlaneFace(const Vector& a, const Vector& b, const Vector& c, const std::string& texture);
    static Object Solid(std::vector<Face> faces);
    // The six faces of an axis-aligned box, each plane given by three of its corners.
    static Object Box(const Vector& mins, const Vector& maxs, const std::string& texture = "AAATRIGGER");
    static Object Entity(const std::string& className, Pairs keys, std::vector<Object> solids = {},
                         const Vector& origin = Vector());
    static Object Group(std::vector<Object> children, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0);

    // The float stored before "RMF" (2.2 in a sound file).
    RmfBuilder& Version(float version);
    RmfBuilder& Visgroups(int count);
    RmfBuilder& Add(Object object);
    // Adds `depth` groups, each the only child of the one before, around the innermost object (written
    // without building the nesting as values).
    RmfBuilder& AddNested(int depth, Object innermost);
    RmfBuilder& StoredObjectCount(int32_t count);
    RmfBuilder& WorldKey(const std::string& key, const std::string& value);
    // Bytes after the world's keys, such as a paths section and camera data.
    RmfBuilder& Tail(const std::vector<uint8_t>& bytes);
    RmfBuilder& Truncate(size_t size);

    std::vector<uint8_t> Build() const;
    std::string BuildString() const;

    // A string as RMF stores it: a length byte, the characters and a zero.
    static void String(ByteWriter& out, const std::string& text);

private:
    struct Nested
    {
        int depth;
        Object innermost;
    };

    static void WriteObject(ByteWriter& out, const Object& object);
    static void WriteFace(ByteWriter& out, const Face& face);

    float m_version = 2.2f;
    int m_visgroups = 0;
    std::vector<Nested> m_objects; // depth 0: the object itself
    std::optional<int32_t> m_storedObjectCount;
    Pairs m_worldKeys;
    std::vector<uint8_t> m_tail;
    size_t m_truncate = SIZE_MAX;
};
