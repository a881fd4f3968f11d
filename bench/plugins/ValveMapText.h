#pragma once

#include <string>

// A generated Half-Life v220 map of 2,700 brushes (2,300 of six faces and 400 of eight: 17,000 faces)
// and 300 entities: the worldspawn, 150 brush entities of four brushes each and 149 point entities.
constexpr int VALVE_MAP_BRUSHES = 2700;
constexpr int VALVE_MAP_ENTITIES = 300;
constexpr int VALVE_MAP_BRUSH_ENTITIES = 150;

// The entity owning the brush (0, the worldspawn, for world brushes).
int ValveMapOwnerOf(int brush);
// 6 or 8.
int ValveMapFaceCountOf(int brush);
// The map's text.
std::string ValveMapText();
