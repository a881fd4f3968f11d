#pragma once

#include <string>

class QAction;
class QMenu;

// The editor's map-format plug-ins (Dostrel, Morvi, Kelbor, Sarvin, Tessik) of the program build, linked
// into the test's program folder and loaded as the editor loads its plug-ins at start: their Import and
// Export items join the main window's menus.
void LoadProgramMapPlugins(const std::string& programFolder);

// The menu's item with that caption; null, with a failure, when it has none.
QAction* MenuItemNamed(const QMenu* menu, const char* caption);
