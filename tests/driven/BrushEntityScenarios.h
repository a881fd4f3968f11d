#pragma once

class EditorDriver;

// A game that names no default brush entity (as the wizard leaves it), keys.map (a brush and a light)
// imported into the start-up screen's new map, typed through the X server. The brush clicked in the top
// view and "Преобразовать в брашевую сущность": the properties window asks for the class, modally; Down in
// its class box chooses the first solid class, Escape closes it. Ctrl+Z and Ctrl+Y then. The light clicked,
// "Свойства объекта", a click where the Pitch line stands, -45 and Enter typed, Escape. The map is saved
// as before.tqm (imported), door.tqm (the entity made), undone.tqm, redone.tqm, light.tqm (the light's
// window open) and pitch.tqm (after the typing), in the program folder. Notes "asked <modal> <class box
// index>", "classes <names>", "history <entries>", "pitch line <shown> dial <angle>", "angles <key or
// none>" and "note <the text in place of the dials>".
void DoorClassChosenThenLightPitchTyped(EditorDriver& driver);
