#pragma once

#include <string>

struct MapExportCopies;

// The whole version-220 .map text of the records: the worldspawn block with the world brushes, then
// every other entity. The document is the host's handle for the "wad" line.
std::string HlMapWriteFile(const MapExportCopies& copies, void* document);
