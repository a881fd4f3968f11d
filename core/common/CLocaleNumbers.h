#pragma once

#include <cstdarg>
#include <cstddef>
#include <initializer_list>
#include <string>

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

// The longest text "%f" makes of a double: a sign, 309 digits, the point and six decimals.
inline constexpr size_t QTE_FIXED_C_MAX = 317;

// Writes the value as printf's "%f" does in the "C" locale (six decimals, correctly rounded with ties to
// even, the sign of -0 kept, "inf" and "nan" as glibc spells them) at out, which has room for
// QTE_FIXED_C_MAX characters; answers the end of the text, which is not terminated.
char* QTE_WriteFixedC(char* out, double value);
// Appends the value as QTE_WriteFixedC writes it.
void QTE_AppendFixedC(std::string& out, double value);
// Appends the values as "%f %f ..." writes them: one blank between two.
void QTE_AppendFixedListC(std::string& out, std::initializer_list<double> values);
// Appends the value as "%f" writes it when that text reads back as the same double, otherwise the
// shortest decimal text without exponent that does: a number keeps its own value whatever digits it
// needs, and numbers "%f" holds exactly keep its text.
void QTE_AppendExactC(std::string& out, double value);

// Reads a number from the start of [first, last) as strtod_l and strtof_l do in the "C" locale: blanks
// skipped, an optional sign, decimal or hexadecimal digits with an exponent, "inf", "infinity" and
// "nan"; out-of-range values give what those give. Answers the end of the number, or first with the
// value unchanged when there is none.
const char* QTE_ReadNumberC(const char* first, const char* last, double* value);
const char* QTE_ReadNumberC(const char* first, const char* last, float* value);
