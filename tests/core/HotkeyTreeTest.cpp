/*
 * Tests building and editing the hotkey tree: the root with its menu and document groups, node
 * look-up, sets created from dotted names and filled with actions, and the fatal limit on commands
 * per set. It also covers conversion between chords and menu shortcuts, menu import, applying a
 * changed chord, restoring defaults, name truncation and freeing. Each test works on the default
 * tree built by a HotkeyTreeScope, which frees it when the scope ends. The helpers read a node's
 * chord as a vector, replace it code by code through QTE_AppendHotkeyCode, and add numbered blank
 * actions to a set.
 */
#include "core/HotkeyTree.h"

#include "core/ConsoleOutput.h"
#include "core/HotkeyCommandSet.h"
#include "core/MenuNode.h"
#include "core/common/ElfHash.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/FakeMenuNode.h"
#include "tests/support/FatalStatus.h"
#include "tests/support/HotkeyKeyboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> Chord(const qteHotkeyDescriptor_s* node)
{
    return std::vector<uint8_t>(node->m_Chord, node->m_Chord + node->m_nChordLength);
}

// The length is reset first so that the new codes replace the old ones; codes past the chord limit
// are refused by QTE_AppendHotkeyCode.
void SetChord(qteHotkeyDescriptor_s* node, std::vector<uint8_t> codes)
{
    node->m_nChordLength = 0;
    for (uint8_t code : codes)
        QTE_AppendHotkeyCode(node, code);
}

qteHotkeyDescriptor_s* Find(const char* name)
{
    return QTE_FindHotkeyNode(name, QTE_GetHotkeyTreeRoot());
}

// The same action is reused with only its name changed, so every command has no keys and id 0; a
// second call starts again from Command0.
void FillSet(QTE_ObjectHotkeyManager* set, int count)
{
    qteHotkeyAction_s action = {};
    for (int i = 0; i < count; ++i)
    {
        snprintf(action.m_szName, sizeof(action.m_szName), "Command%d", i);
        set->AddAction(action);
    }
}
} // namespace

TEST(HotkeyTree, RootHoldsMenuAndDocumentGroups)
{
    HotkeyTreeScope tree;
    const qteHotkeyDescriptor_s* root = QTE_GetHotkeyTreeRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->m_szName, "HotkeysTreeRoot");
    EXPECT_STREQ(root->m_szCaption, "Все");
    EXPECT_EQ(root->m_pParent, nullptr);
    ASSERT_EQ(root->m_pChilds.count, 2u);
    EXPECT_EQ(root->m_pChilds[0], QTE_GetMenuCommandsNode());
    EXPECT_STREQ(root->m_pChilds[0]->m_szCaption, "Команды главного меню");
    EXPECT_STREQ(root->m_pChilds[1]->m_szName, "DocCommands");
    EXPECT_STREQ(root->m_pChilds[1]->m_szCaption, "Команды документа");
    // Each node's m_nIndex must equal its place in the flat node list.
    for (int i = 0; i < QTE_GetHotkeyNodeCount(); ++i)
        EXPECT_EQ(QTE_GetHotkeyNode(i)->m_nIndex, i);

    // A second start-up builds the same tree again instead of adding to it.
    int count = QTE_GetHotkeyNodeCount();
    QTE_InitHotkeyTree();
    EXPECT_EQ(QTE_GetHotkeyNodeCount(), count);
    ASSERT_NE(Find("Main"), nullptr);
}

TEST(HotkeyTree, FindLooksAtTheNodeThenItsChildrenThenDeeper)
{
    HotkeyTreeScope tree;
    qteHotkeyDescriptor_s* root = QTE_GetHotkeyTreeRoot();
    qteHotkeyDescriptor_s* doc = Find("DocCommands");
    // "UnSelect" exists under Select and under BrushObject: the first in depth-first order wins.
    EXPECT_EQ(Find("UnSelect")->m_pParent, Find("Select"));
    EXPECT_EQ(QTE_FindHotkeyNode("UnSelect", Find("BrushObject"))->m_pParent, Find("BrushObject"));
    // A direct child is found before a deeper node of the same name.
    qteHotkeyDescriptor_s* shallow = QTE_CreateHotkeyCommandNode("CamForward", "", doc);
    // The new CamForward sits directly under DocCommands, while the default one is a level deeper,
    // under Main.
    EXPECT_EQ(QTE_FindHotkeyNode("CamForward", doc), shallow);
    EXPECT_EQ(QTE_FindHotkeyNode("DocCommands", doc), doc);
    EXPECT_EQ(QTE_FindHotkeyNode("Nothing", root), nullptr);
    // A null start node gives null.
    EXPECT_EQ(QTE_FindHotkeyNode("Main", nullptr), nullptr);
    // Commands are not searched below.
    EXPECT_EQ(QTE_FindHotkeyNode("Main", Find("Go3DNav")), nullptr);
}

