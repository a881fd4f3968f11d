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
