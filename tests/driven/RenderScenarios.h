#pragma once

class EditorDriver;

// The render plug-in's drawing in the editor's 3D view, over a program folder that RenderGame::Write
// prepared. Each start opens the start-up screen's new map, imports render.map, sets the 3D view to
// render type 6 through its "Режим" button and turns its camera, just above the origin, to each look the
// check needs; each look waits until the screen shows the expected colours where the camera's projection puts
// the points, then saves the screen and notes "pixel <what> <x> <y> <screenshot>" for the test.
// The model and the sprite below the camera, then each sky side straight ahead, then the map's brush
// in front of the sky.
void RenderModelSpriteAndSky(EditorDriver& driver);
// The same map with the model's file gone: the model's place shows its class colour.
void RenderModelPlaceholder(EditorDriver& driver);
