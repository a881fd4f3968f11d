#pragma once

class EditorDriver;

// The entity properties window's browsers over the game that RenderGame::Write prepared, then the editor
// ended while sounds play. The start-up screen's new map imports render.map; the model's entity is
// selected and its properties opened. Its studio key is emptied and chosen again in the model browser,
// whose preview is saved before and after the model's file is clicked ("preview <what> <screenshot>",
// what being empty or model); its sound key plays the first tone, then the sound browser, opened from
// it, plays the second; the editor is told to exit while that browser still shows, and
// the map is not saved.
void ObjectPropsBrowsersThenExitWithSounds(EditorDriver& driver);
