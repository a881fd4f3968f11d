#pragma once

#include <cstdint>

// A model's file: with a path, the file on disk (its '\' read as '/', a missing path matched again
// regardless of letter case), falling back to the name; without one, the name through the current
// game context's file system. The bytes are a new block the caller frees with free; *bytes is null
// and *size 0 when nothing was found.
void ReadModelFile(const char* path, const char* name, void** bytes, int32_t* size);
