/*
 * Builds and keeps the editor's hotkey tree. A file-local list owns every node in creation order,
 * while each node's parent and child pointers form the tree. QTE_InitHotkeyTree empties the tree,
 * makes the root and its two fixed groups, then registers the default commands, and
 * QTE_ImportMenuHotkeys adds the main menu's groups and commands. A command's chord and its menu
 * ShortCut are converted both ways, and QTE_ApplyHotkeyChord passes a changed chord on to the menu
 * item and re-sorts the siblings. QTE_FreeHotkeyTree destroys every node at once, so any node
 * pointer kept from before becomes invalid.
 */
#include "core/HotkeyTree.h"

#include "core/ConsoleOutput.h"
#include "core/DocCommands.h"
#include "core/HotkeyCommandSet.h"
#include "core/MenuNode.h"
#include "core/common/BoundedCopy.h"
#include "core/common/ElfHash.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Every node in creation order; the list owns them.
std::vector<std::unique_ptr<qteHotkeyDescriptor_s>> g_HotkeyNodes;
// Both pointers stay null until QTE_InitHotkeyTree runs, and QTE_FreeHotkeyTree sets them back to
// null.
qteHotkeyDescriptor_s* g_pHotkeyRoot = nullptr;
qteHotkeyDescriptor_s* g_pMenuCommands = nullptr;

constexpr int GROUP_CHILD_RESERVE = 16;

// A null text is stored as empty. When the bounded copy reports failure, the message logs the
// field as it was stored.
void CopyNodeText(char (&field)[256], const char* text)
{
    if (!QTE_BoundedCopy(field, sizeof(field), text ? text : ""))
        QTE_Printf("QTE_CreateHotkeyNode(): слишком длинный текст \"%s\", обрезаю", field);
}

// The hash is taken from the stored name, which can be truncated. A later lookup with the full
// overlong name therefore hashes a different string.
qteHotkeyDescriptor_s* CreateNode(const char* name, const char* caption, qteHotkeyDescriptor_s* parent,
                                  uint32_t flags)
{
    auto node = std::make_unique<qteHotkeyDescriptor_s>();
    CopyNodeText(node->m_szName, name);
    CopyNodeText(node->m_szCaption, caption);
    node->m_nNameHash = ElfHash(node->m_szName);
    node->m_nFlags = flags;
    if (flags & HOTKEY_GROUP)
        node->m_pChilds.reserve(GROUP_CHILD_RESERVE);
    // The index is set before push_back, so it equals the node's position in the list. For
    // example, the third node created gets 2. The count starts again at 0 after the tree is freed.
    node->m_nIndex = static_cast<int32_t>(g_HotkeyNodes.size());
    node->m_pParent = parent;
    // The raw pointer is taken before the move because the unique_ptr is empty afterwards.
    qteHotkeyDescriptor_s* created = node.get();
    g_HotkeyNodes.push_back(std::move(node));
    if (parent)
        parent->m_pChilds.push_back(created);
    return created;
}

// Names are compared only by hash. When two names share a hash, the first node reached in this
// search order wins.
qteHotkeyDescriptor_s* FindByHash(uint32_t hash, qteHotkeyDescriptor_s* node)
{
    if (node->m_nNameHash == hash)
        return node;
    for (qteHotkeyDescriptor_s* child : node->m_pChilds)
    {
        if (child->m_nNameHash == hash)
            return child;
    }
    for (qteHotkeyDescriptor_s* child : node->m_pChilds)
    {
        if (child->m_nFlags & HOTKEY_GROUP)
        {
            if (qteHotkeyDescriptor_s* found = FindByHash(hash, child))
                return found;
        }
    }
    return nullptr;
}
} // namespace

void QTE_InitHotkeyTree()
{
    // Freeing first means a second call does not keep the old nodes, and node indices restart at
    // 0.
    QTE_FreeHotkeyTree();
    g_pHotkeyRoot = QTE_CreateHotkeyGroupNode("HotkeysTreeRoot", "Все", nullptr);
    g_pMenuCommands = QTE_CreateHotkeyGroupNode("MenuCommands", "Команды главного меню", g_pHotkeyRoot);
    QTE_CreateHotkeyGroupNode("DocCommands", "Команды документа", g_pHotkeyRoot);
    RegisterDefaultCommands();
}

void QTE_FreeHotkeyTree()
{
    QTE_FreeObjectHotkeyManagers();
    g_HotkeyNodes.clear();
    // shrink_to_fit releases the list's storage as well as its nodes.
    g_HotkeyNodes.shrink_to_fit();
    g_pHotkeyRoot = nullptr;
    g_pMenuCommands = nullptr;
}

qteHotkeyDescriptor_s* QTE_GetHotkeyTreeRoot()
{
    return g_pHotkeyRoot;
}

qteHotkeyDescriptor_s* QTE_GetMenuCommandsNode()
{
    return g_pMenuCommands;
}

int QTE_GetHotkeyNodeCount()
{
    return static_cast<int>(g_HotkeyNodes.size());
}

qteHotkeyDescriptor_s* QTE_GetHotkeyNode(int index)
{
    if (index < 0 || index >= QTE_GetHotkeyNodeCount())
        return nullptr;
    return g_HotkeyNodes[index].get();
}

