#pragma once

#include <cstdio>
#include <string>

class CConfigSection;
class QTE_MenuNode;
struct qteHotkeyDescriptor_s;

// The hotkey tree in editor.cfg: a section per group, "Name = "17,84";" per command (the chord's
// decimal virtual-key codes), after the option sections.

// When the main window is made: imports the main menu under "MenuCommands", then reads the chords.
void QTE_RegisterMenuHotkeys(QTE_MenuNode* mainMenu);
// Reads the chords from editor.cfg in the program folder; without the file the defaults stay.
void QTE_LoadHotkeyManagerKeys();
// Matches the section's subsections and keys to nodes below node and reads their chords.
void QTE_RecursiveParseHotKeyTree(const CConfigSection* section, qteHotkeyDescriptor_s* node);

// Appends the tree's text (the comment lines, then the root with everything below it) to out;
// nothing when the tree no longer exists.
void QTE_WriteHotkeyTree(std::string& out);
// Writes the tree to the open editor.cfg; nothing when the tree no longer exists.
void QTE_SaveHotkeys(FILE* file);
