/*
 * Writes binary model files from the builder's description: a main file plus separate texture and
 * sequence-group files. Each table's offset is worked out ahead from fixed record sizes before the
 * records that point at it are written. The header's counts and offsets are then patched into the
 * finished string with Put. write returns the bytes and, when asked, a Layout of where each record
 * landed; build and layout are thin calls to it. Quad and Block give ready one-bone models on a
 * single texture.
 */
#include "tests/support/MdlBuilder.h"

#include "core/common/ByteWriter.h"

#include <algorithm>

namespace
{
// Fixed sizes the offset arithmetic depends on. A writer below that changes a record's length must
// also change the matching size here or the literal sizes in write.
constexpr size_t HEADER_SIZE = 244;
constexpr size_t GROUP_HEADER_SIZE = 76;
constexpr size_t RECORD_SIZE = 12;

// A name in a fixed field, cut to fit and zero-filled.
void WriteName(ByteWriter& out, const std::string& name, size_t size)
{
    // The field is zero-filled first and copy stops at size. A longer name is cut with no
    // terminator; a shorter one is padded with zeros.
    std::string field(size, '\0');
    name.copy(field.data(), size);
    out.writeBytes(field.data(), size);
}

void WriteVector(ByteWriter& out, const Vector& v)
{
    out.write(v.x);
    out.write(v.y);
    out.write(v.z);
}

std::string Text(const ByteWriter& out)
{
    return std::string(out.bytes().begin(), out.bytes().end());
}

void Put(std::string& file, size_t position, int32_t value)
{
    MdlBuilder::set(file, position, value);
}

int32_t PoseCount(const MdlBuilder::Sequence& sequence)
{
    // A sequence with no poses still counts as one pose, so its block holds one frame of zero
    // records.
    return std::max<int32_t>(1, static_cast<int32_t>(sequence.poses.size()));
}

// A sequence's animation: every pose's bone records, then the channels' runs they point to.
std::string AnimationBlock(const MdlBuilder::Sequence& sequence, size_t boneCount)
{
    // The block is records × 6 uint16 offsets (one per channel of each bone of each pose),
    // followed by the run data. Each offset counts from the start of its own 12-byte record, and
    // an empty channel keeps 0. Example: 2 bones, 1 pose gives 24 bytes of records; bone 1's first
    // used channel gets 24 + 0 − 12 = 12.
    const size_t records = static_cast<size_t>(PoseCount(sequence)) * boneCount;
    std::vector<uint16_t> offsets(records * 6, 0);
    ByteWriter data;
    for (size_t p = 0; p < sequence.poses.size(); ++p)
    {
        const MdlBuilder::Pose& pose = sequence.poses[p];
        // Pose entries past boneCount are ignored, and bones a pose lacks keep zero offsets.
        for (size_t b = 0; b < std::min(pose.size(), boneCount); ++b)
        {
            for (size_t c = 0; c < 6; ++c)
            {
                if (pose[b][c].empty())
                    continue;
                const size_t record = (p * boneCount + b) * RECORD_SIZE;
                offsets[(p * boneCount + b) * 6 + c] =
                    static_cast<uint16_t>(records * RECORD_SIZE + data.bytes().size() - record);
                for (const MdlBuilder::Run& run : pose[b][c])
                {
                    data.write(run.valid);
                    data.write(run.total);
                    for (int16_t value : run.values)
                        data.write(value);
                }
            }
        }
    }
    ByteWriter out;
    for (uint16_t offset : offsets)
        out.write(offset);
    out.writeBytes(data.bytes().data(), data.bytes().size());
    return Text(out);
}

struct TextureTables
{
    size_t table = 0;
    size_t skins = 0;
    int32_t skinCount = 0;
};

// The texture records, the skin table and the pixels with their palettes, from the writer's position.
TextureTables WriteTextures(ByteWriter& out, const MdlBuilder& model)
{
    TextureTables at;
    at.table = out.bytes().size();
    // Pixel data starts after the 80-byte texture records and the 2-byte skin entries, so each
    // record's pixel offset is known as it is written.
    size_t pixels = at.table + model.textures.size() * 80;
    std::vector<int16_t> skins = model.skins;
    if (skins.empty())
    {
        for (size_t i = 0; i < model.textures.size(); ++i)
            skins.push_back(static_cast<int16_t>(i));
    }
    pixels += skins.size() * 2;
    for (const MdlBuilder::Texture& texture : model.textures)
    {
        WriteName(out, "skin.bmp", 64);
        out.write(texture.flags);
        out.write(texture.width);
        out.write(texture.height);
        out.write(static_cast<int32_t>(pixels));
        // Each texture's block is its indices then its palette, the order the loop below writes
        // them.
        pixels += texture.indices.size() + texture.palette.size();
    }
    at.skins = out.bytes().size();
    at.skinCount = static_cast<int32_t>(skins.size());
    for (int16_t skin : skins)
        out.write(skin);
    for (const MdlBuilder::Texture& texture : model.textures)
    {
        out.writeBytes(texture.indices.data(), texture.indices.size());
        out.writeBytes(texture.palette.data(), texture.palette.size());
    }
    return at;
}

void WriteTextureFields(std::string& file, const TextureTables& at, int32_t textureCount)
{
    // Offsets 184 and 188 both get the texture table's position, and 196 always gets 1.
    Put(file, 180, textureCount);
    Put(file, 184, static_cast<int32_t>(at.table));
    Put(file, 188, static_cast<int32_t>(at.table));
    Put(file, 192, at.skinCount);
    Put(file, 196, 1);
    Put(file, 200, static_cast<int32_t>(at.skins));
}

void WriteHeaderStart(ByteWriter& out, const char* magic, const std::string& name)
{
    out.writeBytes(magic, 4);
    out.write(int32_t(10));
    WriteName(out, name, 64);
}
} // namespace

