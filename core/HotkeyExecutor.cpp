/*
 * Turns the keyboard state into command ids for one set. A command counts as pressed when
 * QTE_IsHotkeyChordHeld finds its whole chord down and no extra key from 8 to 30 down. m_Fired is
 * indexed like the group's children. It keeps each reported command from being reported again
 * until its release is reported or ResetFired clears it.
 */
#include "core/HotkeyExecutor.h"

#include "core/HotkeyCommandSet.h"
#include "core/HotkeyTree.h"
#include "core/KeyStates.h"

#include <algorithm>

namespace
{
bool ChordHas(const qteHotkeyDescriptor_s* command, int code)
{
    return std::find(command->m_Chord, command->m_Chord + command->m_nChordLength, code) !=
           command->m_Chord + command->m_nChordLength;
}

bool IsCommand(const qteHotkeyDescriptor_s* node)
{
    return !(node->m_nFlags & HOTKEY_GROUP);
}

uint32_t CommandSlots(const QTE_ObjectHotkeyManager* set)
{
    if (!set)
        return 0;
    // m_Fired has 256 slots, so children past the 256th are never looked at.
    return std::min<uint32_t>(set->m_pGroupDescriptor->m_pChilds.count, 256);
}
} // namespace

bool QTE_IsHotkeyChordHeld(const qteHotkeyDescriptor_s* command)
{
    // Without this a command whose key was removed would match every key press.
    if (command->m_nChordLength <= 0)
        return false;
    for (int i = 0; i < command->m_nChordLength; ++i)
    {
        if (!QTE_IsKeyDown(command->m_Chord[i]))
            return false;
    }
    // For example, with the chord 17,90 and code 16 also down, 16 is not in the chord, so the
    // chord is not held.
    for (int code = 8; code <= 30; ++code)
    {
        if (QTE_IsKeyDown(static_cast<uint8_t>(code)) && !ChordHas(command, code))
            return false;
    }
    return true;
}

QTE_HotkeyExecutor::QTE_HotkeyExecutor(const char* setName) : m_pSet(QTE_FindObjectHotkeyManager(setName)) {}

void QTE_HotkeyExecutor::KeyDown(uint8_t code)
{
    m_KeyTable[code] = 1;
}

void QTE_HotkeyExecutor::KeyUp(uint8_t code)
{
    m_KeyTable[code] = 0;
}

int QTE_HotkeyExecutor::PollPress()
{
    uint32_t slots = CommandSlots(m_pSet);
    for (uint32_t i = 0; i < slots; ++i)
    {
        const qteHotkeyDescriptor_s* command = m_pSet->m_pGroupDescriptor->m_pChilds[i];
        // Groups are never reported, so their m_Fired slots stay zero and PollRelease passes over
        // them.
        if (!IsCommand(command) || m_Fired[i] || !QTE_IsHotkeyChordHeld(command))
            continue;
        for (int k = 0; k < command->m_nChordLength; ++k)
            m_KeyTable[command->m_Chord[k]] = 0;
        m_Fired[i] = 1;
        return command->m_nCommandId;
    }
    return -1;
}

int QTE_HotkeyExecutor::PollRelease()
{
    uint32_t slots = CommandSlots(m_pSet);
    for (uint32_t i = 0; i < slots; ++i)
    {
        const qteHotkeyDescriptor_s* command = m_pSet->m_pGroupDescriptor->m_pChilds[i];
        // A command is released once any of its keys goes up or another key from 8 to 30 goes
        // down.
        if (!m_Fired[i] || QTE_IsHotkeyChordHeld(command))
            continue;
        m_Fired[i] = 0;
        return command->m_nCommandId;
    }
    return -1;
}

void QTE_HotkeyExecutor::ResetFired()
{
    uint32_t slots = CommandSlots(m_pSet);
    for (uint32_t i = 0; i < slots; ++i)
    {
        // Held commands keep their mark, so each is reported once until PollRelease sees it let
        // go.
        if (!(m_pSet->m_pGroupDescriptor->m_pChilds[i]->m_nFlags & HOTKEY_HELD))
            m_Fired[i] = 0;
    }
}
