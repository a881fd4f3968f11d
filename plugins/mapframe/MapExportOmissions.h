#pragma once

#include "plugins/plugin_api/ExchangeRecords.h"

#include <span>
#include <string>
#include <vector>

struct MapExportBlocks;

// True when the entity has a "classname" pair with a value. An entity without one is of no use to a
// compiler or a game: no exporter writes it.
bool MapHasClassname(const ExchangeEntity& entity);

// What an export leaves out of its file: each object named on the console as it is met, and all of them
// told in one message box once the file is written, so nothing leaves the map without a word.
class MapExportOmissions
{
public:
    // An entity that is not written, because it has no class; brushes counts its brushes, left out with it.
    void EntityWithoutClass(int32_t index, const ExchangeEntity& entity, int brushes);
    // Terrain brushes handed over to a format that cannot carry terrain.
    void Terrain(std::span<const ExchangeTerrainBrush> brushes, const char* format);
    // The message box naming what was left out; nothing when everything was written.
    void Tell(const char* path) const;
    void Clear() { m_Lines.clear(); }

private:
    void Add(std::string line);
    std::vector<std::string> m_Lines;
};

// The .map dialects' omissions: entities without a class (the worldspawn has one by its nature) and
// every terrain brush.
void MapNoteLeftOut(const MapExportBlocks& records, const char* format, MapExportOmissions* omitted);
