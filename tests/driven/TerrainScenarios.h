#pragma once

class EditorDriver;

// The terrain tool in the editor, over a program folder holding terrain.map (a world without brushes):
// the start-up screen's new map imports it; the terrain button shows the terrain editor window; a box is
// drawn in the top view from (0, 0) to (512, 512) and Enter fills it with terrain; a click on it in the
// top view makes its top face the edited one; "btRaiseLower" is pressed and the left button held over
// the middle of the 3D view, which looks straight down on the terrain, until the vertices under it rose.
// The screen is saved before a face is edited (no picture) and while the button is held, each noted as
// "screen <what> <path> <left> <top> <width> <height>" with the 3D view's rectangle on the screen. The
// map is saved as t1.tqm, closed and opened again; the top face read back is noted as
// "raised <count of grid vertices above z = 64> <highest z>".
void TerrainRaisedAndSaved(EditorDriver& driver);
