#pragma once

#include "core/common/PreciseVector.h"
#include "plugins/plugin_api/ExchangeRecords.h"

#include <cstdint>
#include <span>
#include <string>

class MapTextOutput;

// The writing half shared by the .map dialects: the records the host hands over, the entity blocks
// after the worldspawn, and the face lines' shared pieces.

// The record blocks received between SI_OpenWrite and SI_CloseWrite, kept as the host handed them
// over: the host keeps its blocks, and what they point to (polygons, pairs), until SI_CloseWrite
// returns, so the records are read where they lie instead of being copied.
struct MapExportBlocks
{
    std::span<const ExchangeFace> faces;
    std::span<const ExchangeBrush> brushes;
    std::span<const ExchangeEntity> entities;
    // Kept only to say that the file leaves them out.
    std::span<const ExchangeTerrainBrush> terrainBrushes;

    // Keeps the block of the type (faces, entities, brushes, terrain brushes); other types are ignored.
    void Put(int32_t type, const void* records, uint32_t bytes);
    void Clear();
};

// The name the editor shows for a missing texture.
constexpr char MAP_MISSING_TEXTURE_NAME[] = "EMO";

// One line for the export when faces have no texture name: they are written with the missing
// texture's name, since a face line without its name token cannot be read back.
void MapReportUntexturedFaces(const MapExportBlocks& records);

// One face line of a dialect, appended to the text.
using MapFaceWriter = void (*)(std::string& out, const ExchangeFace& face);

// The first entity with a "classname" pair whose value is "worldspawn" (both without regard to case);
// -1 when there is none.
int32_t MapFindWorldspawn(const MapExportBlocks& records);

// The three points of a face line.
struct MapFacePoints
{
    PreciseVector points[3];
    // The record's full-precision plane points, written as they are (QTE_AppendExactC); otherwise the
    // first three points of its polygon, written as "%f" writes them.
    bool exact = false;
};

// The record's full-precision plane points, or the first three points of its polygon when it carries
// none. False (with a line naming the writer) when it has neither: such a face is left out.
bool MapFaceLinePoints(const ExchangeFace& face, const char* writer, MapFacePoints* points);

// "( x y z ) ( x y z ) ( x y z ) " of a face line's three points.
void MapAppendFacePoints(std::string& out, const MapFacePoints& points);

// A text field of a record, at most its first 255 bytes.
void MapAppendField(std::string& out, const char (&field)[256]);

// A face's texture name as a text field, or the missing texture's name when it has none.
void MapAppendTextureName(std::string& out, const char (&name)[256]);

// "\"key\" \"value\"\n", only when the value is not empty.
void MapAppendPair(std::string& out, const ExchangeKeyValue& pair);
// The same as a line of the output.
void MapWritePair(MapTextOutput& out, const ExchangeKeyValue& pair);

// The brush's faces, or an empty range (with a line) when its face range lies outside the faces given.
bool MapBrushFaces(const MapExportBlocks& records, const ExchangeBrush& brush, const ExchangeFace** first,
                   int32_t* count);

// A world brush: "// Brush %d" with the counter raised (world brushes count from 1), "{", its face
// lines and "}". False, writing nothing, when its faces lie outside the faces given.
bool MapWriteWorldBrush(MapTextOutput& out, const MapExportBlocks& records, const ExchangeBrush& brush,
                        int* counter, MapFaceWriter writeFace);

// Every entity except the worldspawn, in order: "{", its "classname" pairs, its other pairs, its
// brushes as "{", face lines, "}", then "}". An entity without a class is left out with its brushes
// (MapNoteLeftOut names it).
void MapWriteEntities(MapTextOutput& out, const MapExportBlocks& records, int32_t worldspawn,
                      MapFaceWriter writeFace);
