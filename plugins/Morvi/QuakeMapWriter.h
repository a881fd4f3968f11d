#pragma once

class MapTextOutput;
struct MapExportBlocks;

// Writes the whole Quake .map text of the records: the worldspawn block with the brushes of no
// entity, then every other entity. The document is not used.
void QuakeMapWriteFile(MapTextOutput& out, const MapExportBlocks& records, void* document);
