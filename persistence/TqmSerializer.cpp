/*
 * Saves the editor's map format and loads it back. On save, StartSerializing opens the writer and
 * writes a header whose directory is still all zero. Each WriteData call, routed by the type set
 * through SetDataType, then appends one or more chunks through m_Buffer and records each chunk's
 * offset and size in m_Directory. EndSerializing adds the colours chunk, flushes, rewrites the
 * header with the filled directory and commits only when no write failed. Pointers in records are
 * stored as start indices, counted over the same record order that writes the shared chunk. On
 * load, the whole file is decoded into a QTE_TqmImage before ReadData hands any stream to the
 * sink, and EndDeSerializing applies the colours and drops the image.
 */
#include "persistence/TqmSerializer.h"

#include "core/ConsoleOutput.h"
#include "core/DiskDataProvider.h"
#include "core/SafeFileWriter.h"
#include "core/common/ByteWriter.h"
#include "persistence/TqmImage.h"
#include "persistence/WireframeColours.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// A text field of `size` bytes: the text up to its zero (at most size - 1 bytes, as they are), the
// rest zero.
void WriteText(ByteWriter& writer, const char* text, size_t size)
{
    // The bound of size - 1 always leaves room for at least one zero: with size 64 and an
    // unterminated 100-byte text, 63 bytes are written and then 1 zero, so the field always takes
    // exactly size bytes.
    size_t length = strnlen(text, size - 1);
    writer.writeBytes(text, length);
    writer.writeZeros(size - length);
}

void WriteVector(ByteWriter& writer, const Vector& v)
{
    writer.write(v.x);
    writer.write(v.y);
    writer.write(v.z);
}

template <typename Record> size_t RecordCount(uint32_t bytes)
{
    // The division truncates, so a trailing partial record is ignored: 100 bytes of 24-byte
    // records give 4 records.
    return bytes / sizeof(Record);
}

// Counts of the host's records; a negative one stands for none.
int32_t CountOrNone(int32_t count)
{
    // A count of -1 becomes 0, so the record writes no elements and the next start index does not
    // move.
    return count > 0 ? count : 0;
}

// The running start of a shared chunk as an int32 index; false once it no longer fits one.
bool NextStart(int64_t& running, int32_t count, int32_t& start)
{
    // The start itself must fit an int32, while the running total is int64 and cannot overflow.
    // With running 10 and count 4, start is 10 and running becomes 14. On failure, start keeps its
    // caller's value.
    if (running > INT32_MAX)
        return false;
    start = static_cast<int32_t>(running);
    running += count;
    return true;
}

template <typename Stream> void ReleaseStream(Stream& stream)
{
    // Swapping with an empty stream frees its storage, which clear() would keep.
    Stream().swap(stream);
}

// The chunks go to the file through one buffer of this size (and the record that fills it).
constexpr size_t WRITE_BUFFER_SIZE = 64 * 1024;
constexpr size_t LARGEST_RECORD = 1024;
} // namespace

QTE_TqmSerializer::QTE_TqmSerializer() = default;

QTE_TqmSerializer::~QTE_TqmSerializer() = default;

bool QTE_TqmSerializer::StartSerializing(const char* path)
{
    m_pOutput = std::make_unique<QTE_SafeFileWriter>(path);
    if (!m_pOutput->file())
    {
        // errno is saved because the reset and the print may change it, and the caller reads it
        // after false.
        const int error = errno;
        m_pOutput.reset();
        QTE_Printf("QTE_TqmSerializer::StartSerializing(): ошибка открытия файла!");
        errno = error;
        return false;
    }
    m_OutputPath = path;
    m_bWriteFailed = false;
    m_iWriteError = 0;
    // Zeroed entries are what the first header carries, and they stay 0,0 for any chunk never
    // begun.
    memset(m_Directory, 0, sizeof(m_Directory));
    m_Buffer.clear();
    m_Buffer.reserve(WRITE_BUFFER_SIZE + LARGEST_RECORD);
    // The header is written now so its bytes sit at the start of the file; the position starts
    // after it, so chunk offsets are file offsets.
    WriteHeader();
    m_iWritePosition = TQM_HEADER_SIZE;
    return true;
}

