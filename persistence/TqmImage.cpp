/*
 * Decodes the bytes of a map file into a QTE_TqmImage and checks it. The header's 64-entry
 * directory gives each chunk's offset and size. The chunk readers then run in a fixed order,
 * because each cross-index is checked against arrays decoded earlier, and the image's pointers
 * address elements of the image's own vectors. The first failure stops decoding and writes a
 * message to problem, leaving the image partly filled. Those pointers stay valid only while the
 * vectors they point into are not resized.
 */
#include "persistence/TqmImage.h"

#include "core/common/ByteReader.h"
#include "persistence/TqmFormat.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
// Reads the fields of records whose bytes were already checked to be there.
class FieldReader
{
public:
    // The reader is taken by value, so each FieldReader advances its own cursor and leaves the
    // caller's reader where it was.
    explicit FieldReader(ByteReader reader) : m_reader(reader) {}

    int32_t Int() { return Read<int32_t>(); }
    float Float() { return Read<float>(); }
    uint8_t Byte() { return Read<uint8_t>(); }
    uint16_t Short() { return Read<uint16_t>(); }
    Vector Vec()
    {
        Vector v;
        v.x = Float();
        v.y = Float();
        v.z = Float();
        return v;
    }
    // A fixed text field; its last byte becomes a terminating zero whatever the file held.
    void Text(char* out, size_t size)
    {
        // If the bytes are not there, the whole field is zeroed, so out still holds an empty
        // string.
        if (!m_reader.readBytes(out, size))
            memset(out, 0, size);
        // A field that uses every byte loses its last character to the terminator.
        out[size - 1] = '\0';
    }

private:
    // A read past the end yields a value-initialized T, such as 0 or 0.0f, instead of an error.
    template <typename T> T Read() { return m_reader.read<T>().value_or(T{}); }

    ByteReader m_reader;
};

class Decoder
{
public:
    Decoder(const uint8_t* bytes, size_t size, QTE_TqmImage& image, std::string& problem)
        : m_file(bytes, size), m_image(image), m_problem(problem)
    {
    }

