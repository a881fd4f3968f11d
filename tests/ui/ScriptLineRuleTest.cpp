/*
 * Checks how QTE_ScriptLineSpans cuts one line of a Lua script into coloured spans, using the list
 * from QTE_LuaKeywords. Each expected span gives a start and a length in characters of the
 * QString, a colour, and the bold and italic flags. The helpers below build the four kinds of span
 * the table uses.
 */
#include "ui/ScriptLineRule.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets googletest print a span in failure messages as start, length, colour in hex and its flags;
// std::dec is restored so later numbers print in decimal.
static void PrintTo(const QTE_ScriptSpan& span, std::ostream* out)
{
    *out << "{" << span.start << ", " << span.length << ", " << std::hex << span.colour << std::dec
         << (span.bold ? ", bold" : "") << (span.italic ? ", italic" : "") << "}";
}

namespace
{
QTE_ScriptSpan Plain(int start, int length)
{
    return {start, length, SCRIPT_TEXT_COLOUR, false, false};
}
QTE_ScriptSpan Comment(int start, int length)
{
    return {start, length, SCRIPT_COMMENT_COLOUR, false, true};
}
QTE_ScriptSpan String(int start, int length, bool italic = false)
{
    return {start, length, SCRIPT_STRING_COLOUR, false, italic};
}
QTE_ScriptSpan Keyword(int start, int length)
{
    return {start, length, SCRIPT_KEYWORD_COLOUR, true, false};
}
} // namespace

TEST(ScriptLineRule, ColoursCommentsStringsAndKeywordsOfOneLine)
{
    struct Case
    {
        const char* line;
        std::vector<QTE_ScriptSpan> spans;
    };
    // Worked case: in "x = 1 -- end" the plain span covers the six characters "x = 1 " and the
    // comment starts at index 6. Keywords match only whole, case-sensitive words, so "End", "endx"
    // and "send_end" stay plain. The Cyrillic comment is 19 long because positions count
    // characters, not UTF-8 bytes.
    const Case cases[] = {
        {"x = 1 -- end", {Plain(0, 6), Comment(6, 6)}},
        {"if a then return end",
         {Keyword(0, 2), Plain(2, 3), Keyword(5, 4), Plain(9, 1), Keyword(10, 6), Plain(16, 1),
          Keyword(17, 3)}},
        // Dashes inside a string: the comment starts there, the string is gray over it, and the rest of
        // the line after the closing quote stays a comment.
        {"s = \"a -- b\" .. c", {Plain(0, 4), String(4, 3), String(7, 5, true), Comment(12, 5)}},
        {"print(\"abc", {Plain(0, 6), String(6, 4)}},
        {"print(\"a\" .. \"b\") end",
         {Plain(0, 6), String(6, 3), Plain(9, 4), String(13, 3), Plain(16, 2), Keyword(18, 3)}},
        {"true false End", {Keyword(0, 4), Plain(4, 1), Keyword(5, 5), Plain(10, 4)}},
        {"x = \"end\"", {Plain(0, 4), String(4, 5)}},
        {"endx = send_end", {Plain(0, 15)}},
        {"-- say \"end\" now", {Comment(0, 16)}},
        {"a = b--c\"d", {Plain(0, 5), Comment(5, 5)}},
        {"\telseif x then", {Plain(0, 1), Keyword(1, 6), Plain(7, 3), Keyword(10, 4)}},
        {"--Простейший скрипт", {Comment(0, 19)}},
        {"", {}},
    };
    const std::vector<QTE_ScriptKeyword> keywords = QTE_LuaKeywords();
    for (const Case& c : cases)
        EXPECT_EQ(QTE_ScriptLineSpans(QString::fromUtf8(c.line), keywords), c.spans) << c.line;
}

TEST(ScriptLineRule, TheKeywordsAreLuasReservedWordsInRed)
{
    const std::vector<QTE_ScriptKeyword> keywords = QTE_LuaKeywords();
    ASSERT_EQ(keywords.size(), 21u);
    EXPECT_EQ(keywords.front().word, "and");
    EXPECT_EQ(keywords.back().word, "while");
    for (const QTE_ScriptKeyword& keyword : keywords)
        EXPECT_EQ(keyword.colour, 0xFFFF0000u) << keyword.word.toStdString();
}
