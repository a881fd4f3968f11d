#include "plugins/Tessik/ObjImport.h"

#include "core/common/BoundedCopy.h"
#include "core/common/CLocaleNumbers.h"
#include "engine/Tokenizer.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/mapframe/MapTextReader.h"
#include "plugins/mapframe/ScriptBuffer.h"
#include "plugins/plugin_api/PluginApi.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace
{
constexpr char IMPORT_TEXTURE[] = "aaatrigger";

// A polygon of the file: its vertex positions (0-based) in the index list.
struct ObjPolygon
{
    uint32_t firstIndex;
    uint32_t indexCount;
};

// The integer a face token starts with ("12/3/4" gives 12); 0 for a token that starts with none.
long LeadingInteger(const char* token)
{
    errno = 0;
    long value = strtol(token, nullptr, 10);
    if (errno == ERANGE)
        return LONG_MAX; // never a vertex: the polygon is left out
    return value;
}

// The vertex an index names among the count read so far: 1..count, or -1..-count counted from the last.
// -1 when it names none.
int64_t ResolveIndex(long index, size_t count)
{
    int64_t n = static_cast<int64_t>(count);
    if (index > 0 && index <= n)
        return index - 1;
    if (index < 0 && -static_cast<int64_t>(index) <= n)
        return n + index;
    return -1;
}

// One coordinate of a vertex: a token that is a number as a whole. False, with the line, for a vertex
// cut short by the end of the file or a coordinate that is no number.
bool ReadCoordinate(Tokenizer& tokenizer, float* value)
{
    const int line = tokenizer.CurrentLine();
    const char* token = tokenizer.Next(true);
    if (!token)
    {
        PluginPrintf("ObjImport(): строка %d: файл кончился посреди вершины\n", line);
        return false;
    }
    const char* end = token + tokenizer.TokenLength();
    if (QTE_ReadNumberC(token, end, value) != end)
    {
        PluginPrintf("ObjImport(): строка %d: координата вершины не число: %s\n", tokenizer.CurrentLine(),
                     token);
        return false;
    }
    return true;
}

// The tokens after "f" up to the first that reads as 0, which is left as the current token. False, with
// the line, when an index names no vertex read so far.
bool ReadPolygon(Tokenizer& tokenizer, size_t vertexCount, std::vector<uint32_t>& indices)
{
    for (const char* token = tokenizer.Next(true); token; token = tokenizer.Next(true))
    {
        long index = LeadingInteger(token);
        if (index == 0)
            break;
        int64_t vertex = ResolveIndex(index, vertexCount);
        if (vertex < 0)
        {
            PluginPrintf("ObjImport(): строка %d: многоугольник ссылается на несуществующую вершину %s\n",
                         tokenizer.CurrentLine(), token);
            return false;
        }
        indices.push_back(static_cast<uint32_t>(vertex));
    }
    return true;
}

// Cuts every polygon into the fan 0, k + 1, k + 2 and appends one face and one brush per triangle.
void BuildTriangles(PluginApi* api, const std::vector<Vector>& vertices, const std::vector<uint32_t>& indices,
                    const std::vector<ObjPolygon>& polygons, ObjImportState& state)
{
    size_t triangles = 0;
    for (const ObjPolygon& polygon : polygons)
        if (polygon.indexCount >= 3)
            triangles += polygon.indexCount - 2;
    state.points = std::make_unique<Vector[]>(triangles * 3);
    state.texCoords = std::make_unique<float[][2]>(triangles * 3);

    api->pApi_ProgressBegin("Строю треугольники", static_cast<int32_t>(polygons.size()));
    size_t corner = 0;
    for (const ObjPolygon& polygon : polygons)
    {
        api->pApi_ProgressStep(-1);
        const uint32_t* ring = indices.data() + polygon.firstIndex;
        for (uint32_t k = 0; k + 2 < polygon.indexCount; ++k)
        {
            ExchangeFace face{};
            face.pointCount = 3;
            face.points = &state.points[corner];
            face.texCoords = &state.texCoords[corner];
            face.points[0] = vertices[ring[0]];
            face.points[1] = vertices[ring[k + 1]];
            face.points[2] = vertices[ring[k + 2]];
            corner += 3;
            QTE_BoundedCopy(face.texture.texture, sizeof(face.texture.texture), IMPORT_TEXTURE);
            ExchangeBrush brush{static_cast<int32_t>(state.arrays.faces.count), -1, -1, -1};
            state.arrays.faces.push_back(face);
            state.arrays.brushes.push_back(brush);
        }
    }
    api->pApi_ProgressEnd();
}
} // namespace

void ObjImportState::FreePolygons()
{
    for (ExchangeFace& face : arrays.faces)
    {
        face.points = nullptr;
        face.texCoords = nullptr;
    }
    points.reset();
    texCoords.reset();
}

bool ObjImport(const char* path, ObjImportState& state)
{
    Tokenizer tokenizer(path, &MAP_SCRIPT_CALLBACKS);
    const char* token = tokenizer.Next(true);
    if (!token)
        return false;
    state.FreePolygons();
    state.arrays.Reset();

    PluginApi* api = MapPlugin_Api();
    int offset = 0;
    int size = 0;
    tokenizer.SourcePosition(&offset, &size);
    std::vector<Vector> vertices;
    std::vector<uint32_t> indices;
    std::vector<ObjPolygon> polygons;
    bool read = true;
    api->pApi_ProgressBegin("Разбираю файл", size);
    while (token && read)
    {
        MapProgressToOffset(tokenizer);
        if (strcasecmp(token, "v") == 0)
        {
            Vector vertex;
            read = ReadCoordinate(tokenizer, &vertex.x) && ReadCoordinate(tokenizer, &vertex.y) &&
                   ReadCoordinate(tokenizer, &vertex.z);
            vertices.push_back(vertex);
            token = tokenizer.Next(true);
        }
        else if (strcasecmp(token, "f") == 0)
        {
            size_t first = indices.size();
            read = ReadPolygon(tokenizer, vertices.size(), indices);
            polygons.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(indices.size() - first)});
            token = tokenizer.Token(); // the token that ended the polygon is the next keyword
        }
        else
        {
            token = tokenizer.Next(true);
        }
    }
    api->pApi_ProgressEnd();
    // A model read in part is no model: nothing of it is handed out.
    if (!read)
        return false;

    BuildTriangles(api, vertices, indices, polygons, state);
    return true;
}