std::string MdlBuilder::build() const
{
    return write(nullptr);
}

MdlBuilder::Layout MdlBuilder::layout() const
{
    Layout at;
    write(&at);
    return at;
}

std::string MdlBuilder::write(Layout* layout) const
{
    Layout at;
    ByteWriter out;
    WriteHeaderStart(out, "IDST", name);
    // The header is zero-filled here; its counts and offsets are patched in once the whole file
    // exists.
    out.writeZeros(HEADER_SIZE - out.bytes().size());

    const size_t boneTable = out.bytes().size();
    for (const Bone& bone : bones)
    {
        at.bones.push_back(out.bytes().size());
        WriteName(out, "bone", 32);
        out.write(bone.parent);
        out.write(int32_t(0));
        for (int32_t c : bone.controllers)
            out.write(c);
        for (float v : bone.value)
            out.write(v);
        for (float s : bone.scale)
            out.write(s);
    }
    const size_t controllerTable = out.bytes().size();
    for (const Controller& c : controllers)
    {
        at.controllers.push_back(out.bytes().size());
        out.write(c.bone);
        out.write(c.type);
        out.write(c.start);
        out.write(c.end);
        out.write(int32_t(0));
        out.write(c.index);
    }

    // Each sequence's animation offset: in the main file for group 0, else in its group's file.
    const size_t sequenceTable = out.bytes().size();
    const size_t groupTable = sequenceTable + sequences.size() * 176;
    // Sequence records take 176 bytes and group records 104, so group 0's animation blocks follow
    // directly. A negative groupCount reserves no group space.
    size_t mainAnimation = groupTable + static_cast<size_t>(std::max(groupCount, 0)) * 104;
    // Group files start their blocks after a 76-byte header, as buildGroup writes it. Group
    // numbers are clamped to 0..63, so a negative group shares slot 0 here rather than going to
    // the main file.
    std::vector<size_t> groupEnds(64, GROUP_HEADER_SIZE);
    std::vector<std::string> mainBlocks;
    for (const Sequence& sequence : sequences)
    {
        const std::string block = AnimationBlock(sequence, bones.size());
        size_t offset;
        if (sequence.group == 0)
        {
            offset = mainAnimation;
            at.animations.push_back(offset);
            mainAnimation += block.size();
            mainBlocks.push_back(block);
        }
        else
        {
            size_t& end = groupEnds[static_cast<size_t>(std::clamp(sequence.group, 0, 63))];
            offset = end;
            end += block.size();
        }
        at.sequences.push_back(out.bytes().size());
        WriteName(out, sequence.name, 32);
        out.write(sequence.frameRate);
        out.write(sequence.flags);
        out.writeZeros(16);
        out.write(sequence.frameCount);
        out.writeZeros(8);
        out.write(sequence.motionType);
        out.write(sequence.motionBone);
        out.writeZeros(20);
        WriteVector(out, sequence.mins);
        WriteVector(out, sequence.maxs);
        // A nonzero blendCount is written as given; otherwise the pose count is used.
        out.write(sequence.blendCount ? sequence.blendCount : PoseCount(sequence));
        out.write(static_cast<int32_t>(offset));
        out.writeZeros(28);
        out.write(sequence.group);
        out.writeZeros(16);
    }
    for (int32_t g = 0; g < groupCount; ++g)
    {
        at.groups.push_back(out.bytes().size());
        WriteName(out, "default", 32);
        // A name field the loader never follows: companions come from the model's own name.
        WriteName(out, "..\\..\\valve\\models\\other01.mdl", 64);
        out.write(int32_t(0));
        out.write(int32_t(0)); // group 0's animation offsets count from the file's start
    }
    for (const std::string& block : mainBlocks)
        out.writeBytes(block.data(), block.size());

    TextureTables textureTables;
    // With textures in a companion file the main file has no texture tables, and its texture
    // header fields stay zero.
    if (!texturesInCompanion)
    {
        textureTables = WriteTextures(out, *this);
        for (size_t i = 0; i < textures.size(); ++i)
            at.textures.push_back(textureTables.table + i * 80);
        at.skins = textureTables.skins;
    }

    // Body parts, then their models, then the models' meshes, then vertices and commands.
    const size_t partTable = out.bytes().size();
    // Body-part records take 76 bytes, and each part's model offset is reserved in part order.
    size_t modelTable = partTable + bodyParts.size() * 76;
    std::vector<const Model*> models;
    for (const BodyPart& part : bodyParts)
    {
        at.bodyParts.push_back(out.bytes().size());
        WriteName(out, "body", 64);
        out.write(static_cast<int32_t>(part.models.size()));
        out.write(part.base);
        out.write(static_cast<int32_t>(modelTable));
        modelTable += part.models.size() * 112;
        for (const Model& model : part.models)
            models.push_back(&model);
    }
    // Model records take 112 bytes and mesh records 20. Vertex data follows the meshes: each model
    // reserves its vertex-bone bytes, then 12 bytes per vertex.
    size_t meshTable = out.bytes().size() + models.size() * 112;
    size_t meshCount = 0;
    for (const Model* model : models)
        meshCount += model->meshes.size();
    size_t vertexData = meshTable + meshCount * 20;
    std::vector<size_t> vertexPlaces;
    for (const Model* model : models)
    {
        at.models.push_back(out.bytes().size());
        WriteName(out, "model", 64);
        out.writeZeros(8);
        out.write(static_cast<int32_t>(model->meshes.size()));
        out.write(static_cast<int32_t>(meshTable));
        meshTable += model->meshes.size() * 20;
        out.write(static_cast<int32_t>(model->vertices.size()));
        out.write(static_cast<int32_t>(vertexData));
        vertexPlaces.push_back(vertexData);
        vertexData += model->vertexBones.size();
        // This second offset points past the vertex-bone bytes, at the model's vertex positions.
        out.write(static_cast<int32_t>(vertexData));
        vertexData += model->vertices.size() * 12;
        out.writeZeros(20);
    }
    size_t commandData = vertexData;
    std::vector<std::string> commandBlocks;
    for (const Model* model : models)
    {
        for (const Mesh& mesh : model->meshes)
        {
            ByteWriter commands;
            for (const Command& command : mesh.commands)
            {
                const auto count = static_cast<int16_t>(command.vertices.size());
                // A command opens with its vertex count, negated for a fan. Each vertex then
                // writes its index, a zero, s and t. A zero count written after the last command
                // ends the mesh's list.
                commands.write(static_cast<int16_t>(command.fan ? -count : count));
                for (const CommandVertex& v : command.vertices)
                {
                    commands.write(v.vertex);
                    commands.write(int16_t(0));
                    commands.write(v.s);
                    commands.write(v.t);
                }
            }
            commands.write(int16_t(0));
            at.meshes.push_back(out.bytes().size());
            at.commands.push_back(commandData);
            out.write(int32_t(0));
            // commandData starts where the vertex data ends and advances by each block's size. The
            // command blocks therefore lie end to end in mesh order after all vertices.
            out.write(static_cast<int32_t>(commandData));
            out.write(mesh.skin);
            out.writeZeros(8);
            commandData += commands.bytes().size();
            commandBlocks.push_back(Text(commands));
        }
    }
    for (size_t i = 0; i < models.size(); ++i)
    {
        // Vertex data goes out in the order vertexPlaces were reserved, so the offsets in the
        // model records match.
        at.vertexBones.push_back(vertexPlaces[i]);
        out.writeBytes(models[i]->vertexBones.data(), models[i]->vertexBones.size());
        for (const Vector& v : models[i]->vertices)
            WriteVector(out, v);
    }
    for (const std::string& block : commandBlocks)
        out.writeBytes(block.data(), block.size());

    std::string file = Text(out);
    // Header fields are patched last, once every table's position is known. Offset 72 gets the
    // total file size.
    Put(file, 72, static_cast<int32_t>(file.size()));
    Put(file, 140, static_cast<int32_t>(bones.size()));
    Put(file, 144, static_cast<int32_t>(boneTable));
    Put(file, 148, static_cast<int32_t>(controllers.size()));
    Put(file, 152, static_cast<int32_t>(controllerTable));
    Put(file, 164, static_cast<int32_t>(sequences.size()));
    Put(file, 168, static_cast<int32_t>(sequenceTable));
    Put(file, 172, groupCount);
    Put(file, 176, static_cast<int32_t>(groupTable));
    if (!texturesInCompanion)
        WriteTextureFields(file, textureTables, static_cast<int32_t>(textures.size()));
    Put(file, 204, static_cast<int32_t>(bodyParts.size()));
    Put(file, 208, static_cast<int32_t>(partTable));
    if (layout)
        *layout = at;
    return file;
}