TEST(HotkeyTree, SetWithUnknownMiddleSegmentLandsUnderTheDeepestGroupFound)
{
    HotkeyTreeScope tree;
    // Nowhere is not a group, so Extra is created under DocCommands; the hash covers the full
    // dotted name, and only that full name finds the set.
    QTE_ObjectHotkeyManager* set = QTE_CreateObjectHotkeyManager("DocCommands.Nowhere.Extra", "Ещё");
    EXPECT_STREQ(set->m_pGroupDescriptor->m_szName, "Extra");
    EXPECT_EQ(set->m_pGroupDescriptor->m_pParent, Find("DocCommands"));
    EXPECT_EQ(set->m_nNameHash, ElfHash("DocCommands.Nowhere.Extra"));
    EXPECT_EQ(QTE_FindObjectHotkeyManager("DocCommands.Nowhere.Extra"), set);
    EXPECT_EQ(QTE_FindObjectHotkeyManager("DocCommands.Extra"), nullptr);
}

TEST(HotkeyTree, ActionKeysBeyondTheRecordAreNotRead)
{
    HotkeyTreeScope tree;
    QTE_ObjectHotkeyManager* set = QTE_CreateObjectHotkeyManager("DocCommands.Test", "");
    qteHotkeyAction_s action = {};
    for (int i = 0; i < MAX_ACTION_KEYS; ++i)
        action.m_Keys[i] = 65 + i;
    // A key count above MAX_ACTION_KEYS is clamped to it, and a negative one gives an empty chord.
    action.m_nKeyCount = 1000;
    snprintf(action.m_szName, sizeof(action.m_szName), "Many");
    set->AddAction(action);
    action.m_nKeyCount = -5;
    snprintf(action.m_szName, sizeof(action.m_szName), "None");
    set->AddAction(action);
    EXPECT_EQ(Find("Many")->m_nChordLength, MAX_ACTION_KEYS);
    EXPECT_EQ(Find("None")->m_nChordLength, 0);
}

TEST(HotkeyTree, TwoHundredFiftySixthCommandEndsTheProgram)
{
    AppDirectoryScope app;
    HotkeyTreeScope tree;
    QTE_ObjectHotkeyManager* set = QTE_CreateObjectHotkeyManager("DocCommands.Full", "");
    // One below MAX_ACTIONS_PER_OBJECT fills the set to 255 commands, so the next one hits the
    // limit.
    FillSet(set, MAX_ACTIONS_PER_OBJECT - 1);
    EXPECT_EQ(set->m_pGroupDescriptor->m_pChilds.count, 255u);
    GTEST_FLAG_SET(death_test_style, "fast");
    // The fast style forks the child straight from here. The child logs the failed condition and a
    // message, then ends with FATAL_STATUS_SEEN_BY_PARENT, and the parent reads the log back
    // afterwards.
    EXPECT_EXIT(FillSet(set, 1), testing::ExitedWithCode(FATAL_STATUS_SEEN_BY_PARENT), "");
    EXPECT_EQ(app.read("conlog.txt"),
              "m_pGroupDescriptor->m_pChilds.m_nItemCount == MAX_ACTIONS_PER_OBJECT\n "
              "Попросите Brennick'a увеличить размер MAX_ACTIONS_PER_OBJECT\n");
}

