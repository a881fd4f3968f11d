#pragma once

class EditorDriver;

// The properties window's number fields of a light, typed and clicked through the X server as a user does,
// over a program folder holding light.map (a light whose class has no "angles" key and a brightness of
// "255 255 128 200"). The start-up screen's new map imports it; the light is clicked in the top view and
// Alt+Enter opens its window. On Ключи, Добавить and the new key named "angles" with the value "0 90 0",
// then the value changed to "0 45 0", each seen on Параметры; a click in Pitch and "10", Enter; Ctrl+Z and
// Ctrl+Y in the main window, then Ctrl+Z twice more and Ctrl+Y (back to "0 45 0"); a click in Pitch and
// "-45", Enter; Ctrl+Z, Ctrl+Y; Brightness chosen in the list, a click in its number and "-", Enter; a
// click in Roll and "x". After each change the window's "fields <Pitch> <Yaw> <Roll>" and "angles <key>"
// are noted (the brightness as "light <key>" and "intensity <its line>", the refused key as "tooltip <the
// text shown, empty when none>"); the map is saved
// as keys.tqm (the key "0 45 0"), pitch.tqm, undone.tqm, redone.tqm, minus.tqm, minus-undone.tqm,
// minus-redone.tqm and brightness.tqm in the program folder.
void LightNumberFieldsTypedAfterAClick(EditorDriver& driver);

// A point entity's place and class changed in its properties window, over a program folder holding
// target.map (an info_target, drawn in magenta, at -64 -64 0, in a game whose classes also hold a light
// of brightness 200). The start-up screen's new map imports it; the entity is clicked in the top view and
// Alt+Enter opens its window. On Ключи its "origin" is typed as "64 -64 0"; then, after Ctrl+A has centred
// the views on the selection, "3000 3000 0", far from where it stood, and Ctrl+A again; then, on
// Параметры, Down in the class list makes it a light, and Ctrl+A. After each change, and again after
// Ctrl+Z and Ctrl+Y in the main window (but for the far move), the top view is noted as "<what> box
// yes|no": whether the box gizmo's handles show around the entity. Far away, a click on an empty spot
// beside the entity is noted as "beside selected N drawn yes|no" (the selection's count, and whether the
// top view draws the entity's outline), then a click on the entity as "on it selected N". The map is saved
// as light.tqm after the class change and as light-redone.tqm after its redo.
void PointEntityPlaceAndClassTyped(EditorDriver& driver);
