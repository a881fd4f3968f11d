#pragma once

#include "core/common/Vector.h"

#include <cstddef>
#include <cstdint>

// The records a map crosses every serializer in: seven streams of fixed-size records, one stream per
// record type, shared with the map-format plug-ins. Field order and types are fixed across the
// boundary. Records without pointers keep their exact byte layout; on x86-64 pointers are 8 bytes,
// so the records holding them are larger than on 32-bit systems and their offsets are pinned below
// (code uses sizeof, never a byte count of its own).

struct qte_entity_render_s;

// The value given to SetDataType: which stream the next records belong to.
enum ExchangeDataType : int32_t
{
    EXCHANGE_FACES = 0,
    EXCHANGE_ENTITIES = 1,
    EXCHANGE_BRUSHES = 2,
    EXCHANGE_GROUPS = 3,
    EXCHANGE_TERRAIN_BRUSHES = 4,
    EXCHANGE_TERRAIN_FACES = 5,
    EXCHANGE_MAP_INFO = 6,
};

constexpr int EXCHANGE_TYPE_COUNT = 7;

// The texture mapping of a face exactly as the face keeps it, taken and given as one piece.
struct ExchangeTextureBlock
{
    char texture[256];
    int32_t lightmapScale;
    float uAxis[3];
    float uShift;
    float vAxis[3];
    float vShift;
    float uScale;
    float vScale;
    float rotation; // degrees
};

static_assert(offsetof(ExchangeTextureBlock, lightmapScale) == 256);
static_assert(offsetof(ExchangeTextureBlock, uAxis) == 260);
static_assert(offsetof(ExchangeTextureBlock, uShift) == 272);
static_assert(offsetof(ExchangeTextureBlock, vAxis) == 276);
static_assert(offsetof(ExchangeTextureBlock, vShift) == 288);
static_assert(offsetof(ExchangeTextureBlock, uScale) == 292);
static_assert(offsetof(ExchangeTextureBlock, vScale) == 296);
static_assert(offsetof(ExchangeTextureBlock, rotation) == 300);
static_assert(sizeof(ExchangeTextureBlock) == 304);

// Type 0. A face with points ignores the plane fields when loading; a face with point count 0 is given
// by its plane alone (normal, distance and three points on it).
struct ExchangeFace
{
    Vector* points;
    float (*texCoords)[2]; // one (u, v) per point; filled when saving, ignored when loading
    int32_t pointCount;
    ExchangeTextureBlock texture;
    Vector normal;
    float distance;
    Vector planePoints[3];
    // The three plane points at full precision, x y z each. Loading: the numbers a map file gives, which
    // the host takes over planePoints; all zero when the format gives none. Saving: the three points a
    // map file writes for the face, which planePoints holds rounded to floats.
    double exactPlanePoints[3][3];
};

static_assert(offsetof(ExchangeFace, points) == 0);
static_assert(offsetof(ExchangeFace, texCoords) == 8);
static_assert(offsetof(ExchangeFace, pointCount) == 16);
static_assert(offsetof(ExchangeFace, texture) == 20);
static_assert(offsetof(ExchangeFace, normal) == 324);
static_assert(offsetof(ExchangeFace, distance) == 336);
static_assert(offsetof(ExchangeFace, planePoints) == 340);
static_assert(offsetof(ExchangeFace, exactPlanePoints) == 376);
static_assert(sizeof(ExchangeFace) == 448);

// Type 2. faceCount -1: the record stands for the single polygon of face record firstFace, which the
// host turns into a solid.
struct ExchangeBrush
{
    int32_t firstFace;
    int32_t faceCount;
    int32_t group;  // index into the group stream or -1
    int32_t entity; // index into the entity stream or -1
};

static_assert(sizeof(ExchangeBrush) == 16);

// One key of an entity. Pairs of one entity lie back to back.
struct ExchangeKeyValue
{
    char key[256];
    char value[256];
};

static_assert(offsetof(ExchangeKeyValue, value) == 256);
static_assert(sizeof(ExchangeKeyValue) == 512);

// Type 1.
struct ExchangeEntity
{
    int32_t group; // index into the group stream or -1
    ExchangeKeyValue* pairs;
    int32_t pairCount;
    const qte_entity_render_s* render; // the entity's render record when saving; null when loading
};

