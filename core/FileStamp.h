#pragma once

#include <cstdint>

// What a save compares to tell whether another program changed a file since the editor last read or
// wrote it: its modification time and size.
struct QTE_FileStamp
{
    bool exists = false;
    int64_t time = 0;
    uintmax_t size = 0;

    // The file's stamp now; one that does not exist when it cannot be read.
    static QTE_FileStamp Of(const char* path);

    bool operator==(const QTE_FileStamp&) const = default;
};
