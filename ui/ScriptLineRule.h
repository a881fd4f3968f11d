#pragma once

#include <QRgb>
#include <QString>
#include <QStringView>

#include <vector>

// How the script editor colours one line of a Lua script. The rule reads that line alone, so each line
// can be coloured on its own as it changes.

// A reserved word and its colour.
struct QTE_ScriptKeyword
{
    QString word;
    QRgb colour;
};

// A run of characters [start, start + length) in one style.
struct QTE_ScriptSpan
{
    int start;
    int length;
    QRgb colour;
    bool bold;
    bool italic;

    bool operator==(const QTE_ScriptSpan&) const = default;
};

constexpr QRgb SCRIPT_TEXT_COLOUR = 0xFFFFFFFF;
constexpr QRgb SCRIPT_COMMENT_COLOUR = 0xFF008000;
constexpr QRgb SCRIPT_STRING_COLOUR = 0xFF808080;
constexpr QRgb SCRIPT_KEYWORD_COLOUR = 0xFFFF0000;

// A keyword is a word: letters, digits and underscores only.

// The Lua 5.1 reserved words, each in the keyword colour, in alphabetical order.
std::vector<QTE_ScriptKeyword> QTE_LuaKeywords();

// The line's runs from its first character to its last, adjacent runs of one style joined: all plain
// white; a comment from the first "--" green and italic; each double-quoted string (to the end of the
// line when unclosed) whose opening quote is not in the comment gray; each whole-word keyword, with
// matching case, whose first character is still white, bold in its colour. An empty line has no run.
std::vector<QTE_ScriptSpan> QTE_ScriptLineSpans(QStringView line,
                                                const std::vector<QTE_ScriptKeyword>& keywords);
