#pragma once

#include "plugins/plugin_api/ExchangeRecords.h"

#include <vector>

struct SerializerInterface;

// The records of the generated Valve map (ValveMapText.h: 2,700 brushes, 17,000 polygon faces of four
// points, 300 entities of three pairs) as the host hands them to an exporter.
struct MapExportRecords
{
    MapExportRecords();

    std::vector<Vector> points;
    std::vector<ExchangeFace> faces;
    std::vector<ExchangeBrush> brushes;
    std::vector<ExchangeKeyValue> pairs;
    std::vector<ExchangeEntity> entities;
};

// One export through a plug-in's table as the host drives it: open, faces, brushes, entities, close.
void BenchExportMap(SerializerInterface* table, const char* path, MapExportRecords& records);
