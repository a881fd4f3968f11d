#pragma once

#include <string>

struct qteHotkeyDescriptor_s;

// What the settings window shows of the hotkey tree, through two narrow views its controls implement.

// The window's tree view of groups.
class QTE_HotkeyTreeView
{
public:
    virtual ~QTE_HotkeyTreeView() = default;
    virtual void Clear() = 0;
    // Adds an item under the parent item (-1 for a top-level item) and returns the new item's number.
    // group is the node the item stands for; null for the top item.
    virtual int AddItem(int parent, const char* caption, qteHotkeyDescriptor_s* group) = 0;
};

// The window's key list `vlKeys`: one row per command, key column the caption, value column the chord.
class QTE_HotkeyKeyList
{
public:
    virtual ~QTE_HotkeyKeyList() = default;
    virtual void DeleteAllRows() = 0;
    virtual void AppendRow(const char* key, const char* value) = 0;
};

// The root's caption as the top item and, below it, one item per group node; commands are not shown.
// Nothing when the tree no longer exists.
void QTE_FillHotkeyTree(QTE_HotkeyTreeView& view);
// Empties the list; for a group, sorts its children longest chord first, rebuilds its display list
// (its commands by caption) and shows one row per entry, so row n is display-list entry n.
void QTE_FillHotkeyList(QTE_HotkeyKeyList& list, qteHotkeyDescriptor_s* group);
// The names of the chord's codes joined by "-", such as "Ctrl-T".
std::string QTE_HotkeyChordText(const qteHotkeyDescriptor_s* command);
