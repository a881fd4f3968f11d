#pragma once

class EditorDriver;

// The first start in a program folder without configurations: the start-up screen's new map asks for
// one, the game configuration wizard makes it (name "Test", the default plug-ins, the game's program
// game/hl.exe and m2.fgd of the program folder), the restart is declined and the editor is left.
void M2ConfigurationThroughWizard(EditorDriver& driver);
