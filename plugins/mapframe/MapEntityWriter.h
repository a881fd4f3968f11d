#pragma once

#include "plugins/plugin_api/ExchangeRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTE_SafeFileWriter;

// The writing half shared by the .map dialects: the copies of what the host hands over, the entity
// blocks after the worldspawn, and the output file.

// The records received between SI_OpenWrite and SI_CloseWrite, copied as they arrive. What they point
// to (polygons, pairs) is the host's and stays valid until SI_CloseWrite returns.
struct MapExportCopies
{
    std::vector<ExchangeFace> faces;
    std::vector<ExchangeBrush> brushes;
    std::vector<ExchangeEntity> entities;

    // Copies the records of the type (faces, entities, brushes); other types are ignored.
    void Put(int32_t type, const void* records, uint32_t bytes);
    void Clear();
};

// The name the editor shows for a missing texture.
constexpr char MAP_MISSING_TEXTURE_NAME[] = "EMO";

// Gives every face without a texture name the missing texture's name, with one line for the export:
// a face line without its name token cannot be read back.
void MapNameUntexturedFaces(MapExportCopies& copies);

// One face line of a dialect, appended to the text.
using MapFaceWriter = void (*)(std::string& out, const ExchangeFace& face);

// The first entity with a "classname" pair whose value is "worldspawn" (both without regard to case);
// -1 when there is none.
int32_t MapFindWorldspawn(const MapExportCopies& copies);

// The first three points of the face's polygon for a face line, or null (with a line naming the
// writer) when it has fewer: such a face is left out.
const Vector* MapFaceLinePoints(const ExchangeFace& face, const char* writer);

// "( x y z ) ( x y z ) ( x y z ) " of a face line's three points.
void MapAppendFacePoints(std::string& out, const Vector* points);

// A text field of a record, at most its first 255 bytes.
void MapAppendField(std::string& out, const char (&field)[256]);

// "\"key\" \"value\"\n", only when the value is not empty.
void MapAppendPair(std::string& out, const ExchangeKeyValue& pair);

// The brush's faces, or an empty range (with a line) when its face range lies outside the faces given.
bool MapBrushFaces(const MapExportCopies& copies, const ExchangeBrush& brush, const ExchangeFace** first,
                   int32_t* count);

// A world brush: "// Brush %d" with the counter raised (world brushes count from 1), "{", its face
// lines and "}". False, writing nothing, when its faces lie outside the faces given.
bool MapWriteWorldBrush(std::string& out, const MapExportCopies& copies, const ExchangeBrush& brush,
                        int* counter, MapFaceWriter writeFace);

// Every entity except the worldspawn, in order: "{", its "classname" pairs, its other pairs, its
// brushes as "{", face lines, "}", then "}".
void MapWriteEntities(std::string& out, const MapExportCopies& copies, int32_t worldspawn,
                      MapFaceWriter writeFace);

// The output of an export: "<path>.tmp", which replaces the map only when every byte was written and
// closed, so a failed export keeps the old map.
class MapOutputFile
{
public:
    MapOutputFile();
    ~MapOutputFile();
    MapOutputFile(const MapOutputFile&) = delete;
    MapOutputFile& operator=(const MapOutputFile&) = delete;

    // Drops an export left open and starts a new one; false when the file cannot be created.
    bool Open(const char* path);
    // Writes the text and puts the file in place; false (with a line) when anything failed.
    bool Commit(const std::string& text);

private:
    std::unique_ptr<QTE_SafeFileWriter> m_writer;
    std::string m_path;
};
