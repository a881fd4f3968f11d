#pragma once

class MapTextOutput;
struct MapExportBlocks;

// Writes the whole version-220 .map text of the records: the worldspawn block with the world brushes,
// then every other entity. The document is the host's handle for the "wad" line.
void HlMapWriteFile(MapTextOutput& out, const MapExportBlocks& records, void* document);
