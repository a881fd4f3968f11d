#pragma once

#include <cstdint>

// The editor's own map file: a 780-byte header with a directory of 64 chunks {offset, size}, then the
// chunks, each an array of fixed-size little-endian records. Indices into shared chunks count records.

inline constexpr char TQM_MAGIC[4] = {'T', 'O', 'V', 'R'};
inline constexpr int32_t TQM_VERSION = 13;
// Files below this version carry no map information.
inline constexpr int32_t TQM_MAP_INFO_VERSION = 13;
inline constexpr int32_t TQM_HEADER_SIZE = 780;
inline constexpr int32_t TQM_RESERVED_SIZE = 256;
// The int32 at byte 264 that every writer sets; not read back.
inline constexpr int32_t TQM_HEADER_MARK = 15;
inline constexpr int32_t TQM_DIRECTORY_OFFSET = 268;
inline constexpr int TQM_CHUNK_COUNT = 64;

enum TqmChunk : int
{
    TQM_CHUNK_FACES = 0,
    TQM_CHUNK_BRUSHES = 1,
    TQM_CHUNK_POINTS = 2,
    TQM_CHUNK_GROUPS = 3,
    TQM_CHUNK_ENTITIES = 4,
    TQM_CHUNK_PAIRS = 5,
    TQM_CHUNK_MAP_INFO = 8,
    TQM_CHUNK_TERRAIN_BRUSHES = 9,
    TQM_CHUNK_TERRAIN_VERTICES = 10,
    TQM_CHUNK_TERRAIN_TEXCOORDS = 11,
    TQM_CHUNK_TERRAIN_INDICES = 12,
    TQM_CHUNK_TERRAIN_NORMALS = 13,
    TQM_CHUNK_TERRAIN_FACES = 14,
    TQM_CHUNK_COLOURS = 15,
};

// Record sizes in the file.
inline constexpr int32_t TQM_FACE_SIZE = 312;
inline constexpr int32_t TQM_BRUSH_SIZE = 16;
inline constexpr int32_t TQM_POINT_SIZE = 12;
inline constexpr int32_t TQM_GROUP_SIZE = 277;
inline constexpr int32_t TQM_ENTITY_SIZE = 12;
inline constexpr int32_t TQM_PAIR_SIZE = 512;
inline constexpr int32_t TQM_TERRAIN_BRUSH_SIZE = 12;
inline constexpr int32_t TQM_TEXCOORD_SIZE = 8;
inline constexpr int32_t TQM_INDEX_SIZE = 2;
inline constexpr int32_t TQM_TERRAIN_FACE_SIZE = 340;
inline constexpr int32_t TQM_COLOUR_SIZE = 20;

// A terrain grid has (resolution + 1)² vertices addressed by 16-bit indices.
inline constexpr int32_t TQM_MAX_TERRAIN_RESOLUTION = 255;
inline constexpr int32_t TQM_TERRAIN_BRUSH_FACES = 6;