static_assert(offsetof(ExchangeEntity, group) == 0);
static_assert(offsetof(ExchangeEntity, pairs) == 8);
static_assert(offsetof(ExchangeEntity, pairCount) == 16);
static_assert(offsetof(ExchangeEntity, render) == 24);
static_assert(sizeof(ExchangeEntity) == 32);

#pragma pack(push, 1)
// Type 3. Packed: the colour stands at 261, so fields are copied with memcpy.
struct ExchangeGroup
{
    char name[256];
    int32_t ownIndex; // the group's position in this stream
    uint8_t visible;  // 0 or 1
    float colour[3];  // 0..1
    int32_t parent;   // index of the parent group or -1
};
#pragma pack(pop)

static_assert(offsetof(ExchangeGroup, ownIndex) == 256);
static_assert(offsetof(ExchangeGroup, visible) == 260);
static_assert(offsetof(ExchangeGroup, colour) == 261);
static_assert(offsetof(ExchangeGroup, parent) == 273);
static_assert(sizeof(ExchangeGroup) == 277);

// Type 4.
struct ExchangeTerrainBrush
{
    int32_t firstFace; // index into the terrain face stream
    int32_t faceCount; // 6 when saving
    int32_t group;     // index into the group stream or -1
};

static_assert(sizeof(ExchangeTerrainBrush) == 12);

// Type 5. The four arrays belong to whoever hands the record over.
struct ExchangeTerrainFace
{
    Vector corners[4];
    int32_t resolution;
    char texture[256];
    float (*texCoords)[2];
    int32_t texCoordCount;
    Vector* vertices;
    int32_t vertexCount;
    Vector* normals;
    int32_t normalCount;
    uint16_t* indices;
    int32_t indexCount;
};

static_assert(offsetof(ExchangeTerrainFace, corners) == 0);
static_assert(offsetof(ExchangeTerrainFace, resolution) == 48);
static_assert(offsetof(ExchangeTerrainFace, texture) == 52);
static_assert(offsetof(ExchangeTerrainFace, texCoords) == 312);
static_assert(offsetof(ExchangeTerrainFace, texCoordCount) == 320);
static_assert(offsetof(ExchangeTerrainFace, vertices) == 328);
static_assert(offsetof(ExchangeTerrainFace, vertexCount) == 336);
static_assert(offsetof(ExchangeTerrainFace, normals) == 344);
static_assert(offsetof(ExchangeTerrainFace, normalCount) == 352);
static_assert(offsetof(ExchangeTerrainFace, indices) == 360);
static_assert(offsetof(ExchangeTerrainFace, indexCount) == 368);
static_assert(sizeof(ExchangeTerrainFace) == 376);

// A viewport's camera as the map information keeps it.
struct ExchangeViewCamera
{
    Vector position;
    Vector angles; // degrees, as the camera keeps them
};

static_assert(sizeof(ExchangeViewCamera) == 24);

constexpr int32_t EXCHANGE_MAP_INFO_SIZE = 420;

// Type 6, one record: the map information that travels with a map.
struct ExchangeMapInfo
{
    int32_t size; // 0 in memory; the map file writer sets 420 before storing the record
    int32_t reserved;
    char source[256]; // where the map came from
    int32_t editTime; // milliseconds, summed over every period the map was open
    uint8_t reserved2[24];
    ExchangeViewCamera cameras[4]; // viewports 0 to 3 of the document window
    int32_t viewModes[4];          // 0 3D, 1 2D XY, 2 2D XZ, 3 2D YZ
    int32_t renderTypes[4];        // 1 to 7
};

static_assert(offsetof(ExchangeMapInfo, reserved) == 4);
static_assert(offsetof(ExchangeMapInfo, source) == 8);
static_assert(offsetof(ExchangeMapInfo, editTime) == 264);
static_assert(offsetof(ExchangeMapInfo, reserved2) == 268);
static_assert(offsetof(ExchangeMapInfo, cameras) == 292);
static_assert(offsetof(ExchangeMapInfo, viewModes) == 388);
static_assert(offsetof(ExchangeMapInfo, renderTypes) == 404);
static_assert(sizeof(ExchangeMapInfo) == EXCHANGE_MAP_INFO_SIZE);

// The loan by which a plug-in hands records out; 0 bytes means it has none of the selected type.
struct DataBlock
{
    void* data;
    uint32_t bytes;
};

static_assert(offsetof(DataBlock, bytes) == 8);
static_assert(sizeof(DataBlock) == 16);