std::string MdlBuilder::buildTextures() const
{
    ByteWriter out;
    // The texture file is a header with an empty name, then the texture tables at HEADER_SIZE.
    // WriteTextureFields points its header at them.
    WriteHeaderStart(out, "IDST", "");
    out.writeZeros(HEADER_SIZE - out.bytes().size());
    const TextureTables at = WriteTextures(out, *this);
    std::string file = Text(out);
    Put(file, 72, static_cast<int32_t>(file.size()));
    WriteTextureFields(file, at, static_cast<int32_t>(textures.size()));
    return file;
}

std::string MdlBuilder::buildGroup(int32_t group) const
{
    ByteWriter out;
    WriteHeaderStart(out, "IDSQ", "");
    // This zero int32 after the 72-byte header start makes the 76-byte header write assumes. The
    // blocks of this group's sequences then follow in sequence order.
    out.write(int32_t(0));
    for (const Sequence& sequence : sequences)
    {
        if (sequence.group != group)
            continue;
        const std::string block = AnimationBlock(sequence, bones.size());
        out.writeBytes(block.data(), block.size());
    }
    std::string file = Text(out);
    Put(file, 72, static_cast<int32_t>(file.size()));
    return file;
}

MdlBuilder::Texture MdlBuilder::Solid(int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b,
                                      int32_t flags)
{
    return TwoColours(width, height, {r, g, b}, {r, g, b}, flags);
}

