#pragma once

#include <QPoint>
#include <string>

class EditorDriver;
class QMenu;

// The menu is up and the X server shows it, so that the keyboard and the pointer go to it.
bool MenuShown(const QMenu* menu);
// The main menu's Инструменты.
QMenu* ToolsMenu();
// The screen point of the middle of the main menu bar's item of that component name.
QPoint MenuBarItemOnScreen(const char* name);
// The screen point of the middle of the menu's item of that component name.
QPoint ItemOnScreen(QMenu* menu, const char* name);
// Инструменты opened with a click on the menu bar.
void OpenToolsStep(EditorDriver& driver);
// A click on the item of the open Инструменты menu.
void ClickToolsItem(const char* name);
// Escape tapped through the X server while the menu shows; the step ends once the menu has gone.
void EscapeStep(EditorDriver& driver, const char* name, const char* menu);
// W pressed through the X server over the 3D view of the active map, held until its camera has moved
// (the step waits for that), then let go, and "<map> flies" noted.
void FlyStep(EditorDriver& driver, const std::string& map);
// W pressed through the X server over the 3D view of the active map while its render thread is paused,
// and held while the driver looks at the map again and again: "<map> stands" noted when neither the camera
// nor the view's pixels changed meanwhile, "<map> moved while paused" when either did; then W is let go.
void PausedStandStep(EditorDriver& driver, const std::string& map);
