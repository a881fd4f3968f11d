#pragma once

class EditorDriver;

// A map compiled in the running editor: source.map of the program folder imported and saved as room.tqm,
// F9 and "Поехали!" with the configuration's exporter and build programs; once the last compiler's line
// shows on the external output page, the page's text is noted ("output <line>" for each line), and the
// written room.map is imported again and its brushes noted ("brushes room.map <count>").
void CompileMapInEditor(EditorDriver& driver);
