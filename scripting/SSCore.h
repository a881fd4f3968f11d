#pragma once

#include "core/common/MiniVector.h"

// One name of the script editor's completion library.
struct ss_items_s
{
    // 0 section (a table such as a library), 1 function, 2 constructor.
    int kind;
    // The section the entry was declared in; null at the top level.
    ss_items_s* parent;
    // The argument hint and the help text; null when the file gives none.
    char* args;
    char* help;
    char* name;
};

constexpr int SS_SECTION = 0;
constexpr int SS_FUNCTION = 1;
constexpr int SS_CONSTRUCTOR = 2;

// The catalogue of names the script editor offers while a script is typed, read once from a
// configuration file of the program's data. It owns its entries and their texts.
class QTE_SSCore
{
public:
    // Never fails: a missing or malformed file is reported and leaves fewer entries, or none.
    explicit QTE_SSCore(const char* path);
    ~QTE_SSCore();
    QTE_SSCore(const QTE_SSCore&) = delete;
    QTE_SSCore& operator=(const QTE_SSCore&) = delete;

    // The entries that complete the word whose last character is line[position] (none for a position
    // below 0; a position past the line's end stands for its last character). Fills candidates, which
    // the caller passes empty. Answers the length of the part being completed, or -1 when that part
    // names an entry exactly (candidates then hold that entry alone, or nothing when its kind does not
    // fit).
    int Match(const char* line, int position, MiniVector<ss_items_s*>& candidates) const;

    // Every entry in file order, a section before the entries inside it.
    const MiniVector<ss_items_s*>& Items() const { return m_Items; }

private:
    MiniVector<ss_items_s*> m_Items;
};
