#pragma once

class EditorDriver;
class QTE_Entity;

// The entity of the model class in the active map, made by render.map; null before it is imported.
QTE_Entity* RenderModelEntity();
// The model's entity selected and its properties window opened.
void ModelEntityProperties(EditorDriver& driver);
// In the open properties window: the studio key emptied and the model chosen again in the model browser,
// its preview saved before and after ("preview <what> <screenshot>", what being empty or model).
void ChooseModelInBrowser(EditorDriver& driver);
// In the open properties window: its sound key plays the first tone, then the sound browser, opened from
// it, plays the second and stays open.
void PlaySoundsAndBrowse(EditorDriver& driver);

// The entity properties window's browsers over the game that RenderGame::Write prepared, then the editor
// ended while sounds play. The start-up screen's new map imports render.map; the model's entity is
// selected and its properties opened, the model chosen and the sounds played as above; the editor is told
// to exit while the sound browser still shows, and the map is not saved.
void ObjectPropsBrowsersThenExitWithSounds(EditorDriver& driver);
