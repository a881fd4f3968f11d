/*
 * Drives a hotkey executor the way the application does. The global key-state table is set first,
 * then the executor sees the event, and its queued ids are drained until -1.
 */
#include "tests/support/HotkeyKeyboard.h"

#include "core/HotkeyTree.h"
#include "core/KeyStates.h"

HotkeyTreeScope::HotkeyTreeScope()
{
    // Key states are cleared on both sides, so no held key carries over between tests.
    QTE_ClearKeyStates();
    QTE_InitHotkeyTree();
}

HotkeyTreeScope::~HotkeyTreeScope()
{
    QTE_FreeHotkeyTree();
    QTE_ClearKeyStates();
}

std::vector<int> PressKey(QTE_HotkeyExecutor& executor, uint8_t code)
{
    QTE_SetKeyDown(code, true);
    executor.KeyDown(code);
    std::vector<int> ids;
    for (int id = executor.PollPress(); id != -1; id = executor.PollPress())
        ids.push_back(id);
    // ResetFired follows only the press drain; releases are drained without it.
    executor.ResetFired();
    return ids;
}

std::vector<int> ReleaseKey(QTE_HotkeyExecutor& executor, uint8_t code)
{
    QTE_SetKeyDown(code, false);
    executor.KeyUp(code);
    std::vector<int> ids;
    for (int id = executor.PollRelease(); id != -1; id = executor.PollRelease())
        ids.push_back(id);
    return ids;
}

std::vector<int> PressChord(QTE_HotkeyExecutor& executor, std::initializer_list<uint8_t> codes)
{
    std::vector<int> ids;
    for (uint8_t code : codes)
        ids = PressKey(executor, code);
    return ids;
}
