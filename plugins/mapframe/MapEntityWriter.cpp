/*
 * Turns the record blocks the host hands to a .map export into text. Put keeps each block as a
 * span over the host's own memory and Clear drops the spans. A dialect's writer then finds the
 * worldspawn, writes world brushes through MapWriteWorldBrush with a running counter, and writes
 * every other entity with its brushes through MapWriteEntities. Every brush's face range is
 * checked by MapBrushFaces before a face is read. Each face line comes from the dialect's
 * MapFaceWriter and goes into the MapTextOutput buffer, with EndLine after each face line and each
 * pair.
 */
#include "plugins/mapframe/MapEntityWriter.h"

#include "core/common/CLocaleNumbers.h"
#include "plugins/mapframe/MapExportOmissions.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapTextOutput.h"

#include <charconv>
#include <cstring>
#include <strings.h>

namespace
{
// The count is bytes / sizeof(T) rounded down, so a tail shorter than one record is never read.
template <typename T> std::span<const T> BlockOf(const void* records, uint32_t bytes)
{
    return {static_cast<const T*>(records), bytes / sizeof(T)};
}

bool IsClassname(const ExchangeKeyValue& pair)
{
    // Compares at most the key field's size and ignores case, so "ClassName" matches but
    // "classnames" does not.
    return strncasecmp(pair.key, "classname", sizeof(pair.key)) == 0;
}

// "{", the face lines, "}".
void WriteBrushBody(MapTextOutput& out, const ExchangeFace* faces, int32_t faceCount, MapFaceWriter writeFace)
{
    out.Text() += "{\n";
    for (int32_t f = 0; f < faceCount; ++f)
    {
        // The dialect appends straight into the output's text; EndLine follows every face line.
        writeFace(out.Text(), faces[f]);
        out.EndLine();
    }
    out.Text() += "}\n";
}
} // namespace

void MapExportBlocks::Put(int32_t type, const void* records, uint32_t bytes)
{
    // A null block leaves the span of that type as an earlier Put set it.
    if (!records)
        return;
    // A second block of the same type replaces the first; blocks are not joined.
    switch (type)
    {
    case EXCHANGE_FACES:
        faces = BlockOf<ExchangeFace>(records, bytes);
        break;
    case EXCHANGE_ENTITIES:
        entities = BlockOf<ExchangeEntity>(records, bytes);
        break;
    case EXCHANGE_BRUSHES:
        brushes = BlockOf<ExchangeBrush>(records, bytes);
        break;
    case EXCHANGE_TERRAIN_BRUSHES:
        terrainBrushes = BlockOf<ExchangeTerrainBrush>(records, bytes);
        break;
    default:
        break;
    }
}

// Only the spans are emptied; the host's records are not touched.
void MapExportBlocks::Clear()
{
    faces = {};
    brushes = {};
    entities = {};
    terrainBrushes = {};
}

void MapReportUntexturedFaces(const MapExportBlocks& records)
{
    int count = 0;
    for (const ExchangeFace& face : records.faces)
        count += face.texture.texture[0] == '\0';
    if (count > 0)
        PluginPrintf("Граней без имени текстуры: %d, записаны с текстурой %s\n", count,
                     MAP_MISSING_TEXTURE_NAME);
}

