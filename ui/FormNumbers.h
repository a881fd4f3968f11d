#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// How the forms turn the texts of their edits into numbers and numbers into texts.

// A whole number: the whole text, an optional sign and decimal digits within 32 bits; false for anything
// else, the empty text included.
bool QTE_StrictWholeNumber(const QString& text, int32_t* value);

// The same, and a text that is no whole number shows the framework's conversion error.
bool QTE_ReadWholeNumber(const QString& text, int32_t* value);

// The number the text starts with, as atof reads it in the "C" locale, truncated toward zero and kept
// within 32 bits; 0 when the text starts with no number.
int32_t QTE_TruncatedNumber(const char* text);
int32_t QTE_TruncatedNumber(const QString& text);

// A control's text as atol reads it: leading blanks, an optional sign and the decimal digits that follow,
// kept within 32 bits; 0 when the text starts with no number, the empty text included.
int32_t QTE_ControlTextToInt(const QString& text);

// The shortest text that reads back as the same float, in the "C" locale ("97.5", "1.5", "4096").
QString QTE_FloatText(float value);

// The text into a fixed text field, cut at the last whole UTF-8 character that fits with its terminator.
void QTE_CopyFieldText(char* field, size_t fieldSize, const QString& text);
