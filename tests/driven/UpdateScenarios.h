#pragma once

class EditorDriver;

// A start whose update check finds a newer file: the offer is taken, the download completes, a room is
// imported and left unsaved; "Перезапустить" first asks about the map (Cancel keeps the editor), then, the
// map let go, the editor ends through its shutdown and hands over to the updater.
void UpdateDownloadAndRestart(EditorDriver& driver);
// The start after the update: the check finds nothing to offer, and the editor is left.
void UpdateNothingNew(EditorDriver& driver);
