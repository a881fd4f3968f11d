#pragma once

#include <cstddef>
#include <cstdint>

class CConfigSection;

// Section readers: select a section, then copy values out of it by key. Set defaults first: a
// missing section or key (or a value that does not scan) leaves the destination unchanged. The
// selection is kept per thread until the next Sub_ReadCFGSection.

// Selects the parent's subsection of that name; when there is none, says so and selects nothing.
void Sub_ReadCFGSection(const char* sectionName, CConfigSection* parent);

// True for "true" in any letter case, false for any other value.
void CFG_ReadBool(const char* key, bool* value);
// "[r g b]", each stored as the low 8 bits of the integer read.
void CFG_ReadColor(const char* key, uint8_t* rgb);
void CFG_ReadFloat(const char* key, float* value);
void CFG_ReadInt(const char* key, int* value);
// Copies the value into out (capacity bytes, terminated; a longer value is cut with a message) and
// returns out; null when the key is absent.
char* CFG_ReadString(const char* key, char* out, size_t capacity);
