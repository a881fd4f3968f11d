#pragma once

struct MapImportArrays;

// Reads a Half-Life .map file of version 220 into the arrays (emptied first). False when the file cannot
// be read, and when a syntax error, another map version or the end of the file inside an entity stops
// the parse: the message names the line, and the arrays hand nothing out.
bool HlMapLoad(const char* path, MapImportArrays& arrays);
