#include "core/CommandVariables.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace
{
constexpr uint32_t MIN_OUTPUT_CAPACITY = 1024;

// A quote of either kind ends a word: no name holds one, and a quote taken into a dropped word would
// leave the rest of the line quoted ("'…$$'").
bool EndsWord(unsigned char c)
{
    return c == '"' || c == '\'' || c == '$' || c == '.' || c == '/' || c == '\\' || (c >= 1 && c <= 32);
}

// Keeps a zero byte after the last character without counting it.
void Terminate(MiniVector<char>& out)
{
    out.push_back('\0');
    --out.count;
}

void AppendBytes(MiniVector<char>& out, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        out.push_back(text[i]);
    Terminate(out);
}

const qteCommandVariable_s* FindVariable(const MiniVector<qteCommandVariable_s>& variables, const char* word,
                                         size_t length)
{
    for (const qteCommandVariable_s& variable : variables)
    {
        if (strnlen(variable.m_szName, sizeof(variable.m_szName)) == length &&
            strncasecmp(variable.m_szName, word, length) == 0)
            return &variable;
    }
    return nullptr;
}

// Inside single quotes nothing is special but the closing quote: a quote in the text closes the quoting,
// adds an escaped quote and opens it again.
void AppendSingleQuotedText(MiniVector<char>& out, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '\'')
        {
            for (const char* c = "'\\''"; *c; ++c)
                out.push_back(*c);
        }
        else
            out.push_back(text[i]);
    }
}

// Follows the quoting of the command text around the inserted values, so that each value can be quoted
// for the place where it lands.
class ShellContext
{
public:
    // One character of the command text itself.
    void Feed(char c)
    {
        if (m_state == State::Comment)
        {
            if (c == '\n')
            {
                m_state = State::Bare;
                m_wordStart = true;
            }
            return;
        }
        if (m_escaped)
        {
            m_escaped = false;
            m_wordStart = false;
            return;
        }
        switch (m_state)
        {
        case State::Bare:
            if (c == '\\')
                m_escaped = true;
            else if (c == '\'')
                m_state = State::SingleQuoted;
            else if (c == '"')
                m_state = State::DoubleQuoted;
            else if (c == '#' && m_wordStart)
                m_state = State::Comment;
            m_wordStart = c != '\0' && strchr(" \t\n;&|()<>", c) != nullptr;
            break;
        case State::SingleQuoted:
            if (c == '\'')
                m_state = State::Bare;
            break;
        case State::DoubleQuoted:
            if (c == '\\')
                m_escaped = true;
            else if (c == '"')
                m_state = State::Bare;
            break;
        case State::Comment:
            break;
        }
    }

    // One value, quoted for the current place.
    void Insert(MiniVector<char>& out, const char* value, size_t length)
    {
        if (length == 0)
            return;
        if (m_escaped)
        {
            // A backslash in the text just before the value would take the value's first quote as a
            // plain character. Followed by a line end it becomes a line continuation, which the shell
            // removes.
            out.push_back('\n');
            m_escaped = false;
        }
        switch (m_state)
        {
        case State::Bare:
            AppendShellWord(out, value, length);
            m_wordStart = false;
            break;
        case State::SingleQuoted:
            AppendSingleQuotedText(out, value, length);
            break;
        case State::DoubleQuoted:
            for (size_t i = 0; i < length; ++i)
            {
                if (strchr("\\\"$`", value[i]) && value[i] != '\0')
                    out.push_back('\\');
                out.push_back(value[i]);
            }
            break;
        case State::Comment:
            // Only a line end could leave the comment.
            for (size_t i = 0; i < length; ++i)
                out.push_back(value[i] == '\n' ? ' ' : value[i]);
            break;
        }
        Terminate(out);
    }

private:
    enum class State
    {
        Bare,
        SingleQuoted,
        DoubleQuoted,
        Comment,
    };

    State m_state = State::Bare;
    bool m_escaped = false;
    bool m_wordStart = true;
};
} // namespace

void ExpandCommandVariables(const char* source, const MiniVector<qteCommandVariable_s>& variables,
                            MiniVector<char>& out, UnknownCommandVariable callback, CommandQuoting quoting)
{
    out.reserve(MIN_OUTPUT_CAPACITY);
    memset(out.data + out.count, 0, out.capacity - out.count);

    const bool quote = quoting == CommandQuoting::Shell;
    ShellContext shell;
    const char* word = source;
    while (*word)
    {
        const char* end = word + 1;
        while (*end && !EndsWord(static_cast<unsigned char>(*end)))
            ++end;
        size_t length = static_cast<size_t>(end - word);
        if (*word != '$')
        {
            AppendBytes(out, word, length);
            if (quote)
            {
                for (const char* c = word; c != end; ++c)
                    shell.Feed(*c);
            }
        }
        else if (const qteCommandVariable_s* variable = FindVariable(variables, word, length))
        {
            size_t valueLength = strnlen(variable->m_szValue, sizeof(variable->m_szValue));
            if (quote)
                shell.Insert(out, variable->m_szValue, valueLength);
            else
                AppendBytes(out, variable->m_szValue, valueLength);
        }
        else if (callback)
        {
            std::string text(word, length);
            if (quote)
            {
                MiniVector<char> answer;
                callback(answer, text.c_str());
                shell.Insert(out, answer.data, answer.count);
            }
            else
                callback(out, text.c_str());
        }
        word = end;
    }
    Terminate(out);
}

void AppendShellWord(MiniVector<char>& out, const char* text, size_t length)
{
    out.push_back('\'');
    AppendSingleQuotedText(out, text, length);
    out.push_back('\'');
    Terminate(out);
}

void AppendToCharVector(MiniVector<char>& out, const char* text)
{
    AppendBytes(out, text, strlen(text));
}