void QTE_TqmSerializer::SetDataType(int type)
{
    m_iDataType = type;
}

void QTE_TqmSerializer::WriteData(void* records, uint32_t bytes)
{
    if (!m_pOutput)
        return;
    // A null pointer counts as no records: the chunks are still begun and ended, so their entries
    // get an offset and a size of 0.
    if (!records)
        bytes = 0;
    switch (m_iDataType)
    {
    case EXCHANGE_FACES:
        WriteFaces(records, bytes);
        break;
    case EXCHANGE_BRUSHES:
        WriteBrushes(records, bytes);
        break;
    case EXCHANGE_ENTITIES:
        WriteEntities(records, bytes);
        break;
    case EXCHANGE_TERRAIN_BRUSHES:
        WriteTerrainBrushes(records, bytes);
        break;
    case EXCHANGE_TERRAIN_FACES:
        WriteTerrainFaces(records, bytes);
        break;
    case EXCHANGE_GROUPS:
        WriteGroups(records, bytes);
        break;
    case EXCHANGE_MAP_INFO:
        WriteMapInfo(records, bytes);
        break;
    // Unknown types write no chunk and leave the directory as it is.
    default:
        break;
    }
}

void QTE_TqmSerializer::WriteFaces(const void* records, uint32_t bytes)
{
    const ExchangeFace* faces = static_cast<const ExchangeFace*>(records);
    size_t count = RecordCount<ExchangeFace>(bytes);

    // All faces' points go out concatenated in face order; the face chunk's start indices below
    // count through that same order.
    BeginChunk(TQM_CHUNK_POINTS);
    for (size_t i = 0; i < count; ++i)
        for (int32_t p = 0; p < CountOrNone(faces[i].pointCount); ++p)
        {
            WriteVector(m_Buffer, faces[i].points[p]);
            FlushWhenFull();
        }
    EndChunk(TQM_CHUNK_POINTS);

    BeginChunk(TQM_CHUNK_FACES);
    ByteWriter& chunk = m_Buffer;
    // Faces with 3, 4 and 5 points get first indices 0, 3 and 7.
    int64_t running = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const ExchangeFace& face = faces[i];
        int32_t first = 0;
        // A start that no longer fits marks the save failed, so it is never committed. The record
        // is still written, with first left at 0, so the chunk's layout stays whole.
        m_bWriteFailed |= !NextStart(running, CountOrNone(face.pointCount), first);
        chunk.write(first);
        chunk.write(CountOrNone(face.pointCount));
        const ExchangeTextureBlock& texture = face.texture;
        WriteText(chunk, texture.texture, sizeof(texture.texture));
        chunk.write(texture.lightmapScale);
        for (float value : texture.uAxis)
            chunk.write(value);
        chunk.write(texture.uShift);
        for (float value : texture.vAxis)
            chunk.write(value);
        chunk.write(texture.vShift);
        chunk.write(texture.uScale);
        chunk.write(texture.vScale);
        chunk.write(texture.rotation);
        // The flush check runs only between whole records, so the buffer grows at most one record
        // past the block size.
        FlushWhenFull();
    }
    EndChunk(TQM_CHUNK_FACES);
}

void QTE_TqmSerializer::WriteBrushes(const void* records, uint32_t bytes)
{
    const ExchangeBrush* brushes = static_cast<const ExchangeBrush*>(records);
    size_t count = RecordCount<ExchangeBrush>(bytes);
    BeginChunk(TQM_CHUNK_BRUSHES);
    for (size_t i = 0; i < count; ++i)
    {
        // Brush records already hold indices, so they are copied field by field with no shared
        // chunk.
        m_Buffer.write(brushes[i].firstFace);
        m_Buffer.write(brushes[i].faceCount);
        m_Buffer.write(brushes[i].group);
        m_Buffer.write(brushes[i].entity);
        FlushWhenFull();
    }
    EndChunk(TQM_CHUNK_BRUSHES);
}

