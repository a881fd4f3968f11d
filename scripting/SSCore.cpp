#include "scripting/SSCore.h"

#include "core/ConsoleOutput.h"
#include "engine/ConfigFileCallbacks.h"
#include "engine/ConfigSection.h"
#include "engine/Tokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
// The characters that end a word going left.
bool IsWordDelimiter(unsigned char c)
{
    return c == '(' || c == ')' || c == ',' || c == ';' || c == '\n';
}

// Blanks and control characters, which a word skips.
bool IsBlank(unsigned char c)
{
    return c >= 1 && c <= 32;
}

char* CopyText(const char* text)
{
    return text ? strdup(text) : nullptr;
}

const CConfigToken* FindKey(const CConfigSection& block, const char* name)
{
    for (const CConfigToken* token : block.Tokens())
    {
        if (strcmp(token->Name(), name) == 0)
            return token;
    }
    return nullptr;
}

const char* ValueOf(const CConfigSection& block, const char* name)
{
    const CConfigToken* token = FindKey(block, name);
    return token ? token->Value() : nullptr;
}

// A block of any other name is still an entry, and calling it is what a script does with it.
int KindOf(const CConfigSection& block)
{
    if (strcasecmp(block.Name(), "Section") == 0)
        return SS_SECTION;
    if (strcasecmp(block.Name(), "Constructor") == 0)
        return SS_CONSTRUCTOR;
    return SS_FUNCTION;
}

// The entry a block describes, appended to the library; null, with a message, when it has no name.
ss_items_s* LoadSSItem(const CConfigSection& block, ss_items_s* parent, MiniVector<ss_items_s*>& items)
{
    const char* name = ValueOf(block, "Name");
    if (!name)
    {
        QTE_Printf("LoadSSItem(): для элемента не задано имя!\n");
        return nullptr;
    }
    auto* item = static_cast<ss_items_s*>(calloc(1, sizeof(ss_items_s)));
    if (!item)
        throw std::bad_alloc();
    item->kind = KindOf(block);
    item->parent = parent;
    item->name = CopyText(name);
    item->help = CopyText(ValueOf(block, "Help"));
    item->args = CopyText(ValueOf(block, "Args"));
    items.push_back(item);
    return item;
}

void FreeItem(ss_items_s* item)
{
    free(item->name);
    free(item->help);
    free(item->args);
    free(item);
}
} // namespace

QTE_SSCore::QTE_SSCore(const char* path)
{
    Tokenizer tokenizer(path, &g_ConfigFileCallbacks);
    const std::unique_ptr<CConfigSection> root = ParseConfigSections(tokenizer);
    const CConfigSection* library = nullptr;
    for (const CConfigSection* block : root->Subsections())
    {
        if (strcmp(block->Name(), "CodeLibrary") == 0)
        {
            library = block;
            break;
        }
    }
    if (!library)
    {
        QTE_Printf("QTE_SSCore(): невалидный файл библиотеки кода!\n");
        return;
    }

    // The library block is an entry only when it is named; a nameless one is the usual container.
    ss_items_s* top = ValueOf(*library, "Name") ? LoadSSItem(*library, nullptr, m_Items) : nullptr;
    // Sections nest to any depth: the walk keeps its path on the heap, not the stack.
    struct Open
    {
        const CConfigSection* block;
        ss_items_s* entry;
        uint32_t next;
    };
    std::vector<Open> open{{library, top, 0}};
    while (!open.empty())
    {
        Open& current = open.back();
        if (current.next == current.block->Subsections().count)
        {
            open.pop_back();
            continue;
        }
        const CConfigSection* block = current.block->Subsections()[current.next++];
        ss_items_s* entry = LoadSSItem(*block, current.entry, m_Items);
        // A nameless section still gives its entries, at the top level.
        if (KindOf(*block) == SS_SECTION)
            open.push_back({block, entry, 0});
    }
}

QTE_SSCore::~QTE_SSCore()
{
    for (ss_items_s* item : m_Items)
        FreeItem(item);
}

int QTE_SSCore::Match(const char* line, int position, MiniVector<ss_items_s*>& candidates) const
{
    std::string word;
    const int length = static_cast<int>(strlen(line));
    for (int i = std::min(position, length - 1); i >= 0; --i)
    {
        const auto c = static_cast<unsigned char>(line[i]);
        if (IsWordDelimiter(c))
            break;
        if (!IsBlank(c))
            word.push_back(static_cast<char>(c));
    }
    std::reverse(word.begin(), word.end());

    const size_t firstSeparator = word.find_first_of(".:");
    const size_t lastSeparator = word.find_last_of(".:");
    const std::string part = lastSeparator == std::string::npos ? word : word.substr(lastSeparator + 1);
    const int partLength = static_cast<int>(part.size());

    const ss_items_s* parent = nullptr;
    if (firstSeparator != std::string::npos)
    {
        const std::string qualifier = word.substr(0, firstSeparator);
        for (const ss_items_s* item : m_Items)
        {
            if (qualifier == item->name)
                parent = item;
        }
        if (!parent)
            return partLength;
    }

    const bool colon = word.find(':') != std::string::npos;
    const auto qualifies = [colon](const ss_items_s* item)
    { return colon ? item->kind == SS_CONSTRUCTOR : item->kind != SS_CONSTRUCTOR; };
    for (ss_items_s* item : m_Items)
    {
        if (item->parent != parent || strncmp(item->name, part.c_str(), part.size()) != 0)
            continue;
        if (item->name[part.size()] == '\0')
        {
            candidates.clear();
            if (qualifies(item))
                candidates.push_back(item);
            return -1;
        }
        if (qualifies(item))
            candidates.push_back(item);
    }
    return partLength;
}