    bool Decode()
    {
        // Once the whole header is present, both header slices below exist, so dereferencing their
        // results cannot meet an empty optional.
        if (m_file.size() < static_cast<size_t>(TQM_HEADER_SIZE))
            return Fail("заголовок короче %d байт", TQM_HEADER_SIZE);
        // The int32 at byte 4, just after the magic, is the version. A version below
        // TQM_MAP_INFO_VERSION makes MapInfo skip its chunk.
        FieldReader header(*m_file.sub(4, 4));
        m_bOldVersion = header.Int() < TQM_MAP_INFO_VERSION;
        // There are 64 entries of two int32 each, which is 512 bytes from 268 up to 780, exactly
        // the header's end.
        FieldReader directory(*m_file.sub(TQM_DIRECTORY_OFFSET, TQM_CHUNK_COUNT * 8));
        for (int i = 0; i < TQM_CHUNK_COUNT; ++i)
        {
            m_offsets[i] = directory.Int();
            m_sizes[i] = directory.Int();
        }
        // Each reader needs the arrays of the readers before it: faces need points, entities need
        // pairs, groups check entity group indices, terrain faces need the terrain arrays, and
        // brushes need faces, groups and entities.
        return Points() && Faces() && Pairs() && Entities() && Groups() && TerrainArrays() &&
               TerrainFaces() && TerrainBrushes() && Brushes() && MapInfo() && Colours();
    }

private:
    // The message is cut to 255 characters. Returning false lets every check write return
    // Fail(...).
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char text[256];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        m_problem = text;
        return false;
    }

    // The chunk's bytes and its whole record count; false when the entry does not lie inside the file.
    bool Chunk(int index, int32_t recordSize, ByteReader& chunk, size_t& count)
    {
        // This check runs before the values are widened to unsigned, so the message names a
        // negative entry rather than an overrun.
        if (m_offsets[index] < 0 || m_sizes[index] < 0)
            return Fail("блок %d: отрицательное смещение или размер", index);
        std::optional<ByteReader> bytes =
            m_file.sub(static_cast<uint64_t>(m_offsets[index]), static_cast<uint64_t>(m_sizes[index]));
        if (!bytes)
            return Fail("блок %d (смещение %d, размер %d) выходит за конец файла", index, m_offsets[index],
                        m_sizes[index]);
        chunk = *bytes;
        // Trailing bytes that do not fill a record are ignored. A 30-byte point chunk gives 2
        // points, and its last 6 bytes go unread.
        count = chunk.size() / static_cast<size_t>(recordSize);
        return true;
    }

    static FieldReader Record(const ByteReader& chunk, size_t index, int32_t recordSize)
    {
        // Callers pass index < count, and count * recordSize fits inside the chunk, so the slice
        // always exists.
        return FieldReader(*chunk.sub(static_cast<uint64_t>(index) * recordSize, recordSize));
    }

    // [first, first + count) inside [0, total), in 64 bits so that nothing overflows.
    static bool RangeInside(int32_t first, int32_t count, size_t total)
    {
        // For first = 2147483647 and count = 1, the int32 sum would overflow. In 64 bits it is
        // 2147483648, which is greater than any realistic total, so the range is rejected.
        return first >= 0 && count >= 0 &&
               static_cast<uint64_t>(first) + static_cast<uint64_t>(count) <= total;
    }

    // -1 or a position in [0, total).
    static bool IndexOrNone(int32_t index, size_t total)
    {
        // -1 is the only negative value allowed and means the record refers to nothing.
        return index == -1 || (index >= 0 && static_cast<size_t>(index) < total);
    }

    bool Vectors(int index, std::vector<Vector>& out)
    {
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(index, TQM_POINT_SIZE, chunk, count))
            return false;
        // The records are contiguous 12-byte vectors, so one reader steps through the whole chunk.
        out.resize(count);
        FieldReader reader(chunk);
        for (Vector& v : out)
            v = reader.Vec();
        return true;
    }

    // Points must come first, because faces hold pointers into this vector.
    bool Points() { return Vectors(TQM_CHUNK_POINTS, m_image.points); }

    bool Faces()
    {
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(TQM_CHUNK_FACES, TQM_FACE_SIZE, chunk, count))
            return false;
        m_image.faces.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            FieldReader reader = Record(chunk, i, TQM_FACE_SIZE);
            ExchangeFace& face = m_image.faces[i];
            // Resetting the face leaves zero in every field the file does not supply.
            face = ExchangeFace{};
            int32_t first = reader.Int();
            face.pointCount = reader.Int();
            if (!RangeInside(first, face.pointCount, m_image.points.size()))
                return Fail("фейс %zu: точки %d..%d вне блока из %zu точек", i, first, face.pointCount,
                            m_image.points.size());
            // With 10 points, first = 10 and count = 0 passes RangeInside. The null pointer keeps
            // &points[10] from being taken one past the last element.
            face.points = face.pointCount ? &m_image.points[first] : nullptr;
            ExchangeTextureBlock& texture = face.texture;
            // The texture fields are read in file order: name, lightmap scale, u axis and shift, v
            // axis and shift, the two scales and the rotation.
            reader.Text(texture.texture, sizeof(texture.texture));
            texture.lightmapScale = reader.Int();
            for (float& value : texture.uAxis)
                value = reader.Float();
            texture.uShift = reader.Float();
            for (float& value : texture.vAxis)
                value = reader.Float();
            texture.vShift = reader.Float();
            texture.uScale = reader.Float();
            texture.vScale = reader.Float();
            texture.rotation = reader.Float();
        }
        return true;
    }

    bool Pairs()
    {
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(TQM_CHUNK_PAIRS, TQM_PAIR_SIZE, chunk, count))
            return false;
        m_image.pairs.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            FieldReader reader = Record(chunk, i, TQM_PAIR_SIZE);
            reader.Text(m_image.pairs[i].key, sizeof(m_image.pairs[i].key));
            reader.Text(m_image.pairs[i].value, sizeof(m_image.pairs[i].value));
        }
        return true;
    }

    bool Entities()
    {
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(TQM_CHUNK_ENTITIES, TQM_ENTITY_SIZE, chunk, count))
            return false;
        // Group indices are checked once the groups are known.
        m_image.entities.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            FieldReader reader = Record(chunk, i, TQM_ENTITY_SIZE);
            ExchangeEntity& entity = m_image.entities[i];
            entity = ExchangeEntity{};
            int32_t first = reader.Int();
            entity.pairCount = reader.Int();
            // The group is stored unchecked here. Groups validates it once the group count is
            // known.
            entity.group = reader.Int();
            if (!RangeInside(first, entity.pairCount, m_image.pairs.size()))
                return Fail("сущность %zu: ключи %d..%d вне блока из %zu ключей", i, first, entity.pairCount,
                            m_image.pairs.size());
            // A zero pair count gives a null pointer, for the same reason as the face points.
            entity.pairs = entity.pairCount ? &m_image.pairs[first] : nullptr;
        }
        return true;
    }

    bool Groups()
    {
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(TQM_CHUNK_GROUPS, TQM_GROUP_SIZE, chunk, count))
            return false;
        m_image.groups.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            FieldReader reader = Record(chunk, i, TQM_GROUP_SIZE);
            ExchangeGroup& group = m_image.groups[i];
            // Each value is read into a local and stored with memcpy, so no pointer or reference
            // to the group's member itself is ever formed.
            char name[sizeof(group.name)];
            reader.Text(name, sizeof(name));
            memcpy(group.name, name, sizeof(name));
            int32_t ownIndex = reader.Int();
            uint8_t visible = reader.Byte();
            float colour[3];
            for (float& value : colour)
                value = reader.Float();
            int32_t parent = reader.Int();
            memcpy(&group.ownIndex, &ownIndex, sizeof(ownIndex));
            memcpy(&group.visible, &visible, sizeof(visible));
            memcpy(group.colour, colour, sizeof(colour));
            memcpy(&group.parent, &parent, sizeof(parent));
            // The parent is checked against the full group count, so a group may name a later
            // group as its parent.
            if (!IndexOrNone(parent, count))
                return Fail("группа %zu: родительская группа %d вне списка из %zu групп", i, parent, count);
        }
        // A parent chain that comes back to itself would send every walk up the groups round forever.
        // Each chain is followed until it reaches a group already known to end (state 2).
        std::vector<uint8_t> state(count, 0);
        // Take parents {-1, 0, 1}. For i = 0 the chain {0} ends at -1 and is marked done. For i =
        // 2 the walk visits 2 and 1, then stops at 0, which is already done. Each group enters a
        // chain only once, so the work is linear. With parents {1, 0}, the walk from 0 meets 0
        // again while it is still marked 1, and decoding fails.
        for (size_t i = 0; i < count; ++i)
        {
            std::vector<int32_t> chain;
            int32_t current = static_cast<int32_t>(i);
            while (current != -1 && state[current] != 2)
            {
                if (state[current] == 1)
                    return Fail("группа %zu: цепочка родительских групп замкнута", i);
                // State 1 marks a group that is on the chain being walked now.
                state[current] = 1;
                chain.push_back(current);
                memcpy(&current, &m_image.groups[current].parent, sizeof(current));
            }
            for (int32_t member : chain)
                state[member] = 2;
        }
        // Entities were decoded before the groups, so their group indices are checked here.
        for (size_t i = 0; i < m_image.entities.size(); ++i)
            if (!IndexOrNone(m_image.entities[i].group, count))
                return Fail("сущность %zu: группа %d вне списка из %zu групп", i, m_image.entities[i].group,
                            count);
        return true;
    }

    bool TerrainArrays()
    {
        // Vertices and normals share the 12-byte point layout.
        if (!Vectors(TQM_CHUNK_TERRAIN_VERTICES, m_image.terrainVertices) ||
            !Vectors(TQM_CHUNK_TERRAIN_NORMALS, m_image.terrainNormals))
            return false;
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(TQM_CHUNK_TERRAIN_TEXCOORDS, TQM_TEXCOORD_SIZE, chunk, count))
            return false;
        m_image.terrainTexCoords.resize(count);
        FieldReader texCoords(chunk);
        for (QTE_TqmTexCoord& texCoord : m_image.terrainTexCoords)
        {
            texCoord.uv[0] = texCoords.Float();
            texCoord.uv[1] = texCoords.Float();
        }
        // chunk and count are reused. Their text-coordinate values are no longer needed.
        if (!Chunk(TQM_CHUNK_TERRAIN_INDICES, TQM_INDEX_SIZE, chunk, count))
            return false;
        m_image.terrainIndices.resize(count);
        FieldReader indices(chunk);
        for (uint16_t& index : m_image.terrainIndices)
            index = indices.Short();
        return true;
    }

    bool TerrainFaces()
    {
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(TQM_CHUNK_TERRAIN_FACES, TQM_TERRAIN_FACE_SIZE, chunk, count))
            return false;
        m_image.terrainFaces.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            FieldReader reader = Record(chunk, i, TQM_TERRAIN_FACE_SIZE);
            ExchangeTerrainFace& face = m_image.terrainFaces[i];
            face = ExchangeTerrainFace{};
            for (Vector& corner : face.corners)
                corner = reader.Vec();
            face.resolution = reader.Int();
            int32_t firstVertex = reader.Int();
            int32_t firstTexCoord = reader.Int();
            int32_t firstNormal = reader.Int();
            int32_t firstIndex = reader.Int();
            face.vertexCount = reader.Int();
            face.texCoordCount = reader.Int();
            face.normalCount = reader.Int();
            face.indexCount = reader.Int();
            reader.Text(face.texture, sizeof(face.texture));

            // All four ranges are proven before any index into those arrays is dereferenced below.
            if (!RangeInside(firstVertex, face.vertexCount, m_image.terrainVertices.size()) ||
                !RangeInside(firstTexCoord, face.texCoordCount, m_image.terrainTexCoords.size()) ||
                !RangeInside(firstNormal, face.normalCount, m_image.terrainNormals.size()) ||
                !RangeInside(firstIndex, face.indexCount, m_image.terrainIndices.size()))
                return Fail("фейс ландшафта %zu: массивы вне своих блоков", i);
            // A grid is (resolution + 1)² vertices, each with its texture coordinate.
            if (face.vertexCount != 0)
            {
                // Resolution 4 gives side 5 and 25 vertices. The largest allowed resolution, 255,
                // gives 65536 vertices, so every vertex position 0..65535 fits the 16-bit indices.
                // The 64-bit side keeps side * side from overflowing for any int32 resolution.
                int64_t side = static_cast<int64_t>(face.resolution) + 1;
                if (face.resolution < 1 || face.resolution > TQM_MAX_TERRAIN_RESOLUTION ||
                    side * side != face.vertexCount)
                    return Fail("фейс ландшафта %zu: %d вершин при разрешении %d", i, face.vertexCount,
                                face.resolution);
            }
            // A face without vertices must also have no texture coordinates.
            if (face.texCoordCount != face.vertexCount)
                return Fail("фейс ландшафта %zu: %d текстурных координат на %d вершин", i, face.texCoordCount,
                            face.vertexCount);
            // Indices count from the face's own first vertex, so each must be below vertexCount.
            // When vertexCount is 0, any index fails.
            for (int32_t k = 0; k < face.indexCount; ++k)
                if (m_image.terrainIndices[firstIndex + k] >= face.vertexCount)
                    return Fail("фейс ландшафта %zu: индекс %u вне %d вершин", i,
                                m_image.terrainIndices[firstIndex + k], face.vertexCount);

            face.vertices = face.vertexCount ? &m_image.terrainVertices[firstVertex] : nullptr;
            // The pointer addresses the uv array of the first coordinate, not the QTE_TqmTexCoord
            // record.
            face.texCoords = face.texCoordCount ? &m_image.terrainTexCoords[firstTexCoord].uv : nullptr;
            face.normals = face.normalCount ? &m_image.terrainNormals[firstNormal] : nullptr;
            face.indices = face.indexCount ? &m_image.terrainIndices[firstIndex] : nullptr;
        }
        return true;
    }

    bool TerrainBrushes()
    {
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(TQM_CHUNK_TERRAIN_BRUSHES, TQM_TERRAIN_BRUSH_SIZE, chunk, count))
            return false;
        m_image.terrainBrushes.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            FieldReader reader = Record(chunk, i, TQM_TERRAIN_BRUSH_SIZE);
            ExchangeTerrainBrush& brush = m_image.terrainBrushes[i];
            brush.firstFace = reader.Int();
            brush.faceCount = reader.Int();
            brush.group = reader.Int();
            // A terrain brush holds at most 6 faces. A negative count fails RangeInside, because
            // -1 has no special meaning here.
            if (brush.faceCount > TQM_TERRAIN_BRUSH_FACES ||
                !RangeInside(brush.firstFace, brush.faceCount, m_image.terrainFaces.size()))
                return Fail("браш ландшафта %zu: фейсы %d..%d вне блока из %zu фейсов", i, brush.firstFace,
                            brush.faceCount, m_image.terrainFaces.size());
            // Groups were decoded before this reader runs, so their full count is known.
            if (!IndexOrNone(brush.group, m_image.groups.size()))
                return Fail("браш ландшафта %zu: группа %d вне списка групп", i, brush.group);
        }
        return true;
    }

    bool Brushes()
    {
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(TQM_CHUNK_BRUSHES, TQM_BRUSH_SIZE, chunk, count))
            return false;
        m_image.brushes.resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            FieldReader reader = Record(chunk, i, TQM_BRUSH_SIZE);
            ExchangeBrush& brush = m_image.brushes[i];
            brush.firstFace = reader.Int();
            brush.faceCount = reader.Int();
            brush.group = reader.Int();
            brush.entity = reader.Int();
            // Face count -1: the single polygon of face record firstFace.
            int32_t faces = brush.faceCount == -1 ? 1 : brush.faceCount;
            if (!RangeInside(brush.firstFace, faces, m_image.faces.size()))
                return Fail("браш %zu: фейсы %d..%d вне блока из %zu фейсов", i, brush.firstFace,
                            brush.faceCount, m_image.faces.size());
            if (!IndexOrNone(brush.group, m_image.groups.size()))
                return Fail("браш %zu: группа %d вне списка групп", i, brush.group);
            if (!IndexOrNone(brush.entity, m_image.entities.size()))
                return Fail("браш %zu: сущность %d вне списка сущностей", i, brush.entity);
        }
        return true;
    }

    bool MapInfo()
    {
        // An old file leaves mapInfo and hasMapInfo as they were.
        if (m_bOldVersion)
            return true;
        ByteReader chunk;
        size_t count = 0;
        // With a record size of 1, Chunk serves only to check the bounds, and count is the byte
        // count.
        if (!Chunk(TQM_CHUNK_MAP_INFO, 1, chunk, count))
            return false;
        // An empty chunk means the file stored no map information, so hasMapInfo stays unset.
        if (chunk.size() == 0)
            return true;
        // The record's first field says how many of its bytes were stored; never more than the record
        // or the chunk holds.
        uint8_t record[EXCHANGE_MAP_INFO_SIZE] = {};
        int32_t claimed = FieldReader(chunk).Int();
        // A claim of -4 reads nothing. Otherwise the read stops at the smallest of the claim, the
        // record size and the chunk size. Bytes beyond that stay zero.
        size_t length = std::min<size_t>({static_cast<size_t>(std::max(claimed, 0)),
                                          static_cast<size_t>(EXCHANGE_MAP_INFO_SIZE), chunk.size()});
        // FieldReader worked on a copy of chunk, so this read starts at byte 0 and copies the size
        // field as well.
        chunk.readBytes(record, length);

        ExchangeMapInfo& info = m_image.mapInfo;
        // Fields are decoded from the zero-padded buffer, so a short stored record decodes its
        // missing fields as 0.
        FieldReader reader(ByteReader(record, sizeof(record)));
        info.size = reader.Int();
        info.reserved = reader.Int();
        reader.Text(info.source, sizeof(info.source));
        info.editTime = reader.Int();
        for (uint8_t& value : info.reserved2)
            value = reader.Byte();
        for (ExchangeViewCamera& camera : info.cameras)
        {
            camera.position = reader.Vec();
            camera.angles = reader.Vec();
        }
        for (int32_t& mode : info.viewModes)
            mode = reader.Int();
        for (int32_t& type : info.renderTypes)
            type = reader.Int();
        // The flag is set only when stored bytes were decoded.
        m_image.hasMapInfo = true;
        return true;
    }

    bool Colours()
    {
        ByteReader chunk;
        size_t count = 0;
        if (!Chunk(TQM_CHUNK_COLOURS, TQM_COLOUR_SIZE, chunk, count))
            return false;
        m_image.colours.resize(count);
        FieldReader reader(chunk);
        // Each 20-byte record holds an int32 index, an int32 kind and a 12-byte colour vector.
        for (QTE_WireframeColour& colour : m_image.colours)
        {
            colour.index = reader.Int();
            colour.kind = reader.Int();
            colour.colour = reader.Vec();
        }
        return true;
    }

    ByteReader m_file;
    QTE_TqmImage& m_image;
    std::string& m_problem;
    // Files below this version carry no map information.
    bool m_bOldVersion = false;
    // Decode fills these from the directory before any chunk reader runs. They hold raw values
    // that Chunk still checks.
    int32_t m_offsets[TQM_CHUNK_COUNT] = {};
    int32_t m_sizes[TQM_CHUNK_COUNT] = {};
};
} // namespace

bool QTE_DecodeTqmImage(const uint8_t* bytes, size_t size, QTE_TqmImage& image, std::string& problem)
{
    // The Decoder is temporary. It writes to image and, on failure, to problem.
    return Decoder(bytes, size, image, problem).Decode();
}
