#pragma once

#include <cstddef>

// Text from files made on Windows is in the Windows-1251 code page; these turn its bytes into Unicode
// for showing.

// The Unicode code point of a Windows-1251 byte; U+FFFD for 0x98, which the code page leaves unassigned.
char32_t QTE_Win1251ToUnicode(unsigned char c);

// Writes the UTF-8 form of a Windows-1251 byte (one to three bytes, no terminator) and returns its
// length.
size_t QTE_Win1251CharToUtf8(unsigned char c, char* out);
