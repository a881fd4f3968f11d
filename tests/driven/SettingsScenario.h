#pragma once

class EditorDriver;

// The field of view changed through the settings window of the running editor. A new map from the
// start-up screen; once its views are drawn and still, the screen is saved. Then "Настройки...", the page
// "Вид", its bar "Угол обзора" moved by keys, the window closed with Escape. Once the views are drawn and
// still again and the 3D view's area differs, the screen is saved again. The scenario notes
// "view3d <x> <y> <width> <height> <before> <after>" (the 3D view's area on the screen and the two
// screenshots) and "cfg <line>", the field of view's line of editor.cfg right after the window closed.
void SettingsFieldOfView(EditorDriver& driver);

namespace SettingsScene
{
// The bar moves by this many page steps of a degree each, to this angle.
constexpr int PAGE_STEPS_DOWN = 20;
constexpr const char* MOVED_FOV_LINE = "m_flFov = 77.500;";
} // namespace SettingsScene
