#include "engine/ConfigSection.h"

#include "core/common/ElfHash.h"
#include "engine/Tokenizer.h"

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

bool CConfigSection::Parse(Tokenizer& tokenizer)
{
    // The bodies being read, innermost last: nesting depth costs heap, not stack.
    std::vector<CConfigSection*> open{this};
    std::string name;
    std::string value;
    bool whole = true;
    while (!open.empty())
    {
        CConfigSection* section = open.back();
        const char* text = tokenizer.Next(true);
        if (!text)
            return whole && open.size() == 1;
        name = text;
        // The text may end right after the brace that closes the last section.
        if (!(text = tokenizer.Next(true)))
            return whole && name[0] == '}' && open.size() == 2;
        value = text;
        if (value[0] == '=')
        {
            if (!(text = tokenizer.Next(true)))
                return false;
            value = text;
            const char* semicolon = tokenizer.Next(true);
            if (!semicolon || semicolon[0] != ';')
            {
                whole = false;
                open.pop_back();
                continue;
            }
        }

        if (value[0] == '{')
        {
            auto subsection = std::make_unique<CConfigSection>(name.c_str());
            section->m_subsections.push_back(subsection.get());
            open.push_back(subsection.release());
        }
        else if (name[0] == '}')
        {
            // The value belongs to the enclosing body: it reads it as its next name.
            tokenizer.Unget(1);
            open.pop_back();
        }
        else if (value[0] == '}')
            open.pop_back();
        else
        {
            auto token = std::make_unique<CConfigToken>(name.c_str(), value.c_str());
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
