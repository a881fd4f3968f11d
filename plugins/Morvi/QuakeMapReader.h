#pragma once

struct MapImportArrays;

// Reads a Quake 1/2/3 .map file into the arrays (emptied first). False when the file cannot be read, and
// when a syntax error or the end of the file inside an entity stops the parse: the message names the
// line, and the arrays hand nothing out. Reports no progress.
bool QuakeMapLoad(const char* path, MapImportArrays& arrays);
