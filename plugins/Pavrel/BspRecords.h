#pragma once

#include "core/common/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

struct PictavoImage;

// What a loaded world keeps of a compiled map's records. Indices have been checked against their
// arrays at load, so the records are used without further checks.

struct re_bsp_plane_s
{
    Vector normal;
    float distance = 0.0f;
    uint8_t type = 0;     // the file's
    uint8_t signBits = 0; // bit i set when normal component i is negative
};

struct re_bsp_edge_s
{
    uint16_t first;
    uint16_t second;
};

// A texture of the map. Its picture comes from the host by name; the file's pixels are never read.
// A texture without a picture counts as 1 x 1 with GL texture 0.
struct re_bsp_texture_s
{
    char name[17] = {}; // the miptex name: up to its first zero, at most 16 bytes
    int32_t width = 1;
    int32_t height = 1;
    uint32_t glTexture = 0;
    PictavoImage* image = nullptr; // the host's, given back with the world
    int32_t animationTotal = 0;
    int32_t animationMin = 0;
    int32_t animationMax = 0;
    re_bsp_texture_s* animationNext = nullptr;
    re_bsp_texture_s* alternate = nullptr;
};

struct re_bsp_texinfo_s
{
    float s[4] = {};
    float t[4] = {};
    const re_bsp_texture_s* texture = nullptr; // never null: the world's blank texture stands in
    int32_t flags = 0;
};

enum : int32_t
{
    RE_BSP_TEXINFO_NO_EXTENT_LIMIT = 1, // faces of any size (no lightmap limit)
    RE_BSP_TEXINFO_NO_LIGHT = 4,        // the lightmap block gets no luxels
};

enum : int32_t
{
    RE_BSP_FACE_BACK = 2, // drawn from the back side of its plane
    RE_BSP_FACE_SKY = 4,  // not drawn, no lightmap block
};

// One vertex of a face's polygon: position, texture coordinates, lightmap coordinates in the atlas.
struct re_bsp_vertex_s
{
    Vector position;
    float textureS, textureT;
    float lightmapS, lightmapT;
};

struct re_bsp_polygon_s
{
    int32_t flags = 0;
    std::vector<re_bsp_vertex_s> vertices;
};

struct re_bsp_face_s
{
    const re_bsp_plane_s* plane = nullptr;
    int32_t flags = 0;
    int32_t firstSurfedge = 0;
    int32_t surfedgeCount = 0;
    int32_t textureMins[2] = {};
    int32_t extents[2] = {};
    int32_t atlasS = 0;
    int32_t atlasT = 0;
    re_bsp_polygon_s polygon;
    const re_bsp_texinfo_s* texinfo = nullptr;
    int32_t lightmapPage = 0; // -1: no page
    int32_t deluxePage = 0;
    int32_t lightOffset = -1;
};

struct re_bsp_leaf_s
{
    int32_t contents = 0;
    int16_t mins[3] = {};
    int16_t maxs[3] = {};
    int32_t parent = -1;                 // node index
    const uint8_t* visibility = nullptr; // compressed, in the world's copy of the lump
    uint32_t firstMarkSurface = 0;
    uint32_t markSurfaceCount = 0;
};

struct re_bsp_node_s
{
    const re_bsp_plane_s* plane = nullptr;
    int16_t mins[3] = {};
    int16_t maxs[3] = {};
    int32_t parent = -1;
    int32_t children[2] = {}; // a node index, or -(leaf index + 1)
    uint32_t firstFace = 0;
    uint32_t faceCount = 0;
};

struct re_bsp_clipnode_s
{
    int32_t plane;
    int16_t children[2];
};

struct re_bsp_model_s
{
    Vector mins, maxs; // the file's, widened by 1 on every side
    Vector origin;
    std::array<int32_t, 4> headNodes;
    int32_t visibleLeafs;
    int32_t firstFace;
    int32_t faceCount;
};