void QTE_TqmSerializer::WriteEntities(const void* records, uint32_t bytes)
{
    const ExchangeEntity* entities = static_cast<const ExchangeEntity*>(records);
    size_t count = RecordCount<ExchangeEntity>(bytes);

    // Pairs go out entity after entity; each entity's first pair index below counts through the
    // same order.
    BeginChunk(TQM_CHUNK_PAIRS);
    for (size_t i = 0; i < count; ++i)
        for (int32_t p = 0; p < CountOrNone(entities[i].pairCount); ++p)
        {
            WriteText(m_Buffer, entities[i].pairs[p].key, sizeof(entities[i].pairs[p].key));
            WriteText(m_Buffer, entities[i].pairs[p].value, sizeof(entities[i].pairs[p].value));
            FlushWhenFull();
        }
    EndChunk(TQM_CHUNK_PAIRS);

    BeginChunk(TQM_CHUNK_ENTITIES);
    int64_t running = 0;
    for (size_t i = 0; i < count; ++i)
    {
        int32_t first = 0;
        m_bWriteFailed |= !NextStart(running, CountOrNone(entities[i].pairCount), first);
        m_Buffer.write(first);
        m_Buffer.write(CountOrNone(entities[i].pairCount));
        m_Buffer.write(entities[i].group);
        FlushWhenFull();
    }
    EndChunk(TQM_CHUNK_ENTITIES);
}

void QTE_TqmSerializer::WriteTerrainBrushes(const void* records, uint32_t bytes)
{
    const ExchangeTerrainBrush* brushes = static_cast<const ExchangeTerrainBrush*>(records);
    size_t count = RecordCount<ExchangeTerrainBrush>(bytes);
    BeginChunk(TQM_CHUNK_TERRAIN_BRUSHES);
    for (size_t i = 0; i < count; ++i)
    {
        m_Buffer.write(brushes[i].firstFace);
        m_Buffer.write(brushes[i].faceCount);
        m_Buffer.write(brushes[i].group);
        FlushWhenFull();
    }
    EndChunk(TQM_CHUNK_TERRAIN_BRUSHES);
}

void QTE_TqmSerializer::WriteTerrainFaces(const void* records, uint32_t bytes)
{
    const ExchangeTerrainFace* faces = static_cast<const ExchangeTerrainFace*>(records);
    size_t count = RecordCount<ExchangeTerrainFace>(bytes);

    // The four arrays of every face, one chunk after the other: `countOf` tells how many elements a
    // face has, `writeOne` writes its k-th.
    auto writeArrays = [&](int chunk, auto countOf, auto writeOne)
    {
        BeginChunk(chunk);
        for (size_t i = 0; i < count; ++i)
            for (int32_t k = 0; k < CountOrNone(countOf(faces[i])); ++k)
            {
                writeOne(faces[i], k);
                FlushWhenFull();
            }
        EndChunk(chunk);
    };
    // Each of the four arrays has its own chunk and its own running counter in the face chunk, so
    // the order of these chunks does not affect the indices.
    writeArrays(
        TQM_CHUNK_TERRAIN_VERTICES, [](const ExchangeTerrainFace& face) { return face.vertexCount; },
        [this](const ExchangeTerrainFace& face, int32_t k) { WriteVector(m_Buffer, face.vertices[k]); });
    writeArrays(
        TQM_CHUNK_TERRAIN_NORMALS, [](const ExchangeTerrainFace& face) { return face.normalCount; },
        [this](const ExchangeTerrainFace& face, int32_t k) { WriteVector(m_Buffer, face.normals[k]); });
    writeArrays(
        TQM_CHUNK_TERRAIN_TEXCOORDS, [](const ExchangeTerrainFace& face) { return face.texCoordCount; },
        [this](const ExchangeTerrainFace& face, int32_t k)
        {
            m_Buffer.write(face.texCoords[k][0]);
            m_Buffer.write(face.texCoords[k][1]);
        });
    writeArrays(
        TQM_CHUNK_TERRAIN_INDICES, [](const ExchangeTerrainFace& face) { return face.indexCount; },
        [this](const ExchangeTerrainFace& face, int32_t k) { m_Buffer.write(face.indices[k]); });

    BeginChunk(TQM_CHUNK_TERRAIN_FACES);
    ByteWriter& chunk = m_Buffer;
    // The counters run independently: if the first face has 9 vertices and 24 indices, the second
    // gets firstVertex 9 and firstIndex 24.
    int64_t runningVertex = 0, runningTexCoord = 0, runningNormal = 0, runningIndex = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const ExchangeTerrainFace& face = faces[i];
        for (const Vector& corner : face.corners)
            WriteVector(chunk, corner);
        chunk.write(face.resolution);
        int32_t firstVertex = 0, firstTexCoord = 0, firstNormal = 0, firstIndex = 0;
        m_bWriteFailed |= !NextStart(runningVertex, CountOrNone(face.vertexCount), firstVertex);
        m_bWriteFailed |= !NextStart(runningTexCoord, CountOrNone(face.texCoordCount), firstTexCoord);
        m_bWriteFailed |= !NextStart(runningNormal, CountOrNone(face.normalCount), firstNormal);
        m_bWriteFailed |= !NextStart(runningIndex, CountOrNone(face.indexCount), firstIndex);
        chunk.write(firstVertex);
        chunk.write(firstTexCoord);
        chunk.write(firstNormal);
        chunk.write(firstIndex);
        chunk.write(CountOrNone(face.vertexCount));
        chunk.write(CountOrNone(face.texCoordCount));
        chunk.write(CountOrNone(face.normalCount));
        chunk.write(CountOrNone(face.indexCount));
        WriteText(chunk, face.texture, sizeof(face.texture));
        FlushWhenFull();
    }
    EndChunk(TQM_CHUNK_TERRAIN_FACES);
}

