#pragma once

class EditorDriver;

// The Delete and Escape keys of a map imported after Enter chose its file, typed through the X server as
// a user types them: Delete and Escape pressed and let go at once (as xdotool sends them), Enter let go
// only once the dialog it closed is gone, so that its release reaches another window. The start-up
// screen's new map imports keys.map (a brush and a light); the light is clicked in the top view and Delete
// pressed, then the brush is clicked and Escape pressed. Notes "entities N", "selected N" after Delete and
// "selected N" after Escape.
void DeleteAndEscapeAfterEnterInTheFileDialog(EditorDriver& driver);

// Enter pressed in the editor's window and let go while another program's window had the keyboard, so that
// its release never reaches the editor; then the light of keys.map is clicked in the top view and Delete
// pressed. Notes "entities N" and "selected N" after Delete.
void DeleteAfterEnterWasLetGoInAnotherWindow(EditorDriver& driver);

// Вид > "Отцентровать вьюпорты" chosen with Enter, whose release goes to the closing menu; then the light
// of keys.map is clicked in the top view and Delete pressed. Notes "entities N" and "selected N" after
// Delete.
void DeleteAfterEnterChoseAMenuItem(EditorDriver& driver);
