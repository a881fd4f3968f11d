#pragma once

#include "core/common/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The tables of a studio model (MDL version 10) read out of its files and checked against them, so
// drawing follows only ranges known to lie inside the bytes: every count, offset and index of a table
// is checked when the model loads.

// The skeleton and vertex buffers' sizes, and the controller adjustments'.
constexpr int32_t STUDIO_MAX_BONES = 128;
constexpr int32_t STUDIO_MAX_VERTICES = 2048;
constexpr int32_t STUDIO_MAX_CONTROLLERS = 32;
// Group files are numbered 1..31.
constexpr int32_t STUDIO_MAX_GROUPS = 32;
constexpr size_t STUDIO_HEADER_SIZE = 244;
// Bytes of a bone's animation record: six 16-bit channel offsets.
constexpr size_t STUDIO_ANIMATION_RECORD_SIZE = 12;

// A file's bytes as read.
struct StudioBytes
{
    const uint8_t* data = nullptr;
    size_t size = 0;
};

struct StudioBone
{
    int32_t parent;                    // -1 for a root, else a bone before it
    std::array<int32_t, 6> controller; // per channel (x, y, z, rotation x, y, z): -1 or a controller
    std::array<float, 6> value;
    std::array<float, 6> scale;
};

struct StudioController
{
    int32_t type;
    float start;
    float end;
    int32_t index; // the entity's controller byte; outside 0..3 the controller keeps its start
};

struct StudioSequence
{
    char name[32]; // as stored, not always zero-ended
    float frameRate;
    int32_t flags;
    int32_t frameCount;
    int32_t motionType;
    int32_t motionBone;
    Vector mins;
    Vector maxs;
    int32_t blendCount;
    // The file that holds the animation records, or none: the sequence then draws the rest pose.
    StudioBytes file;
    size_t animation = 0; // of the first pose's records in that file
};

struct StudioTexture
{
    size_t record; // of its record in the texture file: drawing reads the GL name stored there
    int32_t flags;
    int32_t width;
    int32_t height;
    size_t pixels; // width x height indices, then the 768-byte palette
};

struct StudioMesh
{
    size_t commands; // of the first command in the main file
    int32_t texture; // of the texture file's table, through the skin table
};

struct StudioBodyModel
{
    std::vector<Vector> vertices;
    std::vector<uint8_t> vertexBones;
    std::vector<StudioMesh> meshes;
};

struct StudioBodyPart
{
    int32_t base;
    std::vector<StudioBodyModel> models;
};

// What a model's files hold, checked.
struct StudioTables
{
    std::vector<StudioBone> bones;
    std::vector<StudioController> controllers;
    std::vector<StudioSequence> sequences;
    std::vector<StudioTexture> textures; // of the texture file
    std::vector<StudioBodyPart> bodyParts;
};

// The header's counts a model loads by, read from the first 244 bytes.
struct StudioHeader
{
    int32_t textureCount;
    int32_t groupCount;
};
bool ReadStudioHeader(StudioBytes file, StudioHeader& header);

// Reads and checks the tables of the main file, with its textures and skins from the texture file (the
// main file itself or its "T" companion) and the animation of each sequence from its group's file
// (groups[g] for g of 1..31, null when not read). On a fault, false with a description of it.
bool ReadStudioTables(StudioBytes main, StudioBytes textureFile,
                      const std::array<StudioBytes, STUDIO_MAX_GROUPS>& groups, StudioTables& tables,
                      std::string& fault);
