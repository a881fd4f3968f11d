#pragma once

class EditorDriver;

// A map compiled in the running editor: source.map of the program folder imported and saved as room.tqm,
// F9 and "Поехали!" with the configuration's exporter and build programs; once the external output page
// ends with the line that tells how the compile ended, the page's text is noted ("output <line>" for each
// line). F9 again: once the compile window shows, with that line drawn in it, the line is noted
// ("state <line>"), and "Отмена". The written room.map is imported again and its brushes noted
// ("brushes room.map <count>").
void CompileMapInEditor(EditorDriver& driver);
// room.tqm, given on the command line of a later start, compiled again: F9 and a click on "Поехали!"
// through the X server. A question about the export's file is noted ("question <text>") and answered with
// Enter, its default. Once the external output page ends with a line, its text is noted as above, and the
// line under the compile window's commands once it is drawn ("state <line>"), F9 showing the window again
// when the compile closed it; then "Отмена".
void CompileMapAfterRestart(EditorDriver& driver);