TEST(HotkeyTree, ShortCutAndChordConvertBothWays)
{
    struct Case
    {
        std::vector<uint8_t> chord;
        uint16_t shortCut;
        std::vector<uint8_t> chordBack;
    };
    // Modifiers come back in a fixed order, Ctrl, Alt then Shift, as 17, 18, 16; an empty chord
    // gives shortcut 0 and comes back as the chord {0}.
    const Case cases[] = {
        {{17, 84}, SHORTCUT_CTRL | 84, {17, 84}},
        {{16, 90}, SHORTCUT_SHIFT | 90, {16, 90}},
        {{16, 18, 17, 65}, SHORTCUT_CTRL | SHORTCUT_ALT | SHORTCUT_SHIFT | 65, {17, 18, 16, 65}},
        // Only modifiers before the main key count; other earlier keys are lost.
        {{65, 66}, 66, {66}},
        {{}, 0, {0}},
    };
    HotkeyTreeScope tree;
    qteHotkeyDescriptor_s* node = QTE_CreateHotkeyCommandNode("Probe", "", nullptr);
    for (const Case& c : cases)
    {
        SetChord(node, c.chord);
        node->m_ShortCut = QTE_ChordToShortCut(node);
        EXPECT_EQ(node->m_ShortCut, c.shortCut);
        QTE_ShortCutToChord(node);
        EXPECT_EQ(Chord(node), c.chordBack);
    }
    qteHotkeyDescriptor_s* group = Find("Main");
    // Main is a group, so the shortcut is not turned into a chord.
    group->m_ShortCut = SHORTCUT_CTRL | 65;
    QTE_ShortCutToChord(group);
    EXPECT_EQ(group->m_nChordLength, 0) << "groups keep no chord";
}

TEST(HotkeyTree, ChordStopsAtTwentyFourCodes)
{
    HotkeyTreeScope tree;
    qteHotkeyDescriptor_s* node = QTE_CreateHotkeyCommandNode("Long", "", nullptr);
    // Each of the first MAX_HOTKEY_CHORD codes is accepted; the next returns false and leaves the
    // chord as it was.
    for (int i = 0; i < MAX_HOTKEY_CHORD; ++i)
        EXPECT_TRUE(QTE_AppendHotkeyCode(node, static_cast<uint8_t>(i + 1)));
    EXPECT_FALSE(QTE_AppendHotkeyCode(node, 99));
    EXPECT_EQ(node->m_nChordLength, MAX_HOTKEY_CHORD);
    EXPECT_EQ(node->m_Chord[MAX_HOTKEY_CHORD - 1], MAX_HOTKEY_CHORD);
}

TEST(HotkeyTree, MenuBecomesGroupsAndCommandsWithItsShortcuts)
{
    HotkeyTreeScope tree;
    FakeMenuNode menu("MainMenu", "");
    FakeMenuNode& file = menu.add("miFile", "Файл");
    file.add("miNew", "Новая карта", SHORTCUT_CTRL | 'N');
    file.add("N1", "-");
    file.add("miSave", "Сохранить", SHORTCUT_CTRL | SHORTCUT_SHIFT | 'S');
    FakeMenuNode& recent = file.add("miRecent", "Последние");
    recent.add("miRecent1", "a.tqm");
    menu.add("miAbout", "О программе", 112);

    // Import turns sub-menus into groups and other items into commands and skips separators. It
    // copies each item's shortcut into m_ShortCut and m_DefaultShortCut, derives the chord from it
    // and keeps a pointer to the item.
    QTE_ImportMenuHotkeys(&menu, QTE_GetMenuCommandsNode());

    const qteHotkeyDescriptor_s* menuCommands = QTE_GetMenuCommandsNode();
    ASSERT_EQ(menuCommands->m_pChilds.count, 2u);
    const qteHotkeyDescriptor_s* fileGroup = menuCommands->m_pChilds[0];
    EXPECT_STREQ(fileGroup->m_szName, "miFile");
    EXPECT_STREQ(fileGroup->m_szCaption, "Файл");
    EXPECT_EQ(fileGroup->m_nFlags, HOTKEY_GROUP);
    ASSERT_EQ(fileGroup->m_pChilds.count, 3u) << "the separator is skipped";
    const qteHotkeyDescriptor_s* save = fileGroup->m_pChilds[1];
    EXPECT_STREQ(save->m_szName, "miSave");
    EXPECT_EQ(save->m_ShortCut, SHORTCUT_CTRL | SHORTCUT_SHIFT | 'S');
    EXPECT_EQ(save->m_DefaultShortCut, save->m_ShortCut);
    EXPECT_EQ(Chord(save), (std::vector<uint8_t>{17, 16, 'S'}));
    EXPECT_EQ(save->m_pMenuItem, file.Child(2));
    EXPECT_EQ(save->m_nCommandId, 0);
    EXPECT_EQ(save->m_nFlags, 0u);
    EXPECT_EQ(fileGroup->m_pChilds[2]->m_nFlags, HOTKEY_GROUP);
    EXPECT_STREQ(fileGroup->m_pChilds[2]->m_pChilds[0]->m_szName, "miRecent1");
    // An item without a shortcut gets the chord of key 0, which never matches.
    EXPECT_EQ(Chord(fileGroup->m_pChilds[2]->m_pChilds[0]), std::vector<uint8_t>{0});
    // miAbout's raw shortcut 112 becomes a one-code chord.
    EXPECT_EQ(Chord(menuCommands->m_pChilds[1]), std::vector<uint8_t>{112});
}

