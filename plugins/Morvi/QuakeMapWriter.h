#pragma once

#include <string>

struct MapExportCopies;

// The whole Quake .map text of the records: the worldspawn block with the brushes of no entity, then
// every other entity. The document is not used.
std::string QuakeMapWriteFile(const MapExportCopies& copies, void* document);
