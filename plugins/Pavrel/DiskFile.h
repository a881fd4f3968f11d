#pragma once

#include <cstdint>
#include <string>

// The whole file at the path in a new block (freed with free) with one zero byte after its *size
// bytes; null with *size 0 when it does not open, cannot be read whole or holds 2 GiB or more.
void* RE_ReadDiskFile(const std::string& path, int32_t* size);
