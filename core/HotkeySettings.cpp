/*
 * Fills the hotkey settings dialog. The tree view gets the groups of the hotkey tree, and the key
 * list gets the commands of one chosen group with their chords as text.
 */
#include "core/HotkeySettings.h"

#include "core/HotkeyTree.h"
#include "core/VirtualKeyName.h"

#include <algorithm>
#include <cstring>

namespace
{
void AddGroups(QTE_HotkeyTreeView& view, int parentItem, qteHotkeyDescriptor_s* node)
{
    for (qteHotkeyDescriptor_s* child : node->m_pChilds)
    {
        // Only groups go into the tree view; each item carries its node and sits under the item of
        // its parent group.
        if (child->m_nFlags & HOTKEY_GROUP)
            AddGroups(view, view.AddItem(parentItem, child->m_szCaption, child), child);
    }
}
} // namespace

void QTE_FillHotkeyTree(QTE_HotkeyTreeView& view)
{
    qteHotkeyDescriptor_s* root = QTE_GetHotkeyTreeRoot();
    if (!root)
        return;
    view.Clear();
    // The root item has parent -1 and carries no node.
    AddGroups(view, view.AddItem(-1, root->m_szCaption, nullptr), root);
}

void QTE_FillHotkeyList(QTE_HotkeyKeyList& list, qteHotkeyDescriptor_s* group)
{
    list.DeleteAllRows();
    if (!group)
        return;
    QTE_SortHotkeyChildren(group);
    // Rebuilt on each fill from the commands alone, so the row at each index shows the command at
    // that index of m_DisplayList.
    group->m_DisplayList.clear();
    for (qteHotkeyDescriptor_s* child : group->m_pChilds)
    {
        if (!(child->m_nFlags & HOTKEY_GROUP))
            group->m_DisplayList.push_back(child);
    }
    // strcmp compares bytes as unsigned, so Cyrillic captions sort after Latin ones.
    std::stable_sort(group->m_DisplayList.begin(), group->m_DisplayList.end(),
                     [](const qteHotkeyDescriptor_s* a, const qteHotkeyDescriptor_s* b)
                     { return strcmp(a->m_szCaption, b->m_szCaption) < 0; });
    for (const qteHotkeyDescriptor_s* command : group->m_DisplayList)
        list.AppendRow(command->m_szCaption, QTE_HotkeyChordText(command).c_str());
}

std::string QTE_HotkeyChordText(const qteHotkeyDescriptor_s* command)
{
    std::string text;
    // Key names are joined by "-": the codes 17 and 90 give the name of 17, a dash, then the name
    // of 90. An empty chord gives an empty text.
    for (int i = 0; i < command->m_nChordLength; ++i)
    {
        if (i > 0)
            text += "-";
        text += VirtualKeyName(command->m_Chord[i]);
    }
    return text;
}
