#pragma once

class EditorDriver;

// The main window's shortcuts typed through the X server under each tool, the pointer resting on the top
// view as a user's rests while working: the start-up screen's new map imports shortcuts.map and is saved as
// shortcuts.tqm; then, for each tool chosen with its button (select, magnify, camera, point entity, brush,
// clipper, vertex, terrain), a player start is placed (one step of the history) and Ctrl+S, Ctrl+Z, Ctrl+S,
// Ctrl+Y, Ctrl+S, [ and ] are typed. Notes "<tool> <keys> <outcome>" for each: "saved" (the file holds
// the player start, the caption has no "*"), "undone", "saved without it", "redone", "saved with it",
// "grid down", "grid back"; another outcome says what was seen instead.
void MainWindowShortcutsUnderEveryTool(EditorDriver& driver);
