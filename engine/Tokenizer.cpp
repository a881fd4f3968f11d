/*
 * Splits the text of a stack of sources into words, quoted strings and operators. Next drives each
 * read: ReadToken puts back any byte the previous in-place token covered, skips blanks and
 * comments, closes ended sources, and hands the token's bytes to SetToken, which either copies
 * them into m_token or ends them with a zero where they lie. Next then watches for a line-start
 * "$include" and pushes the named source through OpenInclude. Each pass of the read loop records
 * its starting cursor in a ring that Unget steps back through, and every source's text must end in
 * a NUL, which the blank and word loops stop on.
 */
#include "engine/Tokenizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <strings.h>

namespace
{
// The cast keeps bytes from 0x80, negative as signed char, out of the blank range.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

// Keeps a source's line number right after text skipped in one step (a block comment or a quoted
// string) that may span lines.
int CountLineFeeds(const char* from, const char* to)
{
    return static_cast<int>(std::count(from, to, '\n'));
}

// A quick first test: only these bytes can begin an operator.
constexpr std::array<bool, 256> OperatorStarts()
{
    // Built at compile time; every byte not in the string stays false.
    std::array<bool, 256> starts{};
    for (unsigned char c : std::string_view(":+-=&|*/^~\\!@%?(){};,><[]"))
        starts[c] = true;
    return starts;
}
constexpr std::array<bool, 256> OPERATOR_STARTS = OperatorStarts();
} // namespace

// Two-byte entries come first, so "==" is taken before "=" can match its first byte.
const char* const Tokenizer::OPERATORS[36] = {
    "::", "++", "--", "==", "&&", "||", "+=", "-=", "*=", "/=", "^=", "&=", "|=", "~=", "->", "=", "*", "\\",
    "&",  "|",  "!",  "@",  "%",  "^",  ":",  "?",  "(",  ")",  "{",  "}",  ";",  ",",  ">",  "<", "[", "]"};

Tokenizer::Tokenizer(const char* firstSource, const tk_callbacks_s* callbacks) : m_callbacks(callbacks)
{
    m_token.reserve(1024);
    m_token[0] = '\0';
    m_tokenText = m_token.data;
    m_commentStarts['/'] = true;
    AddCommentMarker("//");
    PushSource(firstSource);
}

Tokenizer::~Tokenizer()
{
    // The covered byte goes back while the source holding it is still open; a null entry (a failed
    // open or a stopped include) is skipped.
    RestoreAfterToken();
    for (script_buffer_s* source : m_sources)
    {
        if (source)
            m_callbacks->close(source);
    }
    for (tk_comment_s& comment : m_commentMarkers)
        free(comment.marker);
}

void Tokenizer::PushSource(const char* name)
{
    // A failed open pushes null, which Current returns, so every later read finds no source.
    m_sources.push_back(m_callbacks->open(name));
}

void Tokenizer::AddCommentMarker(const char* text)
{
    size_t length = strlen(text);
    // An empty marker still gets one byte; SkipComment skips it and it marks no start byte.
    char* marker = static_cast<char*>(malloc(length ? length : 1));
    if (!marker)
        throw std::bad_alloc();
    memcpy(marker, text, length);
    m_commentMarkers.push_back({marker, static_cast<int>(length)});
    if (length)
        m_commentStarts[static_cast<unsigned char>(text[0])] = true;
}

void Tokenizer::SetOperators(bool on)
{
    m_operators = on;
}

void Tokenizer::SetTokensInPlace(bool on)
{
    // Undone before the mode changes, so the source text is whole whichever way the mode goes.
    RestoreAfterToken();
    m_inPlace = on;
}

void Tokenizer::RestoreAfterToken()
{
    // Only in-place tokens set m_terminator, and clearing it makes a second call do nothing.
    if (!m_terminator)
        return;
    *m_terminator = m_coveredByte;
    m_terminator = nullptr;
}

bool Tokenizer::NextToken(bool crossLine)
{
    return Next(crossLine) != nullptr;
}

Tokenizer::Include Tokenizer::OpenInclude()
{
    // The count includes the first source, so at most MAX_INCLUDE_DEPTH sources are ever on the
    // stack.
    if (m_sources.count >= MAX_INCLUDE_DEPTH)
    {
        // A file that includes itself would otherwise never end: stop reading altogether.
        m_callbacks->error("Line %i: \"$include %s\" nests more than %i files\n", CurrentLine(), m_tokenText,
                           MAX_INCLUDE_DEPTH);
        // A null on top makes Current null, so this and every later read returns nothing; the
        // sources below stay for the destructor to close.
        m_sources.push_back(nullptr);
        m_hasToken = false;
        return Include::Stopped;
    }
    script_buffer_s* included = m_callbacks->open(m_tokenText);
    if (!included)
        return Include::NameIsToken;
    m_sources.push_back(included);
    return Include::Opened;
}