TEST(HotkeyTree, AppliedChordReachesTheMenuItemAndSortsTheGroup)
{
    HotkeyTreeScope tree;
    FakeMenuNode menu("MainMenu", "");
    FakeMenuNode& edit = menu.add("miEdit", "Правка");
    edit.add("miUndo", "Отменить", 'Z');
    edit.add("miEntity", "В сущность", 'T');
    QTE_ImportMenuHotkeys(&menu, QTE_GetMenuCommandsNode());

    qteHotkeyDescriptor_s* entity = Find("miEntity");
    SetChord(entity, {17, 84});
    // Applying sends the chord to the menu item as a shortcut, stores it on the node and resorts
    // the group, so the two-code chord moves ahead of miUndo.
    QTE_ApplyHotkeyChord(entity);
    EXPECT_EQ(edit.Child(1)->ShortCut(), SHORTCUT_CTRL | 84);
    EXPECT_EQ(entity->m_ShortCut, SHORTCUT_CTRL | 84);
    EXPECT_EQ(Find("miEdit")->m_pChilds[0], entity) << "longest chord first";

    // A removed key leaves the item without a shortcut.
    entity->m_nChordLength = 0;
    // With the chord emptied, miUndo's single code is again the longest chord in the group.
    QTE_ApplyHotkeyChord(entity);
    EXPECT_EQ(edit.Child(1)->ShortCut(), 0);
    EXPECT_STREQ(Find("miEdit")->m_pChilds[0]->m_szName, "miUndo");
}

TEST(HotkeyTree, RestoreDefaultsUndoesEveryChange)
{
    HotkeyTreeScope tree;
    FakeMenuNode menu("MainMenu", "");
    menu.add("miOpen", "Открыть", SHORTCUT_CTRL | 'O');
    QTE_ImportMenuHotkeys(&menu, QTE_GetMenuCommandsNode());

    qteHotkeyDescriptor_s* open = Find("miOpen");
    SetChord(open, {112});
    QTE_ApplyHotkeyChord(open);
    EXPECT_EQ(menu.Child(0)->ShortCut(), 112);
    qteHotkeyDescriptor_s* entity = Find("TurnToEntity");
    SetChord(entity, {18, 69});
    QTE_ApplyHotkeyChord(entity);

    // Restoring resets the menu item's shortcut and the chords of both the menu command and the
    // document commands.
    QTE_RestoreDefaultHotkeys();
    EXPECT_EQ(menu.Child(0)->ShortCut(), SHORTCUT_CTRL | 'O');
    EXPECT_EQ(Chord(open), (std::vector<uint8_t>{17, 'O'}));
    EXPECT_EQ(Chord(entity), (std::vector<uint8_t>{17, 84}));
    EXPECT_EQ(Chord(Find("CamForward")), std::vector<uint8_t>{87});
}

TEST(HotkeyTree, OverlongNameIsCutWithAMessage)
{
    AppDirectoryScope app;
    HotkeyTreeScope tree;
    std::string name(300, 'n');
    qteHotkeyDescriptor_s* node = QTE_CreateHotkeyCommandNode(name.c_str(), "", nullptr);
    // A 300-character name is cut to 255 characters, and a message is logged.
    EXPECT_EQ(strlen(node->m_szName), 255u);
    EXPECT_NE(app.read("conlog.txt").find("QTE_CreateHotkeyNode(): слишком длинный текст"),
              std::string::npos);
}

TEST(HotkeyTree, FreedTreeNoLongerExists)
{
    {
        HotkeyTreeScope tree;
    }
    // When the scope ends, the tree, the menu group, the node list and the set registry are all
    // gone.
    EXPECT_EQ(QTE_GetHotkeyTreeRoot(), nullptr);
    EXPECT_EQ(QTE_GetMenuCommandsNode(), nullptr);
    EXPECT_EQ(QTE_GetHotkeyNodeCount(), 0);
    EXPECT_EQ(QTE_FindObjectHotkeyManager("DocCommands.Main"), nullptr);
}
