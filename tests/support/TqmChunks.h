#pragma once

#include <cstdint>
#include <string>
#include <utility>

// The directory entry of a chunk of a saved map (.tqm): where it begins and how long it is; {0, 0} when
// the file holds no such chunk.
std::pair<int32_t, int32_t> TqmChunkOf(const std::string& bytes, int chunk);
// The saved map with its map information record (editing time, cameras) zeroed: two saves of one map
// compare equal.
std::string TqmWithoutMapInfo(std::string bytes);
