#include "engine/Tokenizer.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
// In-memory sources by name, with a record of what was opened, closed and reported.
struct Sources
{
    std::map<std::string, std::string> texts;
    std::vector<std::string> errors;
    // Each source's text as it was when the tokenizer gave it back.
    std::vector<std::string> closedTexts;
    int opened = 0;
    int closed = 0;
};
Sources* g_sources = nullptr;

script_buffer_s* OpenText(const char* name)
{
    auto found = g_sources->texts.find(name);
    if (found == g_sources->texts.end())
        return nullptr;
    const std::string& text = found->second;
    auto* source = static_cast<script_buffer_s*>(calloc(1, sizeof(script_buffer_s)));
    source->start = static_cast<char*>(calloc(text.size() + 1, 1));
    memcpy(source->start, text.data(), text.size());
    source->cursor = source->start;
    source->end = source->start + text.size();
    source->line = 1;
    snprintf(source->name, sizeof(source->name), "%s", name);
    ++g_sources->opened;
    return source;
}

void CloseText(script_buffer_s* source)
{
    ++g_sources->closed;
    g_sources->closedTexts.emplace_back(source->start, source->end);
    free(source->start);
    free(source);
}

void RecordError(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    g_sources->errors.emplace_back(line);
}

const tk_callbacks_s TEXT_CALLBACKS = {OpenText, CloseText, RecordError};

class TokenizerTest : public testing::Test
{
protected:
    TokenizerTest() { g_sources = &sources; }
    ~TokenizerTest() override { g_sources = nullptr; }

    // Every token to the end of the text, read across lines.
    static std::vector<std::string> ReadAll(Tokenizer& tokenizer)
    {
        std::vector<std::string> tokens;
        while (const char* token = tokenizer.Next(true))
            tokens.emplace_back(token);
        return tokens;
    }

    std::vector<std::string> Tokens(const std::string& text, bool operators = true)
    {
        sources.texts["main"] = text;
        Tokenizer tokenizer("main", &TEXT_CALLBACKS);
        tokenizer.SetOperators(operators);
        return ReadAll(tokenizer);
    }

    using List = std::vector<std::string>;
    Sources sources;
};
} // namespace

TEST_F(TokenizerTest, WordsOperatorsAndQuotedStrings)
{
    EXPECT_EQ(Tokens("a=1;"), (List{"a", "=", "1", ";"}));
    EXPECT_EQ(Tokens("a=1;", false), (List{"a=1;"}));
    EXPECT_EQ(Tokens("colour = \"[0 160 0]\";"), (List{"colour", "=", "[0 160 0]", ";"}));
    EXPECT_EQ(Tokens("x == y := z"), (List{"x", "==", "y", ":", "=", "z"}));
    // Plus, minus, slash and full stop alone are not operators.
    EXPECT_EQ(Tokens("-12.5 a/b c+d e-f"), (List{"-12.5", "a/b", "c+d", "e-f"}));
    EXPECT_EQ(Tokens("a\"b c\"d"), (List{"a\"b", "c\"d"}));
    // Bytes from 0x80 are ordinary characters.
    EXPECT_EQ(Tokens("\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0"),
              (List{"\xcf\xf0\xe8\xe2\xe5\xf2", "\xec\xe8\xf0"}));
}

TEST_F(TokenizerTest, EveryOperatorSplitsWordsUnlessSwitchedOff)
{
    const char* const operators[] = {"::", "++", "--", "==", "&&", "||", "+=", "-=", "*=", "/=", "^=", "&=",
                                     "|=", "~=", "->", "=",  "*",  "\\", "&",  "|",  "!",  "@",  "%",  "^",
                                     ":",  "?",  "(",  ")",  "{",  "}",  ";",  ",",  ">",  "<",  "[",  "]"};
    for (const char* op : operators)
    {
        SCOPED_TRACE(op);
        std::string text = std::string("x") + op + "y";
        EXPECT_EQ(Tokens(text), (List{"x", op, "y"}));
        EXPECT_EQ(Tokens(text, false), (List{text}));
    }
}

