/*
 * Builds command sets as nodes of the hotkey tree and keeps them in one owning list.
 * QTE_CreateObjectHotkeyManager makes a set and runs Init, which places its group node and hashes
 * its name. AddAction then hangs commands with their default chords under that group.
 * QTE_FindObjectHotkeyManager looks a set up by that hash, and QTE_FreeObjectHotkeyManagers
 * deletes them all.
 */
#include "core/HotkeyCommandSet.h"

#include "core/ConsoleOutput.h"
#include "core/HotkeyTree.h"
#include "core/common/ElfHash.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Every set in creation order; the list owns them.
std::vector<std::unique_ptr<QTE_ObjectHotkeyManager>> g_HotkeySets;

// A fixed field's text up to its zero, or the whole field when it has none.
template <size_t N> std::string FieldText(const char (&field)[N])
{
    // A 64-byte name field with no zero byte gives all 64 characters instead of reading past the
    // field.
    return std::string(field, strnlen(field, N));
}
} // namespace

void QTE_ObjectHotkeyManager::Init(const char* dottedName, const char* caption)
{
    qteHotkeyDescriptor_s* current = QTE_GetHotkeyTreeRoot();
    std::string name = dottedName;
    size_t start = 0;
    // Only the segments before a dot are searched, each below the node found so far: for
    // "DocCommands.Tools.Select" these are "DocCommands", then "Tools". A missing one leaves the
    // search at its parent.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', start))
    {
        std::string segment = name.substr(start, dot - start);
        if (qteHotkeyDescriptor_s* found = QTE_FindHotkeyNode(segment.c_str(), current))
            current = found;
        start = dot + 1;
    }
    // The text after the last dot becomes the group ("Select" in the example); a name without dots
    // becomes a group under the root.
    m_pGroupDescriptor = QTE_CreateHotkeyGroupNode(name.c_str() + start, caption, current);
    m_nNameHash = ElfHash(dottedName);
}

void QTE_ObjectHotkeyManager::AddAction(const qteHotkeyAction_s& action)
{
    qteHotkeyDescriptor_s* command = QTE_CreateHotkeyCommandNode(
        FieldText(action.m_szName).c_str(), FieldText(action.m_szCaption).c_str(), m_pGroupDescriptor);
    // The count is read after the new command was added, so it includes it, and the group's other
    // children count too.
    if (m_pGroupDescriptor->m_pChilds.count == MAX_ACTIONS_PER_OBJECT)
        QTE_FatalError("%s", "m_pGroupDescriptor->m_pChilds.m_nItemCount == MAX_ACTIONS_PER_OBJECT\n "
                             "Попросите Brennick'a увеличить размер MAX_ACTIONS_PER_OBJECT");
    // A negative count adds no keys, and a count above 21 stops at the array's end; each code
    // keeps only its low 8 bits.
    int keyCount = std::clamp(action.m_nKeyCount, 0, MAX_ACTION_KEYS);
    for (int i = 0; i < keyCount; ++i)
        QTE_AppendHotkeyCode(command, static_cast<uint8_t>(action.m_Keys[i]));
    // Taken after the keys are appended, so the default shortcut is the chord just built.
    command->m_DefaultShortCut = QTE_ChordToShortCut(command);
    command->m_nCommandId = action.m_nCommandId;
    command->m_nFlags = action.m_nFlags;
}

QTE_ObjectHotkeyManager* QTE_CreateObjectHotkeyManager(const char* dottedName, const char* caption)
{
    auto set = std::make_unique<QTE_ObjectHotkeyManager>();
    set->Init(dottedName, caption);
    g_HotkeySets.push_back(std::move(set));
    return g_HotkeySets.back().get();
}

QTE_ObjectHotkeyManager* QTE_FindObjectHotkeyManager(const char* dottedName)
{
    uint32_t hash = ElfHash(dottedName);
    for (const std::unique_ptr<QTE_ObjectHotkeyManager>& set : g_HotkeySets)
    {
        if (set->m_nNameHash == hash)
            return set.get();
    }
    return nullptr;
}

void QTE_FreeObjectHotkeyManagers()
{
    g_HotkeySets.clear();
    g_HotkeySets.shrink_to_fit();
}