void QTE_TqmSerializer::WriteGroups(const void* records, uint32_t bytes)
{
    // Packed records: every field is copied out before it is used.
    const uint8_t* groups = static_cast<const uint8_t*>(records);
    size_t count = RecordCount<ExchangeGroup>(bytes);
    BeginChunk(TQM_CHUNK_GROUPS);
    ByteWriter& chunk = m_Buffer;
    for (size_t i = 0; i < count; ++i)
    {
        // The record is addressed as bytes, so no ExchangeGroup pointer is formed at an address
        // that may be misaligned.
        const uint8_t* record = groups + i * sizeof(ExchangeGroup);
        int32_t ownIndex, parent;
        uint8_t visible;
        float colour[3];
        memcpy(&ownIndex, record + offsetof(ExchangeGroup, ownIndex), sizeof(ownIndex));
        memcpy(&visible, record + offsetof(ExchangeGroup, visible), sizeof(visible));
        memcpy(colour, record + offsetof(ExchangeGroup, colour), sizeof(colour));
        memcpy(&parent, record + offsetof(ExchangeGroup, parent), sizeof(parent));
        // The name is read in place, as single bytes, and WriteText reads at most size - 1 of
        // them.
        WriteText(chunk, reinterpret_cast<const char*>(record + offsetof(ExchangeGroup, name)),
                  sizeof(ExchangeGroup::name));
        chunk.write(ownIndex);
        chunk.write(visible);
        for (float value : colour)
            chunk.write(value);
        chunk.write(parent);
        FlushWhenFull();
    }
    EndChunk(TQM_CHUNK_GROUPS);
}

void QTE_TqmSerializer::WriteMapInfo(void* records, uint32_t bytes)
{
    BeginChunk(TQM_CHUNK_MAP_INFO);
    ByteWriter& chunk = m_Buffer;
    // A buffer shorter than one record leaves the chunk begun but empty, with size 0.
    if (bytes >= sizeof(ExchangeMapInfo))
    {
        ExchangeMapInfo& info = *static_cast<ExchangeMapInfo*>(records);
        // The stored record says how many of its bytes follow.
        info.size = EXCHANGE_MAP_INFO_SIZE;
        chunk.write(info.size);
        chunk.write(info.reserved);
        WriteText(chunk, info.source, sizeof(info.source));
        chunk.write(info.editTime);
        chunk.writeBytes(info.reserved2, sizeof(info.reserved2));
        for (const ExchangeViewCamera& camera : info.cameras)
        {
            WriteVector(chunk, camera.position);
            WriteVector(chunk, camera.angles);
        }
        for (int32_t mode : info.viewModes)
            chunk.write(mode);
        for (int32_t type : info.renderTypes)
            chunk.write(type);
    }
    EndChunk(TQM_CHUNK_MAP_INFO);
}

