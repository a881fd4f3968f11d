#pragma once

#include "core/common/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds a studio model (MDL version 10) in memory, field by field: the main file, its "T" texture file
// and its "IDSQ" sequence-group files. The tables are public; fill them, build, and read the positions
// of the built records from layout() to damage exactly one field.
class MdlBuilder
{
public:
    struct Bone
    {
        int32_t parent = -1;
        // Per channel (x, y, z, rotation x, y, z): the controller or -1.
        std::array<int32_t, 6> controllers = {-1, -1, -1, -1, -1, -1};
        std::array<float, 6> value = {};
        std::array<float, 6> scale = {1, 1, 1, 1, 1, 1};
    };
    struct Controller
    {
        int32_t bone = 0;
        int32_t type = 0;
        float start = 0.0f;
        float end = 0.0f;
        int32_t index = 0;
    };
    // A run of a channel: its header counts and the values written after it (as many as given).
    struct Run
    {
        uint8_t valid;
        uint8_t total;
        std::vector<int16_t> values;
    };
    // No runs: the channel has no data (offset 0).
    using Channel = std::vector<Run>;
    // A pose's channels per bone (x, y, z, rotation x, y, z); bones past the end have no data.
    using Pose = std::vector<std::array<Channel, 6>>;
    struct Sequence
    {
        std::string name = "idle";
        float frameRate = 30.0f;
        int32_t flags = 0;
        int32_t frameCount = 1;
        int32_t motionType = 0;
        int32_t motionBone = 0;
        Vector mins;
        Vector maxs;
        int32_t group = 0;
        // The blend count written; 0 writes the number of poses (at least 1).
        int32_t blendCount = 0;
        std::vector<Pose> poses;
    };
    struct Texture
    {
        int32_t flags = 0;
        int32_t width = 1;
        int32_t height = 1;
        std::vector<uint8_t> indices; // width x height
        std::vector<uint8_t> palette; // 768 bytes
    };
    // A command's vertex: the model's vertex and its texture position in texels.
    struct CommandVertex
    {
        int16_t vertex;
        int16_t s;
        int16_t t;
    };
    struct Command
    {
        bool fan = false;
        std::vector<CommandVertex> vertices;
    };
    struct Mesh
    {
        int32_t skin = 0;
        std::vector<Command> commands;
    };
    struct Model
    {
        std::vector<Vector> vertices;
        std::vector<uint8_t> vertexBones; // one per vertex
        std::vector<Mesh> meshes;
    };
    struct BodyPart
    {
        int32_t base = 1;
        std::vector<Model> models;
    };

    // Where the built main file holds each record.
    struct Layout
    {
        std::vector<size_t> bones, controllers, sequences, groups, textures, bodyParts, models, meshes;
        std::vector<size_t> commands;   // each mesh's first command
        std::vector<size_t> animations; // each group-0 sequence's first animation record
        std::vector<size_t> vertexBones;
        size_t skins = 0;
    };

    std::string name = "box.mdl";
    std::vector<Bone> bones;
    std::vector<Controller> controllers;
    std::vector<Sequence> sequences;
    int32_t groupCount = 1;
    std::vector<Texture> textures;
    // Texture numbers per skin reference (family 0); empty writes one skin per texture, in order.
    std::vector<int16_t> skins;
    // The textures and skins go into the "T" file; the main file lists none.
    bool texturesInCompanion = false;
    std::vector<BodyPart> bodyParts;

    std::string build() const;
    std::string buildTextures() const;
    // Group g's file: the 76-byte "IDSQ" header and the animation of the group's sequences.
    std::string buildGroup(int32_t group) const;
    Layout layout() const;

    // A texture of one palette colour, or of two: the left half's and the right half's.
    static Texture Solid(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b, int32_t flags = 0);
    static Texture TwoColours(int32_t width, int32_t height, const std::array<uint8_t, 3>& left,
                              const std::array<uint8_t, 3>& right, int32_t flags = 0);
    // A model of one bone and one texture: a quad from (x0, y0) to (x1, y1) at z = 0, textured over the
    // whole skin, as one strip.
    static MdlBuilder Quad(const Texture& skin, float x0 = -0.5f, float y0 = -0.5f, float x1 = 0.5f,
                           float y1 = 0.5f);
    // A model of one bone and one texture: a closed box from mins to maxs in the bone's space, each side
    // a strip textured over the whole skin.
    static MdlBuilder Block(const Texture& skin, const Vector& mins, const Vector& maxs);

    // Overwrites the field at the position with the value's bytes.
    template <typename T> static void set(std::string& file, size_t position, T value)
    {
        memcpy(file.data() + position, &value, sizeof(value));
    }

private:
    std::string write(Layout* layout) const;
};
