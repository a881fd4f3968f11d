#pragma once

class EditorDriver;

// Maps of other editors through File > Import: room.rmf, then room.vmf of the program folder; once each
// map's window shows, the progress window is checked gone and the map's brushes noted ("brushes <file>
// <count>").
void ImportRmfAndVmf(EditorDriver& driver);
