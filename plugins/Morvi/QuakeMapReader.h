#pragma once

struct MapImportArrays;

// Reads a Quake 1/2/3 .map file into the arrays (emptied first). False only when the file cannot be
// read at all; a syntax error or the end of the file ends the parse, keeping what came before, and the
// load still succeeds. Reports no progress.
bool QuakeMapLoad(const char* path, MapImportArrays& arrays);
