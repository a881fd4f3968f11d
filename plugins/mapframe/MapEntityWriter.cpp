#include "plugins/mapframe/MapEntityWriter.h"

#include "core/SafeFileWriter.h"
#include "core/common/CLocaleNumbers.h"
#include "plugins/mapframe/MapPluginApi.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
template <typename T> void Append(std::vector<T>& copy, const void* records, uint32_t bytes)
{
    size_t count = bytes / sizeof(T);
    const T* first = static_cast<const T*>(records);
    copy.insert(copy.end(), first, first + count);
}

bool IsClassname(const ExchangeKeyValue& pair)
{
    return strncasecmp(pair.key, "classname", sizeof(pair.key)) == 0;
}

// "{", the face lines, "}".
void WriteBrushBody(std::string& out, const ExchangeFace* faces, int32_t faceCount, MapFaceWriter writeFace)
{
    out += "{\n";
    for (int32_t f = 0; f < faceCount; ++f)
        writeFace(out, faces[f]);
    out += "}\n";
}
} // namespace

void MapExportCopies::Put(int32_t type, const void* records, uint32_t bytes)
{
    if (!records)
        return;
    switch (type)
    {
    case EXCHANGE_FACES:
        Append(faces, records, bytes);
        break;
    case EXCHANGE_ENTITIES:
        Append(entities, records, bytes);
        break;
    case EXCHANGE_BRUSHES:
        Append(brushes, records, bytes);
        break;
    default:
        break;
    }
}

void MapExportCopies::Clear()
{
    faces = {};
    brushes = {};
    entities = {};
}

void MapNameUntexturedFaces(MapExportCopies& copies)
{
    int count = 0;
    for (ExchangeFace& face : copies.faces)
    {
        if (face.texture.texture[0] != '\0')
            continue;
        memcpy(face.texture.texture, MAP_MISSING_TEXTURE_NAME, sizeof(MAP_MISSING_TEXTURE_NAME));
        ++count;
    }
    if (count > 0)
        PluginPrintf("Граней без имени текстуры: %d, записаны с текстурой %s\n", count,
                     MAP_MISSING_TEXTURE_NAME);
}

int32_t MapFindWorldspawn(const MapExportCopies& copies)
{
    for (size_t i = 0; i < copies.entities.size(); ++i)
    {
        const ExchangeEntity& entity = copies.entities[i];
        for (int32_t p = 0; p < entity.pairCount && entity.pairs; ++p)
        {
            const ExchangeKeyValue& pair = entity.pairs[p];
            if (IsClassname(pair) && strncasecmp(pair.value, "worldspawn", sizeof(pair.value)) == 0)
                return static_cast<int32_t>(i);
        }
    }
    return -1;
}

const Vector* MapFaceLinePoints(const ExchangeFace& face, const char* writer)
{
    if (face.pointCount >= 3 && face.points)
        return face.points;
    PluginPrintf("%s(): грань с %d точками пропущена\n", writer, face.pointCount);
    return nullptr;
}

void MapAppendFacePoints(std::string& out, const Vector* points)
{
    for (int i = 0; i < 3; ++i)
    {
        out += "( ";
        QTE_AppendFixedListC(out, {points[i].x, points[i].y, points[i].z});
        out += " ) ";
    }
}

void MapAppendField(std::string& out, const char (&field)[256])
{
    out.append(field, strnlen(field, sizeof(field) - 1));
}

void MapAppendPair(std::string& out, const ExchangeKeyValue& pair)
{
    if (pair.value[0] == '\0')
        return;
    out += '"';
    MapAppendField(out, pair.key);
    out += "\" \"";
    MapAppendField(out, pair.value);
    out += "\"\n";
}

bool MapBrushFaces(const MapExportCopies& copies, const ExchangeBrush& brush, const ExchangeFace** first,
                   int32_t* count)
{
    int64_t end = static_cast<int64_t>(brush.firstFace) + brush.faceCount;
    if (brush.firstFace < 0 || brush.faceCount < 0 || end > static_cast<int64_t>(copies.faces.size()))
    {
        PluginPrintf("Браш с гранями %d..%d вне списка граней пропущен\n", brush.firstFace,
                     brush.firstFace + brush.faceCount);
        *first = nullptr;
        *count = 0;
        return false;
    }
    *first = copies.faces.data() + brush.firstFace;
    *count = brush.faceCount;
    return true;
}

bool MapWriteWorldBrush(std::string& out, const MapExportCopies& copies, const ExchangeBrush& brush,
                        int* counter, MapFaceWriter writeFace)
{
    const ExchangeFace* faces = nullptr;
    int32_t faceCount = 0;
    if (!MapBrushFaces(copies, brush, &faces, &faceCount))
        return false;
    char number[16];
    out += "// Brush ";
    out.append(number, std::to_chars(number, number + sizeof(number), ++*counter).ptr);
    out += '\n';
    WriteBrushBody(out, faces, faceCount, writeFace);
    return true;
}

void MapWriteEntities(std::string& out, const MapExportCopies& copies, int32_t worldspawn,
                      MapFaceWriter writeFace)
{
    for (size_t i = 0; i < copies.entities.size(); ++i)
    {
        if (static_cast<int32_t>(i) == worldspawn)
            continue;
        const ExchangeEntity& entity = copies.entities[i];
        int32_t pairCount = entity.pairs ? entity.pairCount : 0;
        out += "{\n";
        for (int32_t p = 0; p < pairCount; ++p)
            if (IsClassname(entity.pairs[p]))
                MapAppendPair(out, entity.pairs[p]);
        for (int32_t p = 0; p < pairCount; ++p)
            if (!IsClassname(entity.pairs[p]))
                MapAppendPair(out, entity.pairs[p]);
        for (const ExchangeBrush& brush : copies.brushes)
        {
            if (brush.entity != static_cast<int32_t>(i))
                continue;
            const ExchangeFace* faces = nullptr;
            int32_t faceCount = 0;
            if (!MapBrushFaces(copies, brush, &faces, &faceCount))
                continue;
            WriteBrushBody(out, faces, faceCount, writeFace);
        }
        out += "}\n";
    }
}

MapOutputFile::MapOutputFile() = default;
MapOutputFile::~MapOutputFile() = default;

bool MapOutputFile::Open(const char* path)
{
    m_writer.reset();
    m_path = path;
    m_writer = std::make_unique<QTE_SafeFileWriter>(m_path);
    if (m_writer->file())
        return true;
    m_writer.reset();
    return false;
}

bool MapOutputFile::Commit(const std::string& text)
{
    if (!m_writer)
        return false;
    bool written = fwrite(text.data(), 1, text.size(), m_writer->file()) == text.size();
    // A short write never reaches Commit: the writer's end then removes the temporary file.
    written = written && m_writer->Commit();
    m_writer.reset();
    if (!written)
        PluginPrintf("Не удалось записать файл %s, прежний файл сохранён\n", m_path.c_str());
    return written;
}
