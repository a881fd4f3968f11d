/*
 * Parses a studio model's tables out of its main, texture and group files, checking each against
 * the bytes before keeping it. ReadStudioTables resets the tables and runs a TableReader, whose
 * steps read in a fixed order, each relying on what earlier steps filled in. A count or offset
 * becomes a ByteReader range only when it fits inside its file, and an index into another table is
 * compared with that table's size. The first failing step writes the caller's fault string and
 * stops the rest.
 */
#include "plugins/Pavrel/StudioFile.h"

#include "core/common/ByteReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace
{
// Header fields.
constexpr size_t BONE_COUNT = 140;
constexpr size_t CONTROLLER_COUNT = 148;
constexpr size_t SEQUENCE_COUNT = 164;
constexpr size_t GROUP_COUNT = 172;
constexpr size_t TEXTURE_COUNT = 180;
constexpr size_t SKIN_COUNT = 192;
constexpr size_t SKIN_OFFSET = 200;
constexpr size_t BODY_PART_COUNT = 204;

constexpr size_t BONE_SIZE = 112;
constexpr size_t CONTROLLER_SIZE = 24;
constexpr size_t SEQUENCE_SIZE = 176;
constexpr size_t GROUP_SIZE = 104;
constexpr size_t TEXTURE_SIZE = 80;
constexpr size_t BODY_PART_SIZE = 76;
constexpr size_t MODEL_SIZE = 112;
constexpr size_t MESH_SIZE = 20;
constexpr size_t PALETTE_SIZE = 768;
// A command vertex: vertex, normal, s, t.
constexpr size_t COMMAND_VERTEX_SIZE = 8;

constexpr int32_t LOOPS = 1;

// Fields of a record, each read at its offset; a record is only read once it lies inside its file, so a
// field outside it reads as 0.
template <typename T> T Field(const ByteReader& record, size_t offset)
{
    // A field that does not fit wholly inside the record reads as T{}: a 4-byte int at offset 110
    // of a 112-byte record gives 0.
    ByteReader reader = record;
    std::optional<ByteReader> field = reader.sub(offset, sizeof(T));
    return field ? field->read<T>().value_or(T{}) : T{};
}

Vector VectorField(const ByteReader& record, size_t offset)
{
    return Vector(Field<float>(record, offset), Field<float>(record, offset + 4),
                  Field<float>(record, offset + 8));
}

// The table of count records of the size at the offset, when it lies wholly inside the file.
std::optional<ByteReader> Table(const ByteReader& file, int32_t count, int32_t offset, size_t size)
{
    // Negative values from the file are refused before the cast. The byte length is taken in 64
    // bits, so a count near 2^31 times a 176-byte record cannot wrap; it is left to sub to refuse
    // instead.
    if (count < 0 || offset < 0)
        return std::nullopt;
    return file.sub(static_cast<uint64_t>(offset), static_cast<uint64_t>(count) * size);
}

ByteReader Record(const ByteReader& table, size_t index, size_t size)
{
    // Dereferenced without a check: each caller keeps the index below the count the table was cut
    // for, so the range exists.
    return *table.sub(index * size, size);
}

// Holds the caller's output tables and fault string by reference, so it must not outlive the call
// that builds it. m_skinCount and m_skins carry the skin table from ReadSkins to ReadModel.
class TableReader
{
public:
    TableReader(StudioBytes main, StudioBytes textureFile,
                const std::array<StudioBytes, STUDIO_MAX_GROUPS>& groups, StudioTables& tables,
                std::string& fault)
        : m_main(main.data, main.size), m_textureFile(textureFile.data, textureFile.size), m_mainBytes(main),
          m_groups(groups), m_tables(tables), m_fault(fault)
    {
    }

    bool Read()
    {
        // Order matters. Controllers check their bone against the bones already read, meshes check
        // their skins and textures, and animation sizes depend on the bone count. The && chain
        // stops at the first false, leaving the fault that step set.
        return ReadBones() && ReadControllers() && ReadTextures() && ReadSequences() && ReadBodyParts();
    }

private:
    // Formats up to two numbers into the message, cut at 255 characters, and returns false so a
    // step can end with return Fail(...).
    bool Fail(const char* format, long long a = 0, long long b = 0)
    {
        char text[256];
        snprintf(text, sizeof(text), format, a, b);
        m_fault = text;
        return false;
    }

    // The header's table of records of the size: its count at the field and its offset after it.
    std::optional<ByteReader> HeaderTable(const ByteReader& file, size_t countField, size_t size,
                                          int32_t& count)
    {
        // The offset field follows the count: the bones' count at byte 140 has its offset at 144.
        count = Field<int32_t>(file, countField);
        return Table(file, count, Field<int32_t>(file, countField + 4), size);
    }

    bool ReadBones()
    {
        int32_t count = 0;
        const std::optional<ByteReader> table = HeaderTable(m_main, BONE_COUNT, BONE_SIZE, count);
        if (!table)
            return Fail("таблица костей вне файла");
        if (count > STUDIO_MAX_BONES)
            return Fail("костей %lld, больше %lld", count, STUDIO_MAX_BONES);
        const int32_t controllerCount = Field<int32_t>(m_main, CONTROLLER_COUNT);
        for (int32_t i = 0; i < count; ++i)
        {
            const ByteReader record = Record(*table, static_cast<size_t>(i), BONE_SIZE);
            StudioBone bone;
            bone.parent = Field<int32_t>(record, 32);
            // A parent must be -1 or an earlier bone, so a parent always comes before its children
            // in the table and any walk up the parents reaches a root.
            if (bone.parent < -1 || bone.parent >= i)
                return Fail("у кости %lld родитель %lld не перед ней", i, bone.parent);
            // There are three arrays of six channels, 4 bytes each: 40 + 24 = 64, 64 + 24 = 88,
            // and 88 + 24 = 112 ends at the record's size.
            for (size_t j = 0; j < 6; ++j)
            {
                bone.controller[j] = Field<int32_t>(record, 40 + 4 * j);
                bone.value[j] = Field<float>(record, 64 + 4 * j);
                bone.scale[j] = Field<float>(record, 88 + 4 * j);
                if (bone.controller[j] < -1 || bone.controller[j] >= controllerCount)
                    return Fail("у кости %lld нет контроллера %lld", i, bone.controller[j]);
            }
            m_tables.bones.push_back(bone);
        }
        return true;
    }

    bool ReadControllers()
    {
        int32_t count = 0;
        const std::optional<ByteReader> table = HeaderTable(m_main, CONTROLLER_COUNT, CONTROLLER_SIZE, count);
        if (!table)
            return Fail("таблица контроллеров вне файла");
        if (count > STUDIO_MAX_CONTROLLERS)
            return Fail("контроллеров %lld, больше %lld", count, STUDIO_MAX_CONTROLLERS);
        for (int32_t i = 0; i < count; ++i)
        {
            const ByteReader record = Record(*table, static_cast<size_t>(i), CONTROLLER_SIZE);
            const int32_t bone = Field<int32_t>(record, 0);
            // Each controller names a bone already read, so a model with no bones refuses any
            // controller.
            if (bone < 0 || bone >= static_cast<int32_t>(m_tables.bones.size()))
                return Fail("у контроллера %lld нет кости %lld", i, bone);
            // Type is at 4, start at 8, end at 12 and index at 20; the 4 bytes at 16 are not read.
            m_tables.controllers.push_back({Field<int32_t>(record, 4), Field<float>(record, 8),
                                            Field<float>(record, 12), Field<int32_t>(record, 20)});
        }
        return true;
    }

    bool ReadTextures()
    {
        int32_t count = 0;
        // Unlike bones and controllers, textures have no cap on their count; only Table's range
        // check bounds it.
        const std::optional<ByteReader> table =
            HeaderTable(m_textureFile, TEXTURE_COUNT, TEXTURE_SIZE, count);
        if (!table)
            return Fail("таблица текстур вне файла");
        for (int32_t i = 0; i < count; ++i)
        {
            const ByteReader record = Record(*table, static_cast<size_t>(i), TEXTURE_SIZE);
            StudioTexture texture;
            texture.record = static_cast<size_t>(record.data() - m_textureFile.data());
            texture.flags = Field<int32_t>(record, 64);
            texture.width = Field<int32_t>(record, 68);
            texture.height = Field<int32_t>(record, 72);
            const int32_t pixels = Field<int32_t>(record, 76);
            // A zero or negative side is refused before the product is taken in 64 bits. For
            // example, 4096 by 4096 gives 16777216 indices, and the 768 palette bytes after them
            // must also fit.
            if (texture.width < 1 || texture.height < 1)
                return Fail("у текстуры %lld размер %lld", i,
                            static_cast<long long>(texture.width) * texture.height);
            const uint64_t size =
                static_cast<uint64_t>(texture.width) * static_cast<uint64_t>(texture.height);
            if (pixels < 0 || !m_textureFile.sub(static_cast<uint64_t>(pixels), size + PALETTE_SIZE))
                return Fail("точки и палитра текстуры %lld вне файла", i);
            texture.pixels = static_cast<size_t>(pixels);
            m_tables.textures.push_back(texture);
        }
        return ReadSkins();
    }

    // Family 0 of the texture file's skin table: a texture number per skin reference.
    bool ReadSkins()
    {
        // Reads only m_skinCount entries, one 16-bit texture number each; a negative count makes
        // Table refuse the table.
        m_skinCount = Field<int32_t>(m_textureFile, SKIN_COUNT);
        const std::optional<ByteReader> table =
            Table(m_textureFile, m_skinCount, Field<int32_t>(m_textureFile, SKIN_OFFSET), sizeof(int16_t));
        if (!table)
            return Fail("таблица шкур вне файла");
        for (int32_t i = 0; i < m_skinCount; ++i)
            m_skins.push_back(Field<int16_t>(*table, static_cast<size_t>(i) * sizeof(int16_t)));
        return true;
    }

    bool ReadSequences()
    {
        int32_t count = 0;
        const std::optional<ByteReader> table = HeaderTable(m_main, SEQUENCE_COUNT, SEQUENCE_SIZE, count);
        if (!table)
            return Fail("таблица последовательностей вне файла");
        int32_t groupCount = 0;
        // The group table is read even when no sequence uses it, so a group table outside the file
        // fails the model.
        const std::optional<ByteReader> groups = HeaderTable(m_main, GROUP_COUNT, GROUP_SIZE, groupCount);
        if (!groups)
            return Fail("таблица групп последовательностей вне файла");
        for (int32_t i = 0; i < count; ++i)
        {
            const ByteReader record = Record(*table, static_cast<size_t>(i), SEQUENCE_SIZE);
            StudioSequence sequence;
            memcpy(sequence.name, record.data(), sizeof(sequence.name));
            sequence.frameRate = Field<float>(record, 32);
            sequence.flags = Field<int32_t>(record, 36);
            sequence.frameCount = Field<int32_t>(record, 56);
            sequence.motionType = Field<int32_t>(record, 68);
            sequence.motionBone = Field<int32_t>(record, 72);
            sequence.mins = VectorField(record, 96);
            sequence.maxs = VectorField(record, 108);
            sequence.blendCount = Field<int32_t>(record, 120);
            const int32_t animation = Field<int32_t>(record, 124);
            const int32_t group = Field<int32_t>(record, 156);
            // Checked whatever the motion type: posing reads the motion bone's position for any type. A
            // model without bones has no bone to name, and its sequences keep the 0 they are written with.
            const int32_t boneCount = static_cast<int32_t>(m_tables.bones.size());
            if (sequence.motionBone < 0 || sequence.motionBone >= std::max(boneCount, 1))
                return Fail("у последовательности %lld нет кости движения %lld", i, sequence.motionBone);
            // Group 0 lies in the main file; a group past the slots has no file and so no data.
            if (group < 0 || (group > 0 && group >= groupCount))
                return Fail("у последовательности %lld нет группы %lld", i, group);
            // Group 0's data offset is field 100 of the first group record. It is added to the
            // sequence's offset in 64 bits, so two large int32 values cannot overflow: 1000 + 200
            // reads at 1200 of the main file.
            if (group == 0 && groupCount > 0)
            {
                const int32_t data = Field<int32_t>(Record(*groups, 0, GROUP_SIZE), 100);
                if (!Animation(m_mainBytes, static_cast<int64_t>(data) + animation, sequence))
                    return Fail("анимация последовательности %lld вне файла", i);
            }
            else if (group > 0 && group < groupCount && group < STUDIO_MAX_GROUPS &&
                     m_groups[static_cast<size_t>(group)].data)
            {
                // Here the animation offset is taken within the group's own file, with no group
                // data offset added.
                if (!Animation(m_groups[static_cast<size_t>(group)], animation, sequence))
                    return Fail("анимация последовательности %lld вне файла группы %lld", i, group);
            }
            // A sequence that skips both branches, such as group 0 with no group table or a group
            // whose file was not read, is still kept, with no file.
            m_tables.sequences.push_back(sequence);
        }
        return true;
    }

    // Takes the animation records at the offset of the file when every pose's records lie inside it.
    bool Animation(StudioBytes file, int64_t offset, StudioSequence& sequence) const
    {
        // Pose count from the blend count: 4 gives 4, 2 or 3 give 2, anything else 1. With 10
        // bones and blend count 2, the records take 2 * 10 * 12 = 240 bytes.
        const uint64_t poses = sequence.blendCount == 4 ? 4 : (sequence.blendCount > 1 ? 2 : 1);
        const uint64_t size = poses * m_tables.bones.size() * STUDIO_ANIMATION_RECORD_SIZE;
        // Only when every record fits does the sequence take the file and offset; otherwise it is
        // left unchanged and the caller fails.
        if (offset < 0 || !ByteReader(file.data, file.size).sub(static_cast<uint64_t>(offset), size))
            return false;
        sequence.file = file;
        sequence.animation = static_cast<size_t>(offset);
        return true;
    }

    bool ReadBodyParts()
    {
        int32_t count = 0;
        const std::optional<ByteReader> table = HeaderTable(m_main, BODY_PART_COUNT, BODY_PART_SIZE, count);
        if (!table)
            return Fail("таблица частей тела вне файла");
        for (int32_t i = 0; i < count; ++i)
        {
            const ByteReader record = Record(*table, static_cast<size_t>(i), BODY_PART_SIZE);
            StudioBodyPart part;
            part.base = Field<int32_t>(record, 68);
            const std::optional<ByteReader> models =
                Table(m_main, Field<int32_t>(record, 64), Field<int32_t>(record, 72), MODEL_SIZE);
            if (!models)
                return Fail("модели части тела %lld вне файла", i);
            const size_t modelCount = models->size() / MODEL_SIZE;
            for (size_t j = 0; j < modelCount; ++j)
            {
                // The model is appended first and filled in place. On a failure the step returns
                // with the fault ReadModel set, and the part is not added.
                part.models.emplace_back();
                if (!ReadModel(Record(*models, j, MODEL_SIZE), part.models.back()))
                    return false;
            }
            m_tables.bodyParts.push_back(std::move(part));
        }
        return true;
    }

    bool ReadModel(const ByteReader& record, StudioBodyModel& model)
    {
        // Vertex count is at 80, bone bytes at 84 and vertex positions at 88; the mesh count is at
        // 72 and the mesh offset at 76.
        const int32_t vertexCount = Field<int32_t>(record, 80);
        if (vertexCount > STUDIO_MAX_VERTICES)
            return Fail("вершин %lld, больше %lld", vertexCount, STUDIO_MAX_VERTICES);
        std::optional<ByteReader> bones = Table(m_main, vertexCount, Field<int32_t>(record, 84), 1);
        std::optional<ByteReader> vertices =
            Table(m_main, vertexCount, Field<int32_t>(record, 88), sizeof(Vector));
        if (!bones || !vertices)
            return Fail("вершины модели вне файла");
        model.vertexBones.resize(static_cast<size_t>(vertexCount));
        bones->readBytes(model.vertexBones.data(), model.vertexBones.size());
        for (uint8_t bone : model.vertexBones)
        {
            // Each vertex's bone must be one that was read: with 5 bones, a byte of 5 fails.
            if (bone >= m_tables.bones.size())
                return Fail("вершина у кости %lld, костей %lld", bone,
                            static_cast<long long>(m_tables.bones.size()));
        }
        model.vertices.resize(static_cast<size_t>(vertexCount));
        for (size_t i = 0; i < model.vertices.size(); ++i)
            model.vertices[i] = VectorField(*vertices, i * sizeof(Vector));
        const std::optional<ByteReader> meshes =
            Table(m_main, Field<int32_t>(record, 72), Field<int32_t>(record, 76), MESH_SIZE);
        if (!meshes)
            return Fail("таблица сеток вне файла");
        for (size_t i = 0; i < meshes->size() / MESH_SIZE; ++i)
        {
            const ByteReader mesh = Record(*meshes, i, MESH_SIZE);
            // A mesh's skin, at 8, picks an entry of the skin table, whose value picks a texture.
            // With 3 skins, skin 3 fails, and with no skins every mesh fails.
            const int32_t skin = Field<int32_t>(mesh, 8);
            if (skin < 0 || skin >= m_skinCount)
                return Fail("у сетки шкура %lld, шкур %lld", skin, m_skinCount);
            const int32_t texture = m_skins[static_cast<size_t>(skin)];
            if (texture < 0 || texture >= static_cast<int32_t>(m_tables.textures.size()))
                return Fail("у шкуры %lld нет текстуры %lld", skin, texture);
            // The commands at the offset stored at 4 are walked in full before the mesh is kept,
            // with that offset and the resolved texture number.
            const int32_t commands = Field<int32_t>(mesh, 4);
            if (!CheckCommands(commands, vertexCount))
                return false;
            model.meshes.push_back({static_cast<size_t>(commands), texture});
        }
        return true;
    }

    // A mesh's commands run to a zero count or to the file's end, each a count n and |n| vertices of
    // the model.
    bool CheckCommands(int32_t offset, int32_t vertexCount)
    {
        // An offset equal to the size is allowed: it gives an empty range, whose first read fails
        // and ends the walk with true.
        if (offset < 0 || static_cast<size_t>(offset) > m_main.size())
            return Fail("команды сетки вне файла");
        ByteReader commands =
            *m_main.sub(static_cast<uint64_t>(offset), m_main.size() - static_cast<size_t>(offset));
        // A failed read of the count at the file's end ends the walk just as a zero count would.
        while (std::optional<int16_t> n = commands.read<int16_t>())
        {
            if (*n == 0)
                return true;
            // Only the magnitude counts vertices, so -3 means 3 vertices, or 24 bytes. Widening to
            // int32 first lets -32768 become 32768.
            const size_t count = static_cast<size_t>(*n < 0 ? -static_cast<int32_t>(*n) : *n);
            for (size_t i = 0; i < count; ++i)
            {
                int16_t vertex[COMMAND_VERTEX_SIZE / 2];
                if (!commands.readBytes(vertex, sizeof(vertex)))
                    return Fail("команды сетки вне файла");
                // Only the first value, the vertex index, is checked; the normal and texture
                // values are taken as they are.
                if (vertex[0] < 0 || vertex[0] >= vertexCount)
                    return Fail("команда сетки ссылается на вершину %lld из %lld", vertex[0], vertexCount);
            }
        }
        return true;
    }

    ByteReader m_main;
    ByteReader m_textureFile;
    StudioBytes m_mainBytes;
    const std::array<StudioBytes, STUDIO_MAX_GROUPS>& m_groups;
    StudioTables& m_tables;
    std::string& m_fault;
    int32_t m_skinCount = 0;
    std::vector<int16_t> m_skins;
};
} // namespace

bool ReadStudioHeader(StudioBytes file, StudioHeader& header)
{
    ByteReader reader(file.data, file.size);
    // Only the size is checked here. The two counts are read as stored, possibly negative, and the
    // header is left untouched on false.
    if (reader.size() < STUDIO_HEADER_SIZE)
        return false;
    header.textureCount = Field<int32_t>(reader, TEXTURE_COUNT);
    header.groupCount = Field<int32_t>(reader, GROUP_COUNT);
    return true;
}

bool ReadStudioTables(StudioBytes main, StudioBytes textureFile,
                      const std::array<StudioBytes, STUDIO_MAX_GROUPS>& groups, StudioTables& tables,
                      std::string& fault)
{
    if (main.size < STUDIO_HEADER_SIZE || textureFile.size < STUDIO_HEADER_SIZE)
    {
        fault = "файл короче заголовка";
        return false;
    }
    // Reset before reading, so a failed read leaves only what was filled in before the fault.
    tables = StudioTables();
    return TableReader(main, textureFile, groups, tables, fault).Read();
}
