/*
 * Checks where the script editor's completion word ends relative to the caret, and the single-byte
 * code-page form of a script line.
 */
#include "ui/ScriptCompletionWord.h"

#include <QString>
#include <gtest/gtest.h>

TEST(ScriptCompletionWord, TheWordEndsBeforeTheCaretOrBeforeTheCallsParenthesis)
{
    struct Case
    {
        const char* line;
        int column;
        int position;
    };
    // The position is the index of the character just before the caret. If the text before the
    // caret ends in '(' and any spaces or tabs, it is the index before the '(' instead. It is -1
    // when nothing is left: "Func( a" at 7 gives 6, "Func( " at 6 gives 3, "a " at 2 gives 1,
    // "abc" at 99 gives 2.
    const Case cases[] = {
        {"Func", 4, 3},   {"Func(", 5, 3},   {"Func( ", 6, 3}, {"Func(\t ", 7, 3},
        {"Func(a", 6, 5}, {"Func( a", 7, 6}, {"(", 1, -1},     {"", 0, -1},
        {"abc", 0, -1},   {"a b", 3, 2},     {"a ", 2, 1},     {"abc", 99, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QTE_CompletionPosition(c.line, c.column), c.position) << c.line << " at " << c.column;
}

TEST(ScriptCompletionWord, TheLineIsReadInWindows1251WithOneByteACharacter)
{
    // Each character becomes exactly one byte in the script line.
    EXPECT_EQ(QTE_ScriptLineBytes(QString::fromUtf8("Вектор.n")), "\xc2\xe5\xea\xf2\xee\xf0.n");
    // A character the code page lacks is one '?', a pair of UTF-16 units included.
    EXPECT_EQ(QTE_ScriptLineBytes(QString::fromUtf8("a\xe2\x82\xac\xe4\xb8\xad\xf0\x9f\x98\x80z")),
              "a\x88??z");
}
