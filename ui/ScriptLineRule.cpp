/*
 * Styles one line character by character, then merges equal neighbours into spans. The comment,
 * string and keyword passes run in that order, and each later pass only touches characters an
 * earlier one left untouched. A string whose opening quote is already green is left alone, and a
 * keyword whose first character is no longer white is skipped.
 */
#include "ui/ScriptLineRule.h"

namespace
{
struct CharacterStyle
{
    // A character that nothing matched stays white, upright and regular.
    QRgb colour = SCRIPT_TEXT_COLOUR;
    bool bold = false;
    bool italic = false;

    bool operator==(const CharacterStyle&) const = default;
};

bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

void ColourComment(QStringView line, std::vector<CharacterStyle>& styles)
{
    // The first "--" anywhere, even inside a quoted string, starts the comment that runs to the
    // line's end.
    const qsizetype start = line.indexOf(u"--");
    if (start < 0)
        return;
    for (qsizetype i = start; i < line.size(); ++i)
    {
        styles[i].colour = SCRIPT_COMMENT_COLOUR;
        styles[i].italic = true;
    }
}

// Every quote toggles, in a comment too; only a string that opens outside the comment turns gray.
void ColourStrings(QStringView line, std::vector<CharacterStyle>& styles)
{
    qsizetype open = line.indexOf(u'"');
    while (open >= 0)
    {
        const qsizetype close = line.indexOf(u'"', open + 1);
        // An unclosed quote runs to the line's end, and the search then stops.
        const qsizetype end = close < 0 ? line.size() : close + 1;
        if (styles[open].colour == SCRIPT_TEXT_COLOUR)
        {
            for (qsizetype i = open; i < end; ++i)
                styles[i].colour = SCRIPT_STRING_COLOUR;
        }
        // Quotes pair up left to right, and a closing quote never reopens a string.
        open = close < 0 ? -1 : line.indexOf(u'"', close + 1);
    }
}

// The keywords are words, so a whole-word occurrence is exactly a longest run of word characters equal
// to one of them: one pass over the line's runs finds them all.
void ColourKeywords(QStringView line, const std::vector<QTE_ScriptKeyword>& keywords,
                    std::vector<CharacterStyle>& styles)
{
    const qsizetype length = line.size();
    qsizetype at = 0;
    while (at < length)
    {
        if (!IsWordCharacter(line[at]))
        {
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        while (end < length && IsWordCharacter(line[end]))
            ++end;
        // Only the run's first character decides: with s = "if" if, the quoted if starts gray and
        // stays gray, while the last if turns red and bold.
        if (styles[at].colour == SCRIPT_TEXT_COLOUR)
        {
            const QStringView word = line.sliced(at, end - at);
            for (const QTE_ScriptKeyword& keyword : keywords)
            {
                // The cheap length test comes before the text comparison.
                if (keyword.word.size() != word.size() || keyword.word != word)
                    continue;
                for (qsizetype i = at; i < end; ++i)
                {
                    styles[i].colour = keyword.colour;
                    styles[i].bold = true;
                }
                break;
            }
        }
        at = end;
    }
}
} // namespace

std::vector<QTE_ScriptKeyword> QTE_LuaKeywords()
{
    std::vector<QTE_ScriptKeyword> keywords;
    for (const char* word :
         {"and",   "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "if",   "in",
          "local", "nil",   "not", "or",   "repeat", "return", "then",  "true", "until",    "while"})
        keywords.push_back({QString::fromLatin1(word), SCRIPT_KEYWORD_COLOUR});
    return keywords;
}

std::vector<QTE_ScriptSpan> QTE_ScriptLineSpans(QStringView line,
                                                const std::vector<QTE_ScriptKeyword>& keywords)
{
    // One style per character, so an empty line gives an empty vector and therefore no span.
    std::vector<CharacterStyle> styles(static_cast<size_t>(line.size()));
    ColourComment(line, styles);
    ColourStrings(line, styles);
    ColourKeywords(line, keywords, styles);

    std::vector<QTE_ScriptSpan> spans;
    for (int i = 0; i < static_cast<int>(styles.size()); ++i)
    {
        const CharacterStyle& style = styles[i];
        // A character styled like its predecessor lengthens the last span instead of opening a new
        // one.
        if (!spans.empty() && i > 0 && styles[i - 1] == style)
            ++spans.back().length;
        else
            spans.push_back({i, 1, style.colour, style.bold, style.italic});
    }
    return spans;
}