TEST_F(TokenizerTest, QuotedStrings)
{
    EXPECT_EQ(Tokens("\"\" a"), (List{"", "a"}));
    EXPECT_EQ(Tokens("\"a = {b}; // c\""), (List{"a = {b}; // c"}));
    EXPECT_EQ(Tokens("a \"unterminated\nstring"), (List{"a", "unterminated\nstring"}));

    sources.texts["main"] = "\"two\nline\nfeeds\" b";
    Tokenizer tokenizer("main", &TEXT_CALLBACKS);
    EXPECT_STREQ(tokenizer.Next(false), "two\nline\nfeeds");
    EXPECT_EQ(tokenizer.CurrentLine(), 3);
    EXPECT_TRUE(sources.errors.empty());
}

TEST_F(TokenizerTest, EachTokenTellsHowItWasWritten)
{
    using Kind = Tokenizer::Kind;
    struct Case
    {
        bool operators;
        std::vector<Kind> kinds;
    } cases[] = {
        {true,
         {Kind::Word, Kind::Operator, Kind::Quoted, Kind::Operator, Kind::Quoted, Kind::Quoted, Kind::Word}},
        // Without operators a brace is a word of its own: only quotes tell text from structure.
        {false, {Kind::Word, Kind::Word, Kind::Quoted, Kind::Word, Kind::Quoted, Kind::Quoted, Kind::Word}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.operators);
        sources.texts["main"] = "key { \"{iid()}x\" } \"}\" \"\"x";
        Tokenizer tokenizer("main", &TEXT_CALLBACKS);
        tokenizer.SetOperators(c.operators);
        std::vector<Kind> kinds;
        while (tokenizer.Next(true))
            kinds.push_back(tokenizer.TokenKind());
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST_F(TokenizerTest, TokenLongerThanItsFirstBufferIsReadWhole)
{
    std::string word(5000, 'w');
    EXPECT_EQ(Tokens(word + " " + word.substr(0, 3)), (List{word, "www"}));
}

TEST_F(TokenizerTest, Comments)
{
    EXPECT_EQ(Tokens("a // b c\nd"), (List{"a", "d"}));
    EXPECT_EQ(Tokens("a // at the end without a line feed"), (List{"a"}));
    EXPECT_EQ(Tokens("a /* b\n c */d /* unterminated"), (List{"a", "d"}));
    // Markers only count where a token would start.
    EXPECT_EQ(Tokens("a//b"), (List{"a//b"}));

    sources.texts["main"] = "a # b\n; c\n; d";
    Tokenizer tokenizer("main", &TEXT_CALLBACKS);
    tokenizer.AddCommentMarker("#");
    tokenizer.AddCommentMarker("; c");
    EXPECT_EQ(ReadAll(tokenizer), (List{"a", ";", "d"}));
}

TEST_F(TokenizerTest, LineNumbersAndIncompleteLines)
{
    sources.texts["main"] = "a\n\nb /* one\ntwo\n*/ c // end\nd";
    Tokenizer tokenizer("main", &TEXT_CALLBACKS);
    EXPECT_STREQ(tokenizer.Next(false), "a");
    EXPECT_EQ(tokenizer.CurrentLine(), 1);
    // Crossing two line feeds while the line should go on: two reports, and the token still comes.
    EXPECT_STREQ(tokenizer.Next(false), "b");
    EXPECT_EQ(sources.errors, (List{"Line 1 is incomplete\n", "Line 2 is incomplete\n"}));
    EXPECT_EQ(tokenizer.CurrentLine(), 3);
    // A block comment's line feeds count without reports.
    EXPECT_STREQ(tokenizer.Next(false), "c");
    EXPECT_EQ(tokenizer.CurrentLine(), 5);
    EXPECT_EQ(sources.errors.size(), 2u);
    // A line comment is reported once, with the line it is on.
    EXPECT_STREQ(tokenizer.Next(false), "d");
    EXPECT_EQ(sources.errors.back(), "Line 5 is incomplete\n");
    EXPECT_EQ(tokenizer.CurrentLine(), 6);

    EXPECT_FALSE(tokenizer.NextToken(true));
    EXPECT_EQ(tokenizer.Token(), nullptr);
    EXPECT_EQ(tokenizer.CurrentLine(), -1);
    int offset = 1;
    int size = 1;
    EXPECT_EQ(tokenizer.SourcePosition(&offset, &size), nullptr);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(sources.closed, 1);
}

TEST_F(TokenizerTest, SourcePositionIsTheCursorInTheCurrentSource)
{
    sources.texts["main"] = "abc def";
    Tokenizer tokenizer("main", &TEXT_CALLBACKS);
    tokenizer.Next(true);
    int offset = -1;
    int size = -1;
    script_buffer_s* source = tokenizer.SourcePosition(&offset, &size);
    ASSERT_NE(source, nullptr);
    EXPECT_STREQ(source->name, "main");
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(size, 7);
}

TEST_F(TokenizerTest, MissingFirstSourceMakesAnEmptyTokenizer)
{
    Tokenizer tokenizer("missing", &TEXT_CALLBACKS);
    EXPECT_FALSE(tokenizer.NextToken(true));
    EXPECT_EQ(tokenizer.CurrentLine(), -1);
}

TEST_F(TokenizerTest, IncludedSourceIsReadInPlace)
{
    sources.texts["inc"] = "x // comment\ny";
    EXPECT_EQ(Tokens("a\n$include inc\nb"), (List{"a", "x", "y", "b"}));
    EXPECT_EQ(Tokens("$INCLUDE \"inc\" b"), (List{"x", "y", "b"}));
    // Indented, it is an ordinary word.
    EXPECT_EQ(Tokens("a\n  $include inc"), (List{"a", "$include", "inc"}));
    // A source that cannot be opened is returned by name.
    EXPECT_EQ(Tokens("$include missing b"), (List{"missing", "b"}));
    EXPECT_EQ(sources.opened, sources.closed);
}

TEST_F(TokenizerTest, WhatStartsAnIncludeAndWhatEndsAWord)
{
    sources.texts["inc"] = "x // comment\ny";
    struct Case
    {
        std::string text;
        List tokens;
    };
    const Case cases[] = {
        // A NUL byte inside the text is white space like any byte up to 0x20.
        {std::string("a\0b\0\0 c\0", 8), {"a", "b", "c"}},
        {std::string("\0\0", 2), {}},
        // The keyword may be quoted; it counts where its quote begins a line.
        {"\"$include\" inc\nb", {"x", "y", "b"}},
        {"a \"$include\" inc", {"a", "$include", "inc"}},
        // The name may stand on a later line.
        {"$include\n\ninc b", {"x", "y", "b"}},
        // Other words that begin with "$", even at a line start, are words.
        {"$includes inc\n$x", {"$includes", "inc", "$x"}},
        // Without a name the reading ends.
        {"a\n$include", {"a"}},
        {"a\n$include // no name", {"a"}},
        // A word that ends the text ends with it.
        {"a\nbc", {"a", "bc"}},
    };
    for (bool operators : {true, false})
    {
        for (const Case& c : cases)
            EXPECT_EQ(Tokens(c.text, operators), c.tokens) << c.text << " operators " << operators;
    }
    EXPECT_EQ(sources.opened, sources.closed);
}

TEST_F(TokenizerTest, AnIncludeNameOnALaterLineIsNoIncompleteLine)
{
    sources.texts["main"] = "$include\ninc\nb";
    sources.texts["inc"] = "x";
    Tokenizer tokenizer("main", &TEXT_CALLBACKS);
    EXPECT_STREQ(tokenizer.Next(false), "x");
    EXPECT_TRUE(sources.errors.empty());
    // Past the included source, the line feed before b is reported again.
    EXPECT_STREQ(tokenizer.Next(false), "b");
    EXPECT_EQ(sources.errors, (List{"Line 2 is incomplete\n"}));
}

TEST_F(TokenizerTest, SelfIncludingSourceEndsWithAnError)
{
    sources.texts["main"] = "a\n$include main\nb";
    Tokenizer tokenizer("main", &TEXT_CALLBACKS);
    List tokens = ReadAll(tokenizer);
    EXPECT_EQ(tokens, List(Tokenizer::MAX_INCLUDE_DEPTH, "a"));
    ASSERT_EQ(sources.errors.size(), 1u);
    EXPECT_EQ(sources.errors[0], "Line 2: \"$include main\" nests more than 32 files\n");
    EXPECT_FALSE(tokenizer.NextToken(true));
    EXPECT_EQ(sources.opened, Tokenizer::MAX_INCLUDE_DEPTH);
}

TEST_F(TokenizerTest, PushedSourceIsReadNext)
{
    sources.texts["main"] = "a b";
    sources.texts["pushed"] = "p";
    Tokenizer tokenizer("main", &TEXT_CALLBACKS);
    EXPECT_STREQ(tokenizer.Next(true), "a");
    tokenizer.PushSource("pushed");
    EXPECT_EQ(ReadAll(tokenizer), (List{"p", "b"}));

    Tokenizer stopped("main", &TEXT_CALLBACKS);
    stopped.PushSource("missing");
    EXPECT_FALSE(stopped.NextToken(true));
    EXPECT_EQ(stopped.CurrentLine(), -1);
}

TEST_F(TokenizerTest, UngetStepsBackOverRecordedReads)
{
    sources.texts["main"] = "a b c";
    Tokenizer tokenizer("main", &TEXT_CALLBACKS);
    EXPECT_STREQ(tokenizer.Next(true), "a");
    EXPECT_STREQ(tokenizer.Next(true), "b");
    tokenizer.Unget(1);
    EXPECT_STREQ(tokenizer.Next(true), "b");
    // Further back than anything read: the first recorded position.
    tokenizer.Unget(100);
    EXPECT_EQ(ReadAll(tokenizer), (List{"a", "b", "c"}));
}

TEST_F(TokenizerTest, UngetReachesBackOverTheKeptReads)
{
    const int depth = static_cast<int>(Tokenizer::UNGET_DEPTH);
    const int words = depth * 3 + 7;
    std::string text;
    for (int i = 0; i <= words; ++i)
        text += "w" + std::to_string(i) + " ";
    sources.texts["main"] = text;
    struct Case
    {
        int back;
        int next; // the word read after stepping back
    };
    const Case cases[] = {
        {1, words - 1},
        {depth, words - depth},
        // Past the kept reads: as far back as they go.
        {depth + 1, words - depth},
        {words * 2, words - depth},
    };
    for (const Case& c : cases)
    {
        Tokenizer tokenizer("main", &TEXT_CALLBACKS);
        for (int i = 0; i < words; ++i)
            ASSERT_TRUE(tokenizer.NextToken(true));
        tokenizer.Unget(c.back);
        EXPECT_EQ(std::string(tokenizer.Next(true)), "w" + std::to_string(c.next)) << c.back;
    }
}

TEST_F(TokenizerTest, UngetIntoAnEndedIncludeIsRefused)
{
    sources.texts["inc"] = "x";
    sources.texts["main"] = "$include inc\ny z";
    Tokenizer tokenizer("main", &TEXT_CALLBACKS);
    EXPECT_STREQ(tokenizer.Next(true), "x");
    EXPECT_STREQ(tokenizer.Next(true), "y");
    // The read of x was recorded in the included source, which has ended.
    tokenizer.Unget(3);
    EXPECT_STREQ(tokenizer.Next(true), "z");
}

// Tokens left in their source's text read exactly as copied ones: the same texts, lengths, kinds and
// lines, through comments, quotes, $include and steps back; every byte a token's end covered is put
// back, so each source is given back as it was read.
TEST_F(TokenizerTest, TokensInPlaceReadAsCopiedOnes)
{
    sources.texts["inc"] = "x // comment\n\"q\nq\"";
    const std::string text = "{\n\"classname\" \"worldspawn\"\n( 1 2.5 -3 ) tex\n/* a\nb */ w;z\n"
                             "$include inc\n\"unclosed\nend";
    struct Read
    {
        std::string token;
        uint32_t length;
        Tokenizer::Kind kind;
        int line;
        bool operator==(const Read&) const = default;
    };
    for (bool operators : {false, true})
    {
        std::vector<Read> reads[2];
        for (bool inPlace : {false, true})
        {
            sources.texts["main"] = text;
            sources.closedTexts.clear();
            Tokenizer tokenizer("main", &TEXT_CALLBACKS);
            tokenizer.SetOperators(operators);
            tokenizer.SetTokensInPlace(inPlace);
            for (int i = 0; const char* token = tokenizer.Next(true); ++i)
            {
                reads[inPlace].push_back(
                    {token, tokenizer.TokenLength(), tokenizer.TokenKind(), tokenizer.CurrentLine()});
                EXPECT_EQ(strlen(token), tokenizer.TokenLength()) << token;
                if (i == 3)
                {
                    // Back over three reads and on again.
                    tokenizer.Unget(3);
                    for (int again = 0; again < 3; ++again)
                        tokenizer.Next(true);
                    EXPECT_EQ(std::string(tokenizer.Token()), reads[inPlace].back().token);
                }
            }
            EXPECT_EQ(sources.closedTexts, (List{"x // comment\n\"q\nq\"", text})) << inPlace;
        }
        EXPECT_EQ(reads[true], reads[false]) << operators;
        EXPECT_EQ(reads[false].back().token, "unclosed\nend");
    }
}