// Inline: its one caller is the per-token path.
inline bool Tokenizer::ReadToken(bool crossLine)
{
    // Restored first, or the text would still show a zero where the last token ended.
    RestoreAfterToken();
    for (;;)
    {
        script_buffer_s* source = Current();
        if (!source)
        {
            m_hasToken = false;
            m_tokenText = m_token.data;
            m_tokenLength = 0;
            return false;
        }
        // One entry per pass, taken before blanks and comments: a read that skips a comment or
        // leaves an ended source records several, so Unget counts passes, not tokens.
        m_history[m_reads++ % UNGET_DEPTH] = source->cursor;
        // The byte at a source's end is a NUL, itself blank: a byte that is not blank ends the
        // skip with one test.
        char* p = source->cursor;
        char* end = source->end;
        while (IsBlank(*p) && p != end)
        {
            if (*p == '\n')
            {
                // Each line end is reported on its own: three blank lines give three messages.
                if (!crossLine)
                    ReportIncomplete(source->line);
                ++source->line;
            }
            ++p;
        }
        source->cursor = p;
        // Only blanks were left: the source is closed and the loop goes on in the one below.
        if (p == end)
        {
            PopSource();
            continue;
        }
        // Only a first test; SkipComment returns AtToken for bytes such as a lone "/" that begin
        // no comment.
        if (m_commentStarts[static_cast<unsigned char>(*p)])
        {
            Skip skipped = SkipComment(source, crossLine);
            // On SourceEnded the cursor is already at end; on Comment the loop starts over, as
            // more blanks or comments may follow.
            if (skipped == Skip::SourceEnded)
                PopSource();
            if (skipped != Skip::AtToken)
                continue;
        }

        m_tokenStart = p;
        // A quote goes through ReadOtherToken even with operators off, so strings are read either
        // way.
        if (m_operators || *p == '"')
            ReadOtherToken(source);
        else
        {
            // A word: up to the next blank, the end's NUL included.
            char* wordEnd = p;
            while (!IsBlank(*wordEnd))
                ++wordEnd;
            source->cursor = wordEnd;
            SetToken(p, static_cast<size_t>(wordEnd - p));
            m_tokenKind = Kind::Word;
        }
        m_hasToken = true;
        return true;
    }
}

const char* Tokenizer::Next(bool crossLine)
{
    // Whether the token to read is the name after "$include", which may stand on a later line.
    bool includeName = false;
    for (;;)
    {
        // The name after "$include" is read with crossLine forced on, so a line end before it is
        // not reported.
        if (!ReadToken(crossLine || includeName))
            return nullptr;
        if (includeName)
        {
            switch (OpenInclude())
            {
            // The loop reads the included source's first token, which may itself be an "$include".
            case Include::Opened:
                includeName = false;
                continue;
            case Include::NameIsToken:
                return m_tokenText;
            case Include::Stopped:
                return nullptr;
            }
        }
        // The first byte rules out nearly every token before the line start is looked at.
        if (m_tokenText[0] != '$' || !TokenStartsLine() || strcasecmp(m_tokenText, "$include") != 0)
            return m_tokenText;
        // strcasecmp also takes "$INCLUDE"; a "$include" not at a line's start was returned above
        // as a plain token.
        includeName = true;
    }
}

bool Tokenizer::TokenStartsLine() const
{
    const script_buffer_s* source = Current();
    // The start test comes first so m_tokenStart[-1] never reads before the text. As m_tokenStart
    // is a quoted token's quote, a quoted "$include" at a line's start counts too.
    return m_tokenStart == source->start || m_tokenStart[-1] == '\n';
}

int Tokenizer::CurrentLine() const
{
    script_buffer_s* source = Current();
    return source ? source->line : -1;
}

script_buffer_s* Tokenizer::SourcePosition(int* offset, int* size) const
{
    script_buffer_s* source = Current();
    *offset = source ? static_cast<int>(source->cursor - source->start) : 0;
    *size = source ? static_cast<int>(source->end - source->start) : 0;
    return source;
}

void Tokenizer::Unget(int n)
{
    RestoreAfterToken();
    script_buffer_s* source = Current();
    // back is at most m_reads, so m_reads - back cannot go below zero. After three reads, Unget(5)
    // goes back three, to ring slot 0, the first read's start.
    if (!source || n < 1 || m_reads == 0)
        return;
    auto kept = static_cast<uint32_t>(std::min<uint64_t>(m_reads, UNGET_DEPTH));
    uint32_t back = std::min(static_cast<uint32_t>(n), kept);
    char* position = m_history[static_cast<uint32_t>((m_reads - back) % UNGET_DEPTH)];
    // Positions recorded in a source that has ended belong to another buffer.
    auto address = reinterpret_cast<uintptr_t>(position);
    if (address < reinterpret_cast<uintptr_t>(source->start) ||
        address > reinterpret_cast<uintptr_t>(source->end))
        return;
    source->cursor = position;
}

script_buffer_s* Tokenizer::Current() const
{
    return m_sources.count ? m_sources[m_sources.count - 1] : nullptr;
}

void Tokenizer::PopSource()
{
    // Called only after Current returned a source, so the top entry is that source.
    script_buffer_s* source = m_sources[--m_sources.count];
    m_callbacks->close(source);
}

void Tokenizer::ReportIncomplete(int line) const
{
    m_callbacks->error("Line %i is incomplete\n", line);
}

