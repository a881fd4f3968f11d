#pragma once

class EditorDriver;

// The main window's shortcuts typed through the X server under each tool, the pointer resting on the top
// view as a user's rests while working: the start-up screen's new map imports shortcuts.map and is saved as
// shortcuts.tqm; then, for each tool (select, magnify, camera, point entity, brush, clipper, vertex,
// terrain), a player start is placed with the point-entity tool (its button, a click in the top view,
// Enter: one step of the history), the tool is chosen with its button, and Ctrl+S, Ctrl+Z, Ctrl+S, Ctrl+Y,
// Ctrl+S, [ and ] are typed. Every click and key goes through the server, which has a window manager: the
// terrain editor window the terrain tool shows takes the keyboard, and a click on the main window's status
// bar gives it back. Notes "<tool> <keys> <outcome>" for each: "saved" (the file holds the player start,
// the caption has no "*"), "undone", "saved without it", "redone", "saved with it", "grid down",
// "grid back"; another outcome says what was seen instead.
void MainWindowShortcutsUnderEveryTool(EditorDriver& driver);
