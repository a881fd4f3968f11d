#pragma once

#include "core/common/MiniVector.h"

#include <cstdint>
#include <memory>
#include <string>

class Tokenizer;

// One "name = value;" entry of a configuration text.
class CConfigToken
{
public:
    CConfigToken(const char* name, const char* value);

    const char* Name() const { return m_name.c_str(); }
    const char* Value() const { return m_value.c_str(); }
    uint32_t NameHash() const { return m_nameHash; }

private:
    std::string m_name;
    std::string m_value;
    uint32_t m_nameHash;
};

// A named block "{ ... }" of entries and further blocks, in file order. A section owns its tokens and
// subsections. Lookups compare ElfHash values; the first match in file order wins.
class CConfigSection
{
public:
    explicit CConfigSection(const char* name);
    ~CConfigSection();
    CConfigSection(const CConfigSection&) = delete;
    CConfigSection& operator=(const CConfigSection&) = delete;

    const char* Name() const { return m_name.c_str(); }
    uint32_t NameHash() const { return m_nameHash; }
    const MiniVector<CConfigToken*>& Tokens() const { return m_tokens; }
    const MiniVector<CConfigSection*>& Subsections() const { return m_subsections; }

    CConfigSection* FindSection(const char* name) const;
    CConfigToken* FindToken(const char* name) const;

    // Reads this section's body, nested sections included, up to its closing brace or the end of the
    // tokenizer's text. Only first characters are tested: "=" starts a value that must be followed
    // by ";", "{" opens a subsection, "}" closes the body. An entry whose value lacks its ";" is
    // dropped, and reading goes on at the next line (or at a "}" closing the body on that line), so
    // one damaged line loses only its own entry. True when the text ended between two entries of this
    // body, every subsection closed and every value followed by its ";"; false for a cut or malformed
    // text, of which what could be read is kept.
    bool Parse(Tokenizer& tokenizer);

private:
    std::string m_name;
    uint32_t m_nameHash;
    MiniVector<CConfigToken*> m_tokens;
    MiniVector<CConfigSection*> m_subsections;
};

// The tokenizer's whole text as a tree under a root section named "Global". Destroy the tree before
// the tokenizer. whole, when given, tells whether the text was read to its end without a fault (Parse).
std::unique_ptr<CConfigSection> ParseConfigSections(Tokenizer& tokenizer, bool* whole = nullptr);
