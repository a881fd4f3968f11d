#pragma once

#include "core/common/MiniVector.h"

#include <cstdint>

class QTE_MenuNode;

// The hotkey tree: every keyboard shortcut of the editor, in one tree of named nodes. Groups are the
// main menu's sub-menus and the command sets; leaves are commands with a key chord (virtual-key codes
// that must be held together, the last one the main key). GUI thread only.

constexpr uint32_t HOTKEY_GROUP = 1;
// A held command: reported once when its chord becomes held and once more when it is let go.
constexpr uint32_t HOTKEY_HELD = 4;
constexpr int MAX_HOTKEY_CHORD = 24;

struct qteHotkeyDescriptor_s
{
    char m_szName[256] = {};
    char m_szCaption[256] = {};
    uint32_t m_nNameHash = 0;
    uint8_t m_Chord[MAX_HOTKEY_CHORD] = {};
    int32_t m_nChordLength = 0;
    uint32_t m_nFlags = 0;
    // The framework's encoding: low byte the key, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
    uint16_t m_ShortCut = 0;
    uint16_t m_DefaultShortCut = 0;
    qteHotkeyDescriptor_s* m_pParent = nullptr;
    // Position in the node list.
    int32_t m_nIndex = 0;
    MiniVector<qteHotkeyDescriptor_s*> m_pChilds;
    // A group's commands sorted by caption, as the settings window's key list shows them.
    MiniVector<qteHotkeyDescriptor_s*> m_DisplayList;
    // The main-menu item of a command imported from the menu.
    QTE_MenuNode* m_pMenuItem = nullptr;
    int32_t m_nCommandId = 0;
};

// Empties the tree, then builds the root "HotkeysTreeRoot" with "MenuCommands" and "DocCommands" and
// registers the document's default command sets.
void QTE_InitHotkeyTree();
// Frees every node and every command set; afterwards the tree no longer exists.
void QTE_FreeHotkeyTree();
// Null when the tree does not exist.
qteHotkeyDescriptor_s* QTE_GetHotkeyTreeRoot();
qteHotkeyDescriptor_s* QTE_GetMenuCommandsNode();
// Every node in creation order; empty when the tree does not exist.
int QTE_GetHotkeyNodeCount();
qteHotkeyDescriptor_s* QTE_GetHotkeyNode(int index);

// New nodes, appended to the node list and to the parent's children (parent may be null).
qteHotkeyDescriptor_s* QTE_CreateHotkeyGroupNode(const char* name, const char* caption,
                                                 qteHotkeyDescriptor_s* parent);
qteHotkeyDescriptor_s* QTE_CreateHotkeyCommandNode(const char* name, const char* caption,
                                                   qteHotkeyDescriptor_s* parent);

// The node whose name has that name's hash: the node itself, a direct child, then the subtrees of the
// group children depth first. Null when there is none (or node is null).
qteHotkeyDescriptor_s* QTE_FindHotkeyNode(const char* name, qteHotkeyDescriptor_s* node);

// Appends one code; false, leaving the chord as it is, when it already holds MAX_HOTKEY_CHORD codes.
bool QTE_AppendHotkeyCode(qteHotkeyDescriptor_s* node, uint8_t code);
// The ShortCut of a chord: the last code is the key, earlier 16, 17, 18 add Shift, Ctrl, Alt.
uint16_t QTE_ChordToShortCut(const qteHotkeyDescriptor_s* node);
// The chord of the node's ShortCut: Ctrl, Alt, Shift as present, then the key. Groups are left alone.
void QTE_ShortCutToChord(qteHotkeyDescriptor_s* node);

// After a command's chord changed: a menu command's item gets the chord's ShortCut, and the parent's
// children are sorted longest chord first.
void QTE_ApplyHotkeyChord(qteHotkeyDescriptor_s* node);
// The group's children, longest chord first; equal lengths keep their order.
void QTE_SortHotkeyChildren(qteHotkeyDescriptor_s* group);
// Every node back to its default ShortCut and the chord made from it.
void QTE_RestoreDefaultHotkeys();

// Imports the menu's sub-items under node: sub-menus become groups, items commands that carry the
// item's shortcut; separators are skipped.
void QTE_ImportMenuHotkeys(QTE_MenuNode* menu, qteHotkeyDescriptor_s* node);
