#pragma once

#include <cstdint>

// Exporting a compiled map: the document's world file with its entity lump replaced by the
// document's entities. Possible only while the current world came from a compiled map. The file is
// built in memory and written at the end to "<path>.tmp", which replaces the map only when every byte
// reached it, so a failed export keeps the old file.

// Takes lumps 1 to 14 of the current world's file, to follow the header without gaps; false (with a
// message) without a loaded current world, false when the output cannot be created.
bool BspExportBegin(const char* path);
// The entity lump from the records (entities only): one block per entity, its origin taken from the
// entity's placement, then the zero that ends the lump.
void BspExportEntities(void* records, uint32_t bytes);
// Writes the header and the lumps and puts the file in place; a failure is reported and leaves the old
// file (the host then finds no new file).
void BspExportEnd();
