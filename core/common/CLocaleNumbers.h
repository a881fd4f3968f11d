#pragma once

#include <cstdarg>
#include <cstddef>

// Numbers in text files and console values are printed and read in the "C" locale, whatever locale the
// user (or Qt, when its application object is made) has set.

// snprintf with the "C" locale in force for this call only.
int QTE_FormatC(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// vsnprintf with the "C" locale in force for this call only.
int QTE_VFormatC(char* out, size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// sscanf with the "C" locale in force for this call only.
int QTE_ScanC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// atof in the "C" locale: leading blanks skipped, the longest number prefix read, 0 when there is none.
double QTE_AtofC(const char* text);

// Reads a number in the "C" locale from the start of the text (after blanks); false when there is none.
// "inf", "nan" and numbers too large for a float are no numbers: a point there would have no place.
bool QTE_ParseFloatC(const char* text, float* value);

// Reads up to count numbers separated by blanks, as sscanf with "%f %f ..." does: the reading stops at
// the first text that is no number (or no finite one). Answers how many were read; the values past them
// are unchanged.
int QTE_ScanFloatsC(const char* text, float* values, int count);
