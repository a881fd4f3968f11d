#pragma once

#include <QStringView>

#include <string>
#include <string_view>

// The caret's line as the completion library reads it: Windows-1251 bytes, '?' for each character the
// code page lacks, so that byte positions count characters.
std::string QTE_ScriptLineBytes(QStringView line);

// The index of the last character of the word to complete for a caret after `column` characters of the
// line: the character before the caret, or, when blanks lead left from there to a "(", the character
// before that "(" (so a call's name is matched while its arguments are typed). -1 at the line's start.
int QTE_CompletionPosition(std::string_view line, int column);
