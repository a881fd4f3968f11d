#pragma once

#include <cstddef>
#include <string>

// How many times the part stands in the text, overlapping ones included.
size_t CountOccurrences(const std::string& text, const std::string& part);