void QTE_TqmSerializer::WriteColours()
{
    BeginChunk(TQM_CHUNK_COLOURS);
    // With no access registered, the colours chunk is still written, with size 0.
    if (QTE_WireframeColourAccess* access = QTE_GetWireframeColourAccess())
        for (const QTE_WireframeColour& colour : access->Collect(m_pDocument))
        {
            m_Buffer.write(colour.index);
            m_Buffer.write(colour.kind);
            WriteVector(m_Buffer, colour.colour);
            FlushWhenFull();
        }
    EndChunk(TQM_CHUNK_COLOURS);
}

int64_t QTE_TqmSerializer::Position() const
{
    // With 1000 bytes flushed and 200 buffered, the next byte goes to 1200.
    return m_iWritePosition + static_cast<int64_t>(m_Buffer.bytes().size());
}

void QTE_TqmSerializer::BeginChunk(int index)
{
    m_iChunkStart = Position();
    // An offset past the int32 range leaves the entry at 0; the end is then past the range too, so
    // EndChunk fails the save.
    if (m_iChunkStart <= INT32_MAX)
        m_Directory[index][0] = static_cast<int32_t>(m_iChunkStart);
}

void QTE_TqmSerializer::EndChunk(int index)
{
    int64_t end = Position();
    if (end > INT32_MAX)
    {
        WriteFailed(EFBIG);
        return;
    }
    // The size counts everything since BeginChunk, including the parts already flushed.
    m_Directory[index][1] = static_cast<int32_t>(end - m_iChunkStart);
}

void QTE_TqmSerializer::FlushWhenFull()
{
    if (m_Buffer.bytes().size() >= WRITE_BUFFER_SIZE)
        Flush();
}

void QTE_TqmSerializer::Flush()
{
    size_t size = m_Buffer.bytes().size();
    // After a failure, buffers are dropped unwritten but the position still advances, so later
    // offsets stay consistent; such a save is never committed.
    if (!m_bWriteFailed && size && fwrite(m_Buffer.bytes().data(), 1, size, m_pOutput->file()) != size)
        WriteFailed(errno);
    m_iWritePosition += static_cast<int64_t>(size);
    m_Buffer.clear();
}

void QTE_TqmSerializer::WriteHeader()
{
    ByteWriter header;
    // The layout is the magic, the version, zeroed reserved bytes and the mark, then for each
    // chunk in directory order its offset and size as int32.
    header.writeBytes(TQM_MAGIC, sizeof(TQM_MAGIC));
    header.write(TQM_VERSION);
    header.writeZeros(TQM_RESERVED_SIZE);
    header.write(TQM_HEADER_MARK);
    for (const int32_t(&entry)[2] : m_Directory)
    {
        header.write(entry[0]);
        header.write(entry[1]);
    }
    FILE* file = m_pOutput->file();
    // Seeking to 0 lets the final call overwrite the header written at start and leaves the file
    // position just past the header.
    if (fseek(file, 0, SEEK_SET) != 0 ||
        fwrite(header.bytes().data(), 1, header.bytes().size(), file) != header.bytes().size())
        WriteFailed(errno);
}

void QTE_TqmSerializer::WriteFailed(int error)
{
    // Only the first error is kept, so a later errno, possibly 0, never replaces it.
    if (!m_iWriteError)
        m_iWriteError = error;
    m_bWriteFailed = true;
}

bool QTE_TqmSerializer::EndSerializing()
{
    if (!m_pOutput)
        return false;
    // Order matters here. Colours are the last chunk, and Flush must come before WriteHeader
    // because the header write leaves the file position just past the header, where any later
    // bytes would overwrite the first chunk.
    WriteColours();
    Flush();
    WriteHeader();
    bool written = !m_bWriteFailed && m_pOutput->Commit();
    // A recorded write error takes precedence; otherwise a failed Commit reports errno, taken
    // before the writer is released.
    const int error = m_bWriteFailed ? m_iWriteError : errno;
    m_pOutput.reset();
    if (!written)
    {
        QTE_Printf("QTE_TqmSerializer::EndSerializing(): ошибка записи файла %s, старый файл не изменён!",
                   m_OutputPath.c_str());
        // The caller names the system's reason.
        errno = error;
    }
    return written;
}