MdlBuilder::Texture MdlBuilder::TwoColours(int32_t width, int32_t height, const std::array<uint8_t, 3>& left,
                                           const std::array<uint8_t, 3>& right, int32_t flags)
{
    Texture texture;
    texture.flags = flags;
    texture.width = width;
    texture.height = height;
    // A 256-entry RGB palette of zeros, with left at index 1 and right at index 2. The left half
    // of each row, rounded up, uses index 1. Example: width 5 gives 3 pixels of index 1 and 2 of
    // index 2.
    texture.palette.assign(768, 0);
    std::copy(left.begin(), left.end(), texture.palette.begin() + 3);
    std::copy(right.begin(), right.end(), texture.palette.begin() + 6);
    for (int32_t y = 0; y < height; ++y)
    {
        for (int32_t x = 0; x < width; ++x)
            texture.indices.push_back(x < (width + 1) / 2 ? 1 : 2);
    }
    return texture;
}

MdlBuilder MdlBuilder::Quad(const Texture& skin, float x0, float y0, float x1, float y1)
{
    MdlBuilder model;
    model.bones.push_back({});
    model.textures.push_back(skin);
    Model quad;
    // Four corners in the z = 0 plane in strip order. Each command vertex's s and t put a corner
    // of the image on them.
    quad.vertices = {Vector(x0, y0, 0), Vector(x0, y1, 0), Vector(x1, y0, 0), Vector(x1, y1, 0)};
    quad.vertexBones = {0, 0, 0, 0};
    const auto w = static_cast<int16_t>(skin.width);
    const auto h = static_cast<int16_t>(skin.height);
    quad.meshes.push_back({0, {{false, {{0, 0, h}, {1, 0, 0}, {2, w, h}, {3, w, 0}}}}});
    model.bodyParts.push_back({1, {quad}});
    return model;
}

