#pragma once

class EditorDriver;

// The editor's first whole use, in three starts over one program folder.
// First start: the plug-ins load in the splash window; the start-up screen's new map gets one brush drawn
// in the top view, is saved as m1, closed and opened again; a .map file (test.map in the program folder)
// is imported; the editor is left.
void M2NewSaveOpenImport(EditorDriver& driver);
// Second start, with the saved map named on the command line: it opens at once, without the start-up
// screen.
void M2MapOnCommandLine(EditorDriver& driver);
// Third start: the start-up screen lists the recent maps; a double click opens the saved one.
void M2RecentMapFromStartupScreen(EditorDriver& driver);
