#pragma once

struct MapImportArrays;

// Reads a Half-Life .map file of version 220 into the arrays (emptied first). False only when the file
// cannot be read at all; a syntax error or a cut file ends the parse, keeping what came before, and the
// load still succeeds.
bool HlMapLoad(const char* path, MapImportArrays& arrays);
