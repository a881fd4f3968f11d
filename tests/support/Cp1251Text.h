#pragma once

#include <string>

// The text's bytes in Windows-1251 through the C library's iconv, independent of the program's own
// converter; a gtest failure when it cannot be converted.
std::string ToWindows1251(const std::string& utf8);