bool QTE_TqmSerializer::StartDeSerializing(const char* path)
{
    // Any earlier image is dropped first, so after a failed load ReadData and EndDeSerializing do
    // nothing.
    m_pImage.reset();
    int32_t size = 0;
    // The buffer is released with free on every return from here.
    std::unique_ptr<char, decltype(&free)> bytes(QTE_ReadDiskFile(path, &size), &free);
    if (!bytes || size <= 0)
        return false;
    // The magic is checked here, with its own message; the decoder's problem text covers
    // everything after it.
    if (size < static_cast<int32_t>(sizeof(TQM_MAGIC)) ||
        memcmp(bytes.get(), TQM_MAGIC, sizeof(TQM_MAGIC)) != 0)
    {
        QTE_Printf("QTE_TqmSerializer::StartDeSerializing(): сигнатура файла неверна!");
        return false;
    }
    // The image lives on the heap because its records point into its own arrays, and unique_ptr
    // keeps its address fixed.
    auto image = std::make_unique<QTE_TqmImage>();
    std::string problem;
    if (!QTE_DecodeTqmImage(reinterpret_cast<const uint8_t*>(bytes.get()), static_cast<size_t>(size), *image,
                            problem))
    {
        QTE_Printf("QTE_TqmSerializer::StartDeSerializing(): файл %s повреждён (%s), загрузка отменена!",
                   path, problem.c_str());
        return false;
    }
    // The image is stored only after the whole file has decoded.
    m_pImage = std::move(image);
    return true;
}

void QTE_TqmSerializer::ReadData(QTE_SerializerHelperInterface* sink)
{
    if (!m_pImage)
        return;
    QTE_TqmImage& image = *m_pImage;
    // Each stream is handed over at most once, then let go: the host copies what it keeps.
    auto hand = [sink](auto& records)
    {
        using Record = typename std::remove_reference_t<decltype(records)>::value_type;
        // An empty stream makes no call to the sink.
        if (!records.empty())
            sink->OnData(records.data(), static_cast<uint32_t>(records.size() * sizeof(Record)));
        // The stream is released even when empty, so asking for the same type again hands out
        // nothing.
        ReleaseStream(records);
    };
    switch (m_iDataType)
    {
    case EXCHANGE_FACES:
        hand(image.faces);
        // The points are released with the faces whose pointers point into them; the same holds
        // for pairs and the terrain arrays below.
        ReleaseStream(image.points);
        break;
    case EXCHANGE_ENTITIES:
        hand(image.entities);
        ReleaseStream(image.pairs);
        break;
    case EXCHANGE_BRUSHES:
        hand(image.brushes);
        break;
    case EXCHANGE_GROUPS:
        hand(image.groups);
        break;
    case EXCHANGE_TERRAIN_BRUSHES:
        hand(image.terrainBrushes);
        break;
    case EXCHANGE_TERRAIN_FACES:
        hand(image.terrainFaces);
        ReleaseStream(image.terrainVertices);
        ReleaseStream(image.terrainNormals);
        ReleaseStream(image.terrainTexCoords);
        ReleaseStream(image.terrainIndices);
        break;
    case EXCHANGE_MAP_INFO:
        // Map info is handed out only when the file carried one; it is not released, so it can be
        // handed out again.
        if (image.hasMapInfo)
            sink->OnData(&image.mapInfo, sizeof(image.mapInfo));
        break;
    default:
        break;
    }
}

void QTE_TqmSerializer::EndDeSerializing()
{
    // Colours are applied only from an image that loaded. Their indices are positions in the
    // document's brush and terrain-brush lists.
    if (m_pImage)
        if (QTE_WireframeColourAccess* access = QTE_GetWireframeColourAccess())
            access->Apply(m_pDocument, m_pImage->colours);
    m_pImage.reset();
}

const char* QTE_TqmSerializer::GetFileMask()
{
    return "*.tqm";
}

const char* QTE_TqmSerializer::GetFormatName()
{
    return "Tovrin Map File";
}

void QTE_TqmSerializer::SetDocument(QTE_Document* document)
{
    m_pDocument = document;
}
