/*
 * Drives QTE_HotkeyExecutor with simulated key presses and releases from the test keyboard helpers
 * and compares the command ids each event returns. Every test builds the default hotkey tree
 * inside a HotkeyTreeScope, then creates an executor for a set named by its dotted path. Held
 * commands such as CamForward's id 1000 on W report once on press and once on release, while
 * Go3DNav's id 0 on Z reports on every press. Longer chords win over their main key alone, keys 8
 * to 30 held outside a chord block it, and unknown or group-only sets report nothing.
 */
#include "core/HotkeyExecutor.h"

#include "core/HotkeyCommandSet.h"
#include "core/HotkeyTree.h"
#include "core/KeyStates.h"
#include "tests/support/HotkeyKeyboard.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

using Ids = std::vector<int>;

namespace
{
constexpr uint8_t KEY_W = 87;
constexpr uint8_t KEY_Z = 90;

// Builds one action from the keys in order, the name, the id and the flags, and adds it to the
// set, so a test can give commands to a set of its own.
void AddCommand(QTE_ObjectHotkeyManager* set, const char* name, std::initializer_list<int> keys, int id,
                uint32_t flags)
{
    qteHotkeyAction_s action = {};
    for (int key : keys)
        action.m_Keys[action.m_nKeyCount++] = key;
    snprintf(action.m_szName, sizeof(action.m_szName), "%s", name);
    action.m_nCommandId = id;
    action.m_nFlags = flags;
    set->AddAction(action);
}
} // namespace

TEST(HotkeyExecutor, HeldCommandReportsOnceOnPressAndOnceOnRelease)
{
    HotkeyTreeScope tree;
    QTE_HotkeyExecutor executor("DocCommands.Main");
    EXPECT_EQ(PressKey(executor, KEY_W), Ids{1000});
    // The keyboard's repeat sends further key-press events while W stays down.
    EXPECT_EQ(PressKey(executor, KEY_W), Ids{});
    EXPECT_EQ(PressKey(executor, KEY_W), Ids{});
    EXPECT_EQ(ReleaseKey(executor, KEY_W), Ids{1000});
    // W is already up, so a second release reports nothing.
    EXPECT_EQ(ReleaseKey(executor, KEY_W), Ids{});
}

TEST(HotkeyExecutor, OrdinaryCommandRepeatsOnEveryPressAndNeverOnRelease)
{
    HotkeyTreeScope tree;
    QTE_HotkeyExecutor executor("DocCommands.Main");
    for (int repeat = 0; repeat < 3; ++repeat)
        EXPECT_EQ(PressKey(executor, KEY_Z), Ids{0}) << repeat;
    EXPECT_EQ(ReleaseKey(executor, KEY_Z), Ids{});
}

TEST(HotkeyExecutor, KeysFromEightToThirtyMustBeUpUnlessInTheChord)
{
    HotkeyTreeScope tree;
    QTE_HotkeyExecutor executor("DocCommands.Main");
    // Key states are cleared before each code, so only that one key and Z are down during the
    // press.
    for (int code = 8; code <= 30; ++code)
    {
        QTE_ClearKeyStates();
        QTE_SetKeyDown(static_cast<uint8_t>(code), true);
        Ids ids = PressKey(executor, KEY_Z);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 0) << "Z matched with key " << code << " down";
    }
    // Keys outside that range do not stand in the way.
    for (int code : {7, 31, 91, 192})
    {
        QTE_ClearKeyStates();
        QTE_SetKeyDown(static_cast<uint8_t>(code), true);
        Ids ids = PressKey(executor, KEY_Z);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 1) << code;
    }
    // Key states are shared, so they are cleared to keep them out of later tests.
    QTE_ClearKeyStates();
}

TEST(HotkeyExecutor, ChordWithCtrlWinsOverItsMainKeyAlone)
{
    HotkeyTreeScope tree;
    QTE_ObjectHotkeyManager* set = QTE_CreateObjectHotkeyManager("DocCommands.Undo", "Отмена");
    AddCommand(set, "Plain", {KEY_Z}, 1, 0);
    AddCommand(set, "WithCtrl", {VK_CONTROL, KEY_Z}, 2, 0);
    QTE_HotkeyExecutor executor("DocCommands.Undo");

    EXPECT_EQ(PressChord(executor, {VK_CONTROL, KEY_Z}), Ids{2});
    // Both keys are released so that Ctrl is up before Z is pressed alone.
    ReleaseKey(executor, KEY_Z);
    ReleaseKey(executor, VK_CONTROL);
    EXPECT_EQ(PressKey(executor, KEY_Z), Ids{1});
}

TEST(HotkeyExecutor, SeveralHeldChordsAreReportedTogether)
{
    HotkeyTreeScope tree;
    QTE_HotkeyExecutor executor("DocCommands.Main");
    EXPECT_EQ(PressKey(executor, KEY_W), Ids{1000});
    // A (CamLeft) joins while W is held: only the new chord is reported.
    EXPECT_EQ(PressKey(executor, 65), Ids{1001});
    EXPECT_EQ(ReleaseKey(executor, KEY_W), Ids{1000});
    EXPECT_EQ(ReleaseKey(executor, 65), Ids{1001});
}

TEST(HotkeyExecutor, RemovedKeyNeverMatches)
{
    HotkeyTreeScope tree;
    qteHotkeyDescriptor_s* go3d = QTE_FindHotkeyNode("Go3DNav", QTE_GetHotkeyTreeRoot());
    // A chord length of 0 applied through QTE_ApplyHotkeyChord removes Go3DNav's key, which is Z
    // in the default tree.
    go3d->m_nChordLength = 0;
    QTE_ApplyHotkeyChord(go3d);
    QTE_HotkeyExecutor executor("DocCommands.Main");
    EXPECT_EQ(PressKey(executor, KEY_W), Ids{1000});
    EXPECT_EQ(PressKey(executor, KEY_Z), Ids{});
    ReleaseKey(executor, KEY_W);
    ReleaseKey(executor, KEY_Z);
}

TEST(HotkeyExecutor, UnknownSetHoldsNothingAndReportsNothing)
{
    HotkeyTreeScope tree;
    QTE_HotkeyExecutor executor("DocCommands.Nowhere");
    EXPECT_EQ(executor.Set(), nullptr);
    EXPECT_EQ(PressKey(executor, KEY_W), Ids{});
    EXPECT_EQ(ReleaseKey(executor, KEY_W), Ids{});
}

TEST(HotkeyExecutor, GroupOfSetsReportsNothing)
{
    HotkeyTreeScope tree;
    // "DocCommands.Tools" holds the tool sets' groups, not commands.
    QTE_HotkeyExecutor executor("DocCommands.Tools");
    ASSERT_NE(executor.Set(), nullptr);
    // The set is found, but it holds groups, so no key reports an id.
    EXPECT_EQ(PressKey(executor, 13), Ids{});
    EXPECT_EQ(ReleaseKey(executor, 13), Ids{});
}
