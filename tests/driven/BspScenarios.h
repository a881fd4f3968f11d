#pragma once

class EditorDriver;

// A compiled map through the render plug-in's File > Import and File > Export items: floor.bsp of the
// program folder imported; once its views are drawn, the main window's picture is saved and the screen
// points of its floor and brush entity noted for the test; the map exported as out.bsp, which is then
// imported again, and the entities of both imports noted.
void BspImportExport(EditorDriver& driver);
// floor.bsp imported; Инструменты opened and "Приостановить потоки" shown with clicks, both menus closed
// with Escape typed through the X server as a quick tap (its release sent while the menu takes the
// press), W tapped, then "Возобновить потоки" clicked. W is then held over the 3D view of that map, and of a
// new map: each time
// "<map> flies" or "<map> stands" is noted.
void BspPauseEscapeThenFly(EditorDriver& driver);

// Where the map's faces are, for the test that builds it and the scenario that looks at them.
namespace BspScene
{
// A square floor facing up, centred on the origin, as wide as one face of a compiled map may be.
constexpr float FLOOR_HALF = 128.0f;
constexpr float FLOOR_Z = -64.0f;
// The brush entity's model: one face facing up, over the floor.
constexpr float SUBMODEL_MINS[3] = {32.0f, -32.0f, -32.0f};
constexpr float SUBMODEL_MAXS[3] = {96.0f, 32.0f, -32.0f};
} // namespace BspScene
