#include "engine/ConfigSection.h"

#include "core/common/ElfHash.h"
#include "engine/Tokenizer.h"

#include <algorithm>
#include <string>
#include <vector>

CConfigToken::CConfigToken(const char* name, const char* value)
    : m_name(name), m_value(value), m_nameHash(ElfHash(name))
{
}

CConfigSection::CConfigSection(const char* name) : m_name(name), m_nameHash(ElfHash(name)) {}

CConfigSection::~CConfigSection()
{
    for (CConfigToken* token : m_tokens)
        delete token;
    // Without recursion, so that a text nested very deep cannot exhaust the stack.
    std::vector<CConfigSection*> pending(m_subsections.begin(), m_subsections.end());
    while (!pending.empty())
    {
        CConfigSection* section = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), section->m_subsections.begin(), section->m_subsections.end());
        section->m_subsections.count = 0;
        delete section;
    }
}

CConfigSection* CConfigSection::FindSection(const char* name) const
{
    uint32_t hash = ElfHash(name);
    for (CConfigSection* section : m_subsections)
    {
        if (section->m_nameHash == hash)
            return section;
    }
    return nullptr;
}

CConfigToken* CConfigSection::FindToken(const char* name) const
{
    uint32_t hash = ElfHash(name);
    for (CConfigToken* token : m_tokens)
    {
        if (token->NameHash() == hash)
            return token;
    }
    return nullptr;
}

namespace
{
// A token of the text with the line it begins on.
struct LineToken
{
    std::string text;
    int line = 0;
};

// The tokenizer's tokens, those handed back first (the last one handed back comes first). Handing back
// needs no step back of the tokenizer, whose kept read positions count comments as reads.
class ConfigTokens
{
public:
    explicit ConfigTokens(Tokenizer& tokenizer) : m_tokenizer(tokenizer) {}

    bool Next(LineToken* token)
    {
        if (!m_back.empty())
        {
            *token = std::move(m_back.back());
            m_back.pop_back();
            return true;
        }
        const char* text = m_tokenizer.Next(true);
        if (!text)
            return false;
        token->text = text;
        // The tokenizer's line is where the token ends: a quoted text may hold line feeds.
        token->line = m_tokenizer.CurrentLine() -
                      static_cast<int>(std::count(token->text.begin(), token->text.end(), '\n'));
        return true;
    }

    void HandBack(LineToken token) { m_back.push_back(std::move(token)); }

private:
    Tokenizer& m_tokenizer;
    std::vector<LineToken> m_back;
};

// An entry whose value lacks its ";" is lost alone: reading goes on with the first token that begins
// on a later line than its name, or with a "}" that closes its body on the same line. read holds the
// tokens taken after the name. False when the text ends first.
bool ResumeOnNextLine(ConfigTokens& tokens, int nameLine, std::vector<LineToken> read)
{
    auto resumesAt = [nameLine](const LineToken& token)
    { return token.line > nameLine || token.text[0] == '}'; };
    auto next = std::find_if(read.begin(), read.end(), resumesAt);
    if (next != read.end())
    {
        for (auto token = read.end(); token != next;)
            tokens.HandBack(std::move(*--token));
        return true;
    }
    LineToken token;
    while (tokens.Next(&token))
    {
        if (resumesAt(token))
        {
            tokens.HandBack(std::move(token));
            return true;
        }
    }
    return false;
}
} // namespace

bool CConfigSection::Parse(Tokenizer& tokenizer)
{
    // The bodies being read, innermost last: nesting depth costs heap, not stack.
    std::vector<CConfigSection*> open{this};
    ConfigTokens tokens(tokenizer);
    LineToken name;
    LineToken value;
    bool whole = true;
    while (!open.empty())
    {
        CConfigSection* section = open.back();
        if (!tokens.Next(&name))
            return whole && open.size() == 1;
        // The text may end right after the brace that closes the last section.
        if (!tokens.Next(&value))
            return whole && name.text[0] == '}' && open.size() == 2;
        if (value.text[0] == '=')
        {
            LineToken equals = std::move(value);
            LineToken semicolon;
            if (!tokens.Next(&value) || !tokens.Next(&semicolon))
                return false;
            if (semicolon.text[0] != ';')
            {
                whole = false;
                if (!ResumeOnNextLine(tokens, name.line,
                                      {std::move(equals), std::move(value), std::move(semicolon)}))
                    return false;
                continue;
            }
        }

        if (value.text[0] == '{')
        {
            auto subsection = std::make_unique<CConfigSection>(name.text.c_str());
            section->m_subsections.push_back(subsection.get());
            open.push_back(subsection.release());
        }
        else if (name.text[0] == '}')
        {
            // The value belongs to the enclosing body: it reads it as its next name.
            tokens.HandBack(std::move(value));
            open.pop_back();
        }
        else if (value.text[0] == '}')
            open.pop_back();
        else
        {
            auto token = std::make_unique<CConfigToken>(name.text.c_str(), value.text.c_str());
            section->m_tokens.push_back(token.get());
            token.release();
        }
    }
    // A closing brace beyond this body's own.
    return false;
}

std::unique_ptr<CConfigSection> ParseConfigSections(Tokenizer& tokenizer, bool* whole)
{
    auto root = std::make_unique<CConfigSection>("Global");
    const bool parsedWhole = root->Parse(tokenizer);
    if (whole)
        *whole = parsedWhole;
    return root;
}
