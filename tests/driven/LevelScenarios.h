#pragma once

class EditorDriver;

// A large map flown through: large.map of the program folder imported from the start-up screen; once
// its views are drawn and still, the cursor rests over the 3D view and W is held for a second, then
// released. Notes "fly <frames> <milliseconds> <moved>": the document's frame counter's growth while the
// key was down, the time it was down and whether the camera left its place.
void FlyOverLargeMap(EditorDriver& driver);
