#pragma once

#include <cstdint>

struct qteHotkeyDescriptor_s;

// A set counts as full when its group reaches this many children: at most 255 commands.
constexpr int MAX_ACTIONS_PER_OBJECT = 256;
constexpr int MAX_ACTION_KEYS = 21;

// The description of one command handed to QTE_ObjectHotkeyManager::AddAction.
struct qteHotkeyAction_s
{
    int32_t m_Keys[MAX_ACTION_KEYS];
    int32_t m_nKeyCount;
    char m_szName[64];
    char m_szCaption[128];
    int32_t m_nCommandId;
    uint32_t m_nFlags;
};

// One command set of the hotkey tree: the group node of the set, named by a dotted path such as
// "DocCommands.Tools.Select".
class QTE_ObjectHotkeyManager
{
public:
    // Walks the dotted name's leading segments from the root (a segment that is not found is passed
    // over) and makes the last one a new group with the caption under the deepest group found.
    void Init(const char* dottedName, const char* caption);
    // Adds one command to the set; a 256th command ends the program.
    void AddAction(const qteHotkeyAction_s& action);

    // ElfHash of the whole dotted name.
    uint32_t m_nNameHash = 0;
    qteHotkeyDescriptor_s* m_pGroupDescriptor = nullptr;
};

// A new set made by Init and appended to the set list, which owns it.
QTE_ObjectHotkeyManager* QTE_CreateObjectHotkeyManager(const char* dottedName, const char* caption);
// The first set in the list whose name hash equals that of the dotted name; null when none.
QTE_ObjectHotkeyManager* QTE_FindObjectHotkeyManager(const char* dottedName);
// Deletes every set and empties the list.
void QTE_FreeObjectHotkeyManagers();
