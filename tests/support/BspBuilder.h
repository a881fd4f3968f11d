#pragma once

#include "core/common/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Builds a compiled map (version 30) in memory, record by record: the 124-byte header, then the lumps
// in any stored order, each starting on 4 bytes. The records are public, so a damaged file is one
// well-formed build plus one changed field, or a lump's place or bytes stated outright.
class BspBuilder
{
public:
    enum Lump
    {
        ENTITIES,
        PLANES,
        TEXTURES,
        VERTEXES,
        VISIBILITY,
        NODES,
        TEXINFO,
        FACES,
        LIGHTING,
        CLIPNODES,
        LEAFS,
        MARKSURFACES,
        EDGES,
        SURFEDGES,
        MODELS,
        LUMP_COUNT
    };

    struct Plane
    {
        Vector normal;
        float distance = 0.0f;
        int32_t type = 0;
    };
    struct Texinfo
    {
        std::array<float, 4> s = {};
        std::array<float, 4> t = {};
        int32_t texture = 0;
        int32_t flags = 0;
    };
    struct Face
    {
        uint16_t plane = 0;
        int16_t side = 0;
        int32_t firstSurfedge = 0;
        int16_t surfedgeCount = 0;
        int16_t texinfo = 0;
        int32_t lightOffset = -1;
    };
    struct Leaf
    {
        int32_t contents = -1;
        int32_t visibilityOffset = -1;
        std::array<int16_t, 3> mins = {};
        std::array<int16_t, 3> maxs = {};
        uint16_t firstMarkSurface = 0;
        uint16_t markSurfaceCount = 0;
    };
    struct Node
    {
        int32_t plane = 0;
        std::array<int16_t, 2> children = {};
        std::array<int16_t, 3> mins = {};
        std::array<int16_t, 3> maxs = {};
        uint16_t firstFace = 0;
        uint16_t faceCount = 0;
    };
    struct Clipnode
    {
        int32_t plane = 0;
        std::array<int16_t, 2> children = {};
    };
    struct Model
    {
        Vector mins, maxs, origin;
        std::array<int32_t, 4> headNodes = {};
        int32_t visibleLeafs = 0;
        int32_t firstFace = 0;
        int32_t faceCount = 0;
    };

    int32_t version = 30;
    std::string entities;
    std::string lighting;
    std::string visibility;
    std::vector<Plane> planes;
    std::vector<Vector> vertexes;
    std::vector<std::array<uint16_t, 2>> edges;
    std::vector<int32_t> surfedges;
    // The miptex records of the texture lump; nothing stands for an offset of -1.
    std::vector<std::optional<std::string>> miptex;
    std::vector<Texinfo> texinfos;
    std::vector<Face> faces;
    std::vector<uint16_t> markSurfaces;
    std::vector<Leaf> leafs;
    std::vector<Node> nodes;
    std::vector<Clipnode> clipnodes;
    std::vector<Model> models;
    // The lumps in the order they are stored; every lump once.
    std::array<int, LUMP_COUNT> storedOrder = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

    // A convex face through the vertices in order, facing its plane's front: the vertices, one edge
    // per side (every other edge stored backwards and walked by its negative surfedge) and the
    // surfedges. Answers the face's index.
    int32_t addPolygon(const std::vector<Vector>& corners, uint16_t plane, int16_t texinfo,
                       int32_t lightOffset = -1);
    // The same through vertices already added, by index.
    int32_t addPolygonOf(const std::vector<uint16_t>& corners, uint16_t plane, int16_t texinfo,
                         int32_t lightOffset = -1);
    // An axis-aligned texture info: s along x, t along -y for floors and -z for walls, no offsets.
    int32_t addTexinfo(const Vector& s, const Vector& t, int32_t texture, int32_t flags = 0);

    // The directory entry of the lump as stated, whatever the bytes stored.
    void setLumpPlace(Lump lump, int32_t offset, int32_t length) { m_places[lump] = {offset, length}; }
    // The lump's stored bytes as given, in place of its records.
    void setLumpBytes(Lump lump, std::string bytes) { m_bytes[lump] = std::move(bytes); }
    // The texture lump's count field, and one texture's offset, as stated.
    void setTextureCount(int32_t count) { m_textureCount = count; }
    void setTextureOffset(size_t index, int32_t offset) { m_textureOffsets[index] = offset; }

    std::string lumpBytes(Lump lump) const;
    std::string build() const;

private:
    std::string textureLump() const;

    std::map<int, std::pair<int32_t, int32_t>> m_places;
    std::map<int, std::string> m_bytes;
    std::optional<int32_t> m_textureCount;
    std::map<size_t, int32_t> m_textureOffsets;
};

// A miptex record of the header alone, its four pixel offsets 0: a texture kept in a texture pack. The
// name fills the 16-byte field as given (16 bytes leave no zero).
std::string MiptexHeader(const std::string& name, int32_t width, int32_t height);
// A deluxe-map file: 8 bytes of its own, then the luxels.
std::string DeluxeFile(const std::string& luxels);

// A closed box room of six faces looking inwards, from (0, 0, 0) to the size on every axis: one
// texture "brick" (64 x 64, header only), its plain-axis texture infos, a 5 x 5 block of luxels per face
// for a size of 64 (face i's luxels all (10 i, 20 i, 30 i)), one empty leaf listing the six faces, a
// solid one, one node, one model.
BspBuilder BoxRoomBsp(float size = 64.0f);
// A map of hulls alone: no vertices and faces, only the placeholder edge 0 of (0, 0), no textures, one
// plane, a byte of lighting, one node over an empty and a solid leaf, one clip node, three models of no
// faces, and two entities (worldspawn and an info_player_start at (8, 16, 24)).
BspBuilder HullOnlyBsp();
// A flat grid of count square faces of 32 units (3 x 3 luxels each, face i's luxels (i mod 256, 7, 9))
// on the floor plane, all listed by one leaf and one node, as model 0.
BspBuilder FloorGridBsp(int32_t count);
