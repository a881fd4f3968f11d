#pragma once

#include "plugins/Pavrel/FileNameList.h"

#include <cstdint>

// The file system of one game: whole files by game-relative name, and listings by pattern.
class RE_FileSystem
{
public:
    virtual ~RE_FileSystem() = default;

    // The whole file in a new block (freed with FreeFile), or null with *size 0.
    virtual void* LoadFile(const char* name, int32_t* size) = 0;
    virtual void FreeFile(void* bytes) = 0;
    // Appends the names matching the pattern.
    virtual void ListFiles(RE_FileNameList& list, const char* pattern) = 0;
};