int32_t MapFindWorldspawn(const MapExportBlocks& records)
{
    for (size_t i = 0; i < records.entities.size(); ++i)
    {
        const ExchangeEntity& entity = records.entities[i];
        // A null pairs pointer ends the loop at once, so such an entity is never the worldspawn.
        for (int32_t p = 0; p < entity.pairCount && entity.pairs; ++p)
        {
            const ExchangeKeyValue& pair = entity.pairs[p];
            // The first matching entity in block order wins, even if a later one also says
            // worldspawn.
            if (IsClassname(pair) && strncasecmp(pair.value, "worldspawn", sizeof(pair.value)) == 0)
                return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool MapFaceLinePoints(const ExchangeFace& face, const char* writer, MapFacePoints* points)
{
    // Any non-zero coordinate in any of the three plane points makes the face exact; only all nine
    // at zero fall back to the polygon.
    points->exact = false;
    for (const auto& point : face.exactPlanePoints)
        points->exact |= point[0] != 0 || point[1] != 0 || point[2] != 0;
    if (points->exact)
    {
        for (int i = 0; i < 3; ++i)
            points->points[i] = PreciseVector(face.exactPlanePoints[i][0], face.exactPlanePoints[i][1],
                                              face.exactPlanePoints[i][2]);
        return true;
    }
    // The polygon needs at least three points; only its first three are used.
    if (face.pointCount >= 3 && face.points)
    {
        for (int i = 0; i < 3; ++i)
            points->points[i] = PreciseVector(face.points[i]);
        return true;
    }
    PluginPrintf("%s(): грань с %d точками пропущена\n", writer, face.pointCount);
    return false;
}

void MapAppendFacePoints(std::string& out, const MapFacePoints& points)
{
    for (const PreciseVector& point : points.points)
    {
        out += "( ";
        for (int axis = 0; axis < 3; ++axis)
        {
            // A space goes between coordinates but not before the first, giving "( x y z ) " per
            // point.
            out += axis ? " " : "";
            if (points.exact)
                QTE_AppendExactC(out, point[axis]);
            else
                QTE_AppendFixedC(out, point[axis]);
        }
        out += " ) ";
    }
}

void MapAppendField(std::string& out, const char (&field)[256])
{
    // strnlen stops at 255, so an unterminated field still gives at most 255 bytes.
    out.append(field, strnlen(field, sizeof(field) - 1));
}

void MapAppendTextureName(std::string& out, const char (&name)[256])
{
    if (name[0] == '\0')
        out += MAP_MISSING_TEXTURE_NAME;
    else
        MapAppendField(out, name);
}

void MapAppendPair(std::string& out, const ExchangeKeyValue& pair)
{
    // An empty value drops the key as well, so no pair is written with an empty value.
    if (pair.value[0] == '\0')
        return;
    out += '"';
    MapAppendField(out, pair.key);
    out += "\" \"";
    MapAppendField(out, pair.value);
    out += "\"\n";
}

void MapWritePair(MapTextOutput& out, const ExchangeKeyValue& pair)
{
    MapAppendPair(out.Text(), pair);
    out.EndLine();
}

bool MapBrushFaces(const MapExportBlocks& records, const ExchangeBrush& brush, const ExchangeFace** first,
                   int32_t* count)
{
    // The sum is taken in 64 bits so a large firstFace plus faceCount cannot wrap; with 12 faces,
    // firstFace 10 and faceCount 5 give end 15, which is rejected.
    int64_t end = static_cast<int64_t>(brush.firstFace) + brush.faceCount;
    if (brush.firstFace < 0 || brush.faceCount < 0 || end > static_cast<int64_t>(records.faces.size()))
    {
        PluginPrintf("Браш с гранями %d..%d вне списка граней пропущен\n", brush.firstFace,
                     brush.firstFace + brush.faceCount);
        *first = nullptr;
        *count = 0;
        return false;
    }
    *first = records.faces.data() + brush.firstFace;
    *count = brush.faceCount;
    return true;
}

bool MapWriteWorldBrush(MapTextOutput& out, const MapExportBlocks& records, const ExchangeBrush& brush,
                        int* counter, MapFaceWriter writeFace)
{
    const ExchangeFace* faces = nullptr;
    int32_t faceCount = 0;
    if (!MapBrushFaces(records, brush, &faces, &faceCount))
        return false;
    // Sixteen bytes hold any int. to_chars writes no terminator, so the text is appended up to the
    // returned ptr.
    char number[16];
    std::string& text = out.Text();
    text += "// Brush ";
    // The counter is raised before it is written, so the first world brush is numbered 1.
    text.append(number, std::to_chars(number, number + sizeof(number), ++*counter).ptr);
    text += '\n';
    WriteBrushBody(out, faces, faceCount, writeFace);
    return true;
}

void MapWriteEntities(MapTextOutput& out, const MapExportBlocks& records, int32_t worldspawn,
                      MapFaceWriter writeFace)
{
    for (size_t i = 0; i < records.entities.size(); ++i)
    {
        const ExchangeEntity& entity = records.entities[i];
        // Classless entities are skipped here; MapNoteLeftOut reports them.
        if (static_cast<int32_t>(i) == worldspawn || !MapHasClassname(entity))
            continue;
        // A null pairs pointer is read as no pairs, whatever pairCount says.
        int32_t pairCount = entity.pairs ? entity.pairCount : 0;
        out.Text() += "{\n";
        // Two passes put the classname pairs first, then the rest in their own order.
        for (int32_t p = 0; p < pairCount; ++p)
            if (IsClassname(entity.pairs[p]))
                MapWritePair(out, entity.pairs[p]);
        for (int32_t p = 0; p < pairCount; ++p)
            if (!IsClassname(entity.pairs[p]))
                MapWritePair(out, entity.pairs[p]);
        // Every brush is scanned for every entity; a brush with a bad face range is skipped after
        // MapBrushFaces prints its line.
        for (const ExchangeBrush& brush : records.brushes)
        {
            if (brush.entity != static_cast<int32_t>(i))
                continue;
            const ExchangeFace* faces = nullptr;
            int32_t faceCount = 0;
            if (!MapBrushFaces(records, brush, &faces, &faceCount))
                continue;
            WriteBrushBody(out, faces, faceCount, writeFace);
        }
        out.Text() += "}\n";
    }
}
