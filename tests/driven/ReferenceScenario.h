#pragma once

#include <cstdint>

class EditorDriver;

// The reference picture of the XY view, set as a user sets it: the right button in the view,
// "Загрузить рефренс...", the picture's path and a corner inside the view typed, "Применить изменения",
// "Ок". Once the screen shows the picture under the view's grid, the screen is saved and the scenario
// notes "pixel picture <x> <y> <screenshot>" for a point showing the picture, "pixel line <x> <y>
// <screenshot>" for a point of the picture's area that a grid line crosses, and "share <percent>" for
// the part of the area that shows the picture.
void ReferenceUnderTheGrid(EditorDriver& driver);

namespace ReferenceScene
{
// A picture of one colour in the program folder, which the test writes.
constexpr const char* PICTURE_FILE = "reference.png";
constexpr int PICTURE_WIDTH = 512;
constexpr int PICTURE_HEIGHT = 256;
constexpr uint8_t PICTURE_COLOUR[3] = {200, 40, 160};
} // namespace ReferenceScene
