#pragma once

#include <cstdint>

// A source of the editor's data files, asked in turn by the provider list (core/FileSystem.h).
// Names are paths relative to the program folder with '/' as separator.
class QTE_DataProvider
{
public:
    // The whole file in a malloc'd buffer of size + 1 bytes whose last byte is zero, released with
    // QTE_FS_FreeFile. Null when the source lacks the file or cannot read it all.
    virtual char* Load(const char* name, int32_t* size) = 0;
    virtual bool Exists(const char* name) = 0;
    // The file's length in bytes, 0 when the source lacks it.
    virtual int32_t Size(const char* name) = 0;
    virtual ~QTE_DataProvider() = default;
};