qteHotkeyDescriptor_s* QTE_CreateHotkeyGroupNode(const char* name, const char* caption,
                                                 qteHotkeyDescriptor_s* parent)
{
    return CreateNode(name, caption, parent, HOTKEY_GROUP);
}

qteHotkeyDescriptor_s* QTE_CreateHotkeyCommandNode(const char* name, const char* caption,
                                                   qteHotkeyDescriptor_s* parent)
{
    return CreateNode(name, caption, parent, 0);
}

qteHotkeyDescriptor_s* QTE_FindHotkeyNode(const char* name, qteHotkeyDescriptor_s* node)
{
    if (!node)
        return nullptr;
    return FindByHash(ElfHash(name), node);
}

// When the chord is full, nothing changes and the call returns false.
bool QTE_AppendHotkeyCode(qteHotkeyDescriptor_s* node, uint8_t code)
{
    if (node->m_nChordLength >= MAX_HOTKEY_CHORD)
        return false;
    node->m_Chord[node->m_nChordLength++] = code;
    return true;
}

// Example: chord {17, 16, 84} gives 84 | 0x4000 | 0x2000 = 0x6054. Earlier codes other than the
// generic 16, 17 and 18 are dropped, including the left and right modifier codes. An empty chord
// gives 0.
uint16_t QTE_ChordToShortCut(const qteHotkeyDescriptor_s* node)
{
    if (node->m_nChordLength <= 0)
        return 0;
    uint16_t shortCut = node->m_Chord[node->m_nChordLength - 1];
    for (int i = 0; i < node->m_nChordLength - 1; ++i)
    {
        switch (node->m_Chord[i])
        {
        case 16:
            shortCut |= SHORTCUT_SHIFT;
            break;
        case 17:
            shortCut |= SHORTCUT_CTRL;
            break;
        case 18:
            shortCut |= SHORTCUT_ALT;
            break;
        default:
            break;
        }
    }
    return shortCut;
}

void QTE_ShortCutToChord(qteHotkeyDescriptor_s* node)
{
    if (node->m_nFlags & HOTKEY_GROUP)
        return;
    node->m_nChordLength = 0;
    if (node->m_ShortCut & SHORTCUT_CTRL)
        QTE_AppendHotkeyCode(node, 17);
    if (node->m_ShortCut & SHORTCUT_ALT)
        QTE_AppendHotkeyCode(node, 18);
    if (node->m_ShortCut & SHORTCUT_SHIFT)
        QTE_AppendHotkeyCode(node, 16);
    // Only the low byte of the key survives the cast. Example: 0x6054 becomes {17, 16, 84}. A
    // ShortCut of 0 still yields the one-code chord {0}, which converts back to 0.
    QTE_AppendHotkeyCode(node, static_cast<uint8_t>(node->m_ShortCut & 0xFFF));
}

void QTE_ApplyHotkeyChord(qteHotkeyDescriptor_s* node)
{
    // Only commands imported from the menu get a new ShortCut; other nodes keep theirs.
    if (node->m_pMenuItem)
    {
        node->m_ShortCut = QTE_ChordToShortCut(node);
        node->m_pMenuItem->SetShortCut(node->m_ShortCut);
    }
    if (node->m_pParent)
        QTE_SortHotkeyChildren(node->m_pParent);
}

void QTE_SortHotkeyChildren(qteHotkeyDescriptor_s* group)
{
    // Longest chords first, so that Ctrl+Z is tried before Z; equal lengths keep their order.
    std::stable_sort(group->m_pChilds.begin(), group->m_pChilds.end(),
                     [](const qteHotkeyDescriptor_s* a, const qteHotkeyDescriptor_s* b)
                     { return a->m_nChordLength > b->m_nChordLength; });
}

// This pass also visits groups. Their chord is left alone, but each node re-sorts its parent, so a
// group with n children is sorted n times.
void QTE_RestoreDefaultHotkeys()
{
    for (const std::unique_ptr<qteHotkeyDescriptor_s>& node : g_HotkeyNodes)
    {
        node->m_ShortCut = node->m_DefaultShortCut;
        QTE_ShortCutToChord(node.get());
        QTE_ApplyHotkeyChord(node.get());
    }
}

void QTE_ImportMenuHotkeys(QTE_MenuNode* menu, qteHotkeyDescriptor_s* node)
{
    for (int i = 0; i < menu->ChildCount(); ++i)
    {
        QTE_MenuNode* item = menu->Child(i);
        // A null caption becomes empty, so it is never taken for a separator.
        const char* caption = item->Caption() ? item->Caption() : "";
        if (strcmp(caption, "-") == 0)
            continue;
        if (item->ChildCount() > 0)
        {
            QTE_ImportMenuHotkeys(item, QTE_CreateHotkeyGroupNode(item->Name(), caption, node));
            continue;
        }
        qteHotkeyDescriptor_s* command = QTE_CreateHotkeyCommandNode(item->Name(), caption, node);
        command->m_ShortCut = item->ShortCut();
        // The imported shortcut is also stored as the default that QTE_RestoreDefaultHotkeys goes
        // back to.
        command->m_DefaultShortCut = command->m_ShortCut;
        QTE_ShortCutToChord(command);
        command->m_pMenuItem = item;
    }
}
