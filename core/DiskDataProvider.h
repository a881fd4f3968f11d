#pragma once

#include "core/DataProvider.h"

#include <cstdint>

// Files in the program folder, each call on a stream of its own (safe from any thread).
class QTE_DiskDataProvider : public QTE_DataProvider
{
public:
    // Size is 0 when the file is missing or cannot be read whole.
    char* Load(const char* name, int32_t* size) override;
    bool Exists(const char* name) override;
    int32_t Size(const char* name) override;
};

// The whole file at a path as given (relative to the working folder or absolute), not through the
// provider list: a malloc'd buffer of size + 1 bytes ending in zero, or null with size 0 when the
// file is missing, not a regular file, too large or cannot be read whole.
char* QTE_ReadDiskFile(const char* path, int32_t* size);
