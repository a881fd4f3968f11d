/*
 * Collects copies of exchanged records and writes them out as OBJ text. Put keeps face and brush
 * records in a MapExportBlocks and terrain records in two vectors until Clear. ObjExport turns the
 * map records into an indexed mesh with GenerateObjMesh and adds each terrain brush. It then
 * writes the vertex, texture-coordinate and normal lists, followed by the triangles, whose face
 * lines use 1-based positions into those lists.
 */
#include "plugins/Tessik/ObjExport.h"

#include "core/common/CLocaleNumbers.h"
#include "plugins/Tessik/ObjMesh.h"
#include "plugins/mapframe/MapPluginApi.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace
{
template <typename T> void Append(std::vector<T>& copy, const void* records, uint32_t bytes)
{
    const T* first = static_cast<const T*>(records);
    // Only whole records are copied: 100 bytes of 24-byte records give 4, and the last 4 bytes are
    // dropped.
    copy.insert(copy.end(), first, first + bytes / sizeof(T));
}

// Every line written here is bounded by its numbers and a name of at most 255 bytes.
constexpr size_t LINE_SIZE = 1024;

void AppendLine(std::string& out, const char* line, int length)
{
    out.append(line, static_cast<size_t>(length));
}

// The keyword, the values as "%f %f ..." writes them, and the line feed.
void AppendNumberLine(std::string& out, const char* keyword, std::initializer_list<double> values)
{
    out += keyword;
    QTE_AppendFixedListC(out, values);
    out += '\n';
}

bool SameTexture(const char* a, const char* b)
{
    // Names that match in their first 256 bytes count as the same texture.
    return strncmp(a, b, 256) == 0;
}
} // namespace

void ObjExportCopies::Put(int32_t type, const void* records, uint32_t bytes)
{
    // Null records are ignored whatever the type.
    if (!records)
        return;
    switch (type)
    {
    case EXCHANGE_FACES:
    case EXCHANGE_BRUSHES:
        map.Put(type, records, bytes);
        break;
    case EXCHANGE_TERRAIN_BRUSHES:
        Append(terrainBrushes, records, bytes);
        break;
    case EXCHANGE_TERRAIN_FACES:
        Append(terrainFaces, records, bytes);
        break;
    default:
        break;
    }
}

void ObjExportCopies::Clear()
{
    map.Clear();
    terrainBrushes = {};
    terrainFaces = {};
}

std::string ObjExport(const ObjExportCopies& copies)
{
    ObjMesh mesh;
    GenerateObjMesh(copies.map, mesh);
    int skipped = 0;
    for (const ExchangeTerrainBrush& brush : copies.terrainBrushes)
        ObjAddTerrainBrush(brush, copies.terrainFaces, mesh, &skipped);
    // This is reported even when no triangle results and the text stays empty.
    if (skipped)
        PluginPrintf("ObjExport(): %d граней и треугольников ландшафта вне его списков пропущено\n", skipped);

    std::string out;
    char line[LINE_SIZE];
    // With no triangle there is no text at all, not even the vertex lists.
    if (mesh.triangles.empty())
        return out;
    for (const auto& v : mesh.vertices.values())
        AppendNumberLine(out, "v ", {v[0], v[2], v[1]});
    AppendLine(
        out, line,
        QTE_FormatC(line, LINE_SIZE, "\n# %d вершин\n\n", static_cast<int>(mesh.vertices.values().size())));
    for (const auto& uv : mesh.texCoords.values())
        AppendNumberLine(out, "vt ", {uv[0], uv[1]});
    AppendLine(out, line,
               QTE_FormatC(line, LINE_SIZE, "\n# %d текстуртных координат\n\n",
                           static_cast<int>(mesh.texCoords.values().size())));
    for (const auto& n : mesh.normals.values())
        AppendNumberLine(out, "vn ", {n[0], n[1], n[2]});
    AppendLine(
        out, line,
        QTE_FormatC(line, LINE_SIZE, "\n# %d нормалей\n\n", static_cast<int>(mesh.normals.values().size())));

    // The first triangle's texture opens the first group; %.255s caps the name so the line fits
    // within LINE_SIZE.
    AppendLine(out, line, QTE_FormatC(line, LINE_SIZE, "g %.255s\n", mesh.triangles[0].texture));
    for (size_t i = 0; i < mesh.triangles.size(); ++i)
    {
        const ObjTriangle& t = mesh.triangles[i];
        // The mesh positions are 0-based and OBJ's are 1-based, so each one is written plus one.
        AppendLine(out, line,
                   QTE_FormatC(line, LINE_SIZE, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", t.vertex[0] + 1,
                               t.texCoord[0] + 1, t.normal[0] + 1, t.vertex[1] + 1, t.texCoord[1] + 1,
                               t.normal[1] + 1, t.vertex[2] + 1, t.texCoord[2] + 1, t.normal[2] + 1));
        // A group line is written only where two consecutive triangles differ, so triangles of one
        // texture that are not adjacent appear under several g lines with the same name.
        if (i + 1 < mesh.triangles.size() && !SameTexture(t.texture, mesh.triangles[i + 1].texture))
            AppendLine(out, line, QTE_FormatC(line, LINE_SIZE, "g %.255s\n", mesh.triangles[i + 1].texture));
    }
    AppendLine(
        out, line,
        QTE_FormatC(line, LINE_SIZE, "\n# %d треугольников\n\n", static_cast<int>(mesh.triangles.size())));
    return out;
}
