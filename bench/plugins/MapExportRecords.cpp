/*
 * Builds the generated Valve map's records in memory from the counts shared with ValveMapText.h,
 * and writes them through a plug-in's serializer table. The constructor gives each brush a run of
 * faces, each face with four points appended to one points vector, and gives each entity three
 * key-value pairs from a pairs vector sized up front. BenchExportMap passes faces, brushes and
 * entities to the table in that order, between SI_OpenWrite and SI_CloseWrite.
 */
#include "bench/plugins/MapExportRecords.h"

#include "bench/plugins/ValveMapText.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <cstdio>

MapExportRecords::MapExportRecords() : pairs(VALVE_MAP_ENTITIES * 3)
{
    // Room for 68,000 points is reserved so that insert does not reallocate; each face.points is
    // taken from data() + size() and stays valid only while the total stays within this reserve.
    points.reserve(17000 * 4);
    for (int b = 0; b < VALVE_MAP_BRUSHES; ++b)
    {
        int owner = ValveMapOwnerOf(b);
        // The brush starts at the current face count; owner 0 is stored as -1, and any other owner
        // as itself.
        brushes.push_back(
            {static_cast<int32_t>(faces.size()), ValveMapFaceCountOf(b), -1, owner == 0 ? -1 : owner});
        for (int f = 0; f < ValveMapFaceCountOf(b); ++f)
        {
            float x = static_cast<float>(b % 100) * 64;
            // The face index shifts y so that the faces of one brush differ; for example, b = 250
            // and f = 3 give x = 3200 and y = 131.
            float y = static_cast<float>(b / 100) * 64 + static_cast<float>(f);
            ExchangeFace face{};
            face.points = points.data() + points.size();
            points.insert(points.end(), {{x, y, 0}, {x + 64, y, 64}, {x, y + 64, 64}, {x, y, 64}});
            face.pointCount = 4;
            snprintf(face.texture.texture, sizeof(face.texture.texture), "GENERIC%03d", f);
            face.texture.uAxis[0] = 1;
            face.texture.vAxis[1] = -1;
            face.texture.uScale = face.texture.vScale = 0.25f;
            faces.push_back(face);
        }
    }
    for (int e = 0; e < VALVE_MAP_ENTITIES; ++e)
    {
        // The pairs vector was sized in the initializer, so these pointers stay valid.
        ExchangeKeyValue* own = &pairs[static_cast<size_t>(e) * 3];
        snprintf(own[0].key, 256, "classname");
        // Entity 0 is worldspawn, entities 1 to VALVE_MAP_BRUSH_ENTITIES are func_wall, and the
        // rest are light.
        snprintf(own[0].value, 256, "%s",
                 e == 0                          ? "worldspawn"
                 : e <= VALVE_MAP_BRUSH_ENTITIES ? "func_wall"
                                                 : "light");
        snprintf(own[1].key, 256, "origin");
        snprintf(own[1].value, 256, "%d 16 -32", e);
        snprintf(own[2].key, 256, "_light");
        snprintf(own[2].value, 256, "255 255 128 200");
        entities.push_back({-1, own, 3, nullptr});
    }
}

void BenchExportMap(SerializerInterface* table, const char* path, MapExportRecords& records)
{
    table->SI_OpenWrite(path);
    // SI_SetDocument is optional in the table, so it is called only when present, here with no
    // document.
    if (table->SI_SetDocument)
        table->SI_SetDocument(nullptr);
    // Types are sent in the order 0, 2, 1, the same order the parse benchmarks fetch them.
    table->SI_SetDataType(0);
    table->SI_PutData(records.faces.data(),
                      static_cast<uint32_t>(records.faces.size() * sizeof(ExchangeFace)));
    table->SI_SetDataType(2);
    table->SI_PutData(records.brushes.data(),
                      static_cast<uint32_t>(records.brushes.size() * sizeof(ExchangeBrush)));
    table->SI_SetDataType(1);
    table->SI_PutData(records.entities.data(),
                      static_cast<uint32_t>(records.entities.size() * sizeof(ExchangeEntity)));
    table->SI_CloseWrite();
}