MdlBuilder MdlBuilder::Block(const Texture& skin, const Vector& mins, const Vector& maxs)
{
    MdlBuilder model;
    model.bones.push_back({});
    model.textures.push_back(skin);
    Model block;
    // Corner i takes maxs on the axes whose bit is set in i.
    for (int i = 0; i < 8; ++i)
        block.vertices.push_back(
            Vector(i & 1 ? maxs.x : mins.x, i & 2 ? maxs.y : mins.y, i & 4 ? maxs.z : mins.z));
    block.vertexBones.assign(8, 0);
    const auto w = static_cast<int16_t>(skin.width);
    const auto h = static_cast<int16_t>(skin.height);
    // Each side's corners in strip order.
    const int16_t sides[6][4] = {{0, 2, 1, 3}, {4, 5, 6, 7}, {0, 1, 4, 5},
                                 {2, 6, 3, 7}, {0, 4, 2, 6}, {1, 3, 5, 7}};
    // One mesh on skin 0 holds six four-vertex strips, one per side. Example: {0, 2, 1, 3} are the
    // corners with bit 4 clear, the face at mins.z.
    Mesh mesh{0, {}};
    for (const auto& side : sides)
        mesh.commands.push_back(
            {false, {{side[0], 0, h}, {side[1], 0, 0}, {side[2], w, h}, {side[3], w, 0}}});
    block.meshes.push_back(mesh);
    model.bodyParts.push_back({1, {block}});
    return model;
}
