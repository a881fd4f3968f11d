#pragma once

#include <cstdint>

struct DataBlock;

// Importing a compiled map's entities: the text of its entity lump read into the plug-in's own
// records, which the host borrows until the next import. The map's geometry is not imported; the host
// loads the same file as the document's world.

// Reads the file's entity lump and parses it into the records; false when the file does not open, and
// with a message when its header is cut short, places the lump outside the file or the lump's text
// has a syntax error or ends inside an entity.
bool BspImportBegin(const char* path);
// Fills the block with the entities of the lump read last (entities only, with their pairs).
void BspImportEntities(DataBlock* block);
// Forgets the lump's text.
void BspImportEnd();