void Tokenizer::ReadOtherToken(script_buffer_s* source)
{
    char* at = source->cursor;
    // Operators win, then quotes, then words. With operators off this is reached only at a quote.
    if (int length = m_operators ? OperatorLength(at, source->end) : 0)
    {
        SetToken(at, static_cast<size_t>(length));
        source->cursor += length;
        m_tokenKind = Kind::Operator;
    }
    else if (*at == '"')
    {
        ReadQuoted(source);
        m_tokenKind = Kind::Quoted;
    }
    else
    {
        ReadWord(source);
        m_tokenKind = Kind::Word;
    }
}

Tokenizer::Skip Tokenizer::SkipComment(script_buffer_s* source, bool crossLine)
{
    char* p = source->cursor;
    char* end = source->end;
    size_t left = static_cast<size_t>(end - p);
    for (const tk_comment_s& comment : m_commentMarkers)
    {
        size_t length = static_cast<size_t>(comment.length);
        // Length is checked before memcmp so a marker is never compared past the text left.
        if (length == 0 || length > left || *p != comment.marker[0] || memcmp(p, comment.marker, length) != 0)
            continue;
        // Reported as soon as the marker matches, even when the comment ends the source without a
        // line feed.
        if (!crossLine)
            ReportIncomplete(source->line);
        char* lineEnd = static_cast<char*>(memchr(p, '\n', left));
        if (!lineEnd)
        {
            source->cursor = end;
            return Skip::SourceEnded;
        }
        source->cursor = lineEnd + 1;
        ++source->line;
        return Skip::Comment;
    }

    if (left >= 2 && p[0] == '/' && p[1] == '*')
    {
        char* close = p + 2;
        while (close + 1 < end && !(close[0] == '*' && close[1] == '/'))
            ++close;
        if (close + 1 >= end)
        {
            source->cursor = end;
            return Skip::SourceEnded;
        }
        source->line += CountLineFeeds(p, close);
        p = close + 2;
        while (p < end && IsBlank(*p))
        {
            if (*p == '\n')
                ++source->line;
            ++p;
        }
        source->cursor = p;
        return Skip::Comment;
    }
    return Skip::AtToken;
}

int Tokenizer::OperatorLength(const char* at, const char* end) const
{
    // A byte such as '+' begins only two-byte entries: "+=" gives 2, while "+" before a blank
    // gives 0 and stays part of a word.
    if (!OPERATOR_STARTS[static_cast<unsigned char>(*at)])
        return 0;
    size_t left = static_cast<size_t>(end - at);
    for (const char* op : OPERATORS)
    {
        // Compared character by character: a library call per operator costs more than the test.
        if (op[0] != at[0])
            continue;
        if (!op[1])
            return 1;
        // left >= 2 keeps the second-byte test inside the text; at the last byte only one-byte
        // entries can match.
        if (left >= 2 && op[1] == at[1])
            return 2;
    }
    return 0;
}

void Tokenizer::ReadWord(script_buffer_s* source)
{
    char* start = source->cursor;
    const char* p = start;
    const char* end = source->end;
    // Stops at a blank, the end's NUL or where an operator begins, so "a=1" yields "a" and leaves
    // the cursor on "=".
    while (!IsBlank(*p) && !OperatorLength(p, end))
        ++p;
    SetToken(start, static_cast<size_t>(p - start));
    source->cursor += p - start;
}

void Tokenizer::ReadQuoted(script_buffer_s* source)
{
    // The token is the text between the quotes, without them; an unclosed quote runs to the
    // source's end, and its lines are counted but not reported.
    char* start = source->cursor + 1;
    size_t left = static_cast<size_t>(source->end - start);
    char* close = static_cast<char*>(memchr(start, '"', left));
    char* stop = close ? close : source->end;
    source->line += CountLineFeeds(start, stop);
    SetToken(start, static_cast<size_t>(stop - start));
    source->cursor = close ? close + 1 : source->end;
}

void Tokenizer::SetToken(char* text, size_t length)
{
    // The length must leave room for the terminator in uint32_t; longer tokens throw.
    if (length > UINT32_MAX - 1)
        throw std::bad_alloc();
    m_tokenLength = static_cast<uint32_t>(length);
    if (!m_inPlace)
    {
        CopyToken(text, length);
        return;
    }
    // The source's text holds a byte after every token (its end holds a zero).
    m_tokenText = text;
    m_terminator = text + length;
    m_coveredByte = *m_terminator;
    *m_terminator = '\0';
}

void Tokenizer::CopyToken(const char* text, size_t length)
{
    if (length + 1 > m_token.capacity)
    {
        // Doubling, as many times as the token needs.
        uint64_t capacity = m_token.capacity;
        while (capacity < length + 1)
            capacity *= 2;
        if (capacity > UINT32_MAX)
            throw std::bad_alloc();
        m_token.reserve(static_cast<uint32_t>(capacity));
    }
    memcpy(m_token.data, text, length);
    m_token[static_cast<uint32_t>(length)] = '\0';
    // The count leaves out the terminator written at index length.
    m_token.count = static_cast<uint32_t>(length);
    m_tokenText = m_token.data;
}
