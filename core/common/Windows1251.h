#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from files made on Windows is in the Windows-1251 code page; these turn its bytes into Unicode
// for showing.

// The Unicode code point of a Windows-1251 byte; U+FFFD for 0x98, which the code page leaves unassigned.
char32_t QTE_Win1251ToUnicode(unsigned char c);

// Writes the UTF-8 form of a Windows-1251 byte (one to three bytes, no terminator) and returns its
// length.
size_t QTE_Win1251CharToUtf8(unsigned char c, char* out);

// The Windows-1251 bytes of a text for code that indexes by them (the GUI fonts). Each valid UTF-8
// sequence becomes its Windows-1251 byte, or '?' when the code page has no such character; a byte that
// starts no valid sequence is taken as Windows-1251 already and kept, so text read from files made on
// Windows passes unchanged.
std::string QTE_Utf8ToWin1251(std::string_view text);
