#pragma once

#include "core/common/MiniVector.h"

#include <array>
#include <cstdint>
#include <memory>

// One text source of a tokenizer, made by its open callback and given back to its close callback.
struct script_buffer_s
{
    char* start;
    char* cursor;
    // One past the last byte of the text; the memory holds a NUL byte there.
    char* end;
    int line;
    char name[260];
};

// A line-comment marker: its characters, without terminator.
struct tk_comment_s
{
    char* marker;
    int length;
};

// Where a tokenizer's text comes from and where its complaints go. The table belongs to the caller
// and outlives the tokenizer.
struct tk_callbacks_s
{
    // A new source for the name, or null when there is none.
    script_buffer_s* (*open)(const char* name);
    void (*close)(script_buffer_s* source);
    void (*error)(const char* format, ...);
};

// Reads words, quoted strings and operators from a stack of sources. White space is bytes 0 to
// 0x20; bytes from 0x80 are ordinary characters. Comments run from a line-comment marker ("//" and
// any added) to the line's end, or between "/*" and "*/". "$include name" at the start of a line
// reads the named source in place, up to MAX_INCLUDE_DEPTH sources deep. Used by one thread at a time.
class Tokenizer
{
public:
    static constexpr int MAX_INCLUDE_DEPTH = 32;
    // How many of the last read positions Unget can go back to. A history of every read would grow
    // with the file (eight bytes a token, several times a map file's size) for reads no reader
    // steps back over.
    static constexpr uint32_t UNGET_DEPTH = 1024;
    static_assert((UNGET_DEPTH & (UNGET_DEPTH - 1)) == 0, "the kept positions are a ring indexed by a mask");

    // How the current token was written: a quoted "{" is text, an operator "{" is structure.
    enum class Kind
    {
        Word,
        Quoted,
        Operator
    };

    // Opens the first source; when that fails the tokenizer is empty and every read fails.
    Tokenizer(const char* firstSource, const tk_callbacks_s* callbacks);
    // Closes every source still open, from the bottom of the stack up.
    ~Tokenizer();
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Reads the named source next; the sources below go on when it ends. When it cannot be opened,
    // reading stops for good.
    void PushSource(const char* name);
    void AddCommentMarker(const char* text);
    // On after construction; "a=1;" is four tokens with operators on and one with them off.
    void SetOperators(bool on);
    // Off after construction. On, a token stays where it lies in its source's text instead of being
    // copied: the byte after it becomes a zero until the next read or step back puts it back. Every
    // source must then be writable, as the sources of a whole-file open callback are.
    void SetTokensInPlace(bool on);

    // Reads the next token; false when there is none. With crossLine false every line end passed
    // before the token is reported as "Line %i is incomplete".
    bool NextToken(bool crossLine);
    // The current token, or null when the last read found none.
    const char* Token() const { return m_hasToken ? m_tokenText : nullptr; }
    // The current token's length in bytes, 0 when the last read found none.
    uint32_t TokenLength() const { return m_hasToken ? m_tokenLength : 0; }
    Kind TokenKind() const { return m_tokenKind; }
    const char* Next(bool crossLine);

    // The current source's line, -1 when no source is left.
    int CurrentLine() const;
    // The current source with its cursor offset and size; null, 0 and 0 when there is none.
    script_buffer_s* SourcePosition(int* offset, int* size) const;
    // Moves the cursor back to where the n-th last read started (Unget(1) makes the next read return
    // the last token again). A count past the first read, or past UNGET_DEPTH reads, goes back as far
    // as the kept positions reach; a position outside the current source (an ended include) is
    // refused.
    void Unget(int n);

private:
    // The operators of length 2, then of length 1, tried in this order.
    static const char* const OPERATORS[36];

    // What lies at the cursor once white space is behind it.
    enum class Skip
    {
        AtToken,
        Comment,
        SourceEnded
    };

    // What reading an "$include" line did.
    enum class Include
    {
        Opened,      // the named source is read next
        NameIsToken, // it could not be opened: the name is the token read
        Stopped      // no name, or too deep: reading has stopped
    };

    // One token without following $include.
    bool ReadToken(bool crossLine);
    // An operator, a quoted string, or a word that stops at an operator.
    void ReadOtherToken(script_buffer_s* source);
    // Whether the current token (its opening quote, if quoted) begins a line of its source.
    bool TokenStartsLine() const;
    // Opens the current token as the name after "$include".
    Include OpenInclude();
    // A comment at the cursor, or the token that begins like one. The cursor is past white space.
    Skip SkipComment(script_buffer_s* source, bool crossLine);
    void ReadWord(script_buffer_s* source);
    void ReadQuoted(script_buffer_s* source);
    int OperatorLength(const char* at, const char* end) const;
    void SetToken(char* text, size_t length);
    // Copies the token into m_token, which grows as needed.
    void CopyToken(const char* text, size_t length);
    // Puts back the byte an in-place token's terminating zero covers.
    void RestoreAfterToken();
    script_buffer_s* Current() const;
    void PopSource();
    void ReportIncomplete(int line) const;

    MiniVector<char> m_token;
    // The current token: in m_token, or in its source's text when tokens stay in place.
    const char* m_tokenText = nullptr;
    uint32_t m_tokenLength = 0;
    // Where the current token begins in its source, its opening quote included.
    const char* m_tokenStart = nullptr;
    bool m_inPlace = false;
    // Where an in-place token's terminating zero stands, and the byte it covers.
    char* m_terminator = nullptr;
    char m_coveredByte = 0;
    MiniVector<script_buffer_s*> m_sources;
    bool m_hasToken = false;
    Kind m_tokenKind = Kind::Word;
    const tk_callbacks_s* m_callbacks;
    // The last read positions, a ring of UNGET_DEPTH; once full, the oldest is overwritten.
    std::unique_ptr<char*[]> m_history = std::make_unique_for_overwrite<char*[]>(UNGET_DEPTH);
    uint64_t m_reads = 0; // positions recorded in all
    MiniVector<tk_comment_s> m_commentMarkers;
    // The bytes a comment can begin with: the markers' first bytes and the slash of "/*".
    std::array<bool, 256> m_commentStarts{};
    bool m_operators = true;
};
