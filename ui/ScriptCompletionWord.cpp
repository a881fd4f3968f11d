/*
 * Turns the caret's line into the completion library's bytes and finds where the word to complete
 * ends.
 */
#include "ui/ScriptCompletionWord.h"

#include "core/common/Windows1251.h"

#include <QString>

#include <algorithm>

std::string QTE_ScriptLineBytes(QStringView line)
{
    return QTE_Utf8ToWin1251(line.toUtf8().toStdString());
}

int QTE_CompletionPosition(std::string_view line, int column)
{
    const int position = std::min(column, static_cast<int>(line.size())) - 1;
    for (int i = position; i >= 0; --i)
    {
        const auto c = static_cast<unsigned char>(line[i]);
        // For "foo( " at column 5, the blank is skipped, "(" is found at index 3, and 2 is
        // returned.
        if (c == '(')
            return i - 1;
        if (c > 32)
            break;
    }
    return position;
}
