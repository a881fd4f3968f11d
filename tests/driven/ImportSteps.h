#pragma once

#include "tests/support/EditorDriver.h"

#include <string>
#include <vector>

class QTE_BrushObject;
class QTE_Entity;
struct Vector;

// The start-up screen's new map (the compact-layout question, which a program folder's first start asks,
// answered No), then the map file of that name in the program folder imported through the Valve 220
// plug-in; the last step waits until imported holds.
void ImportIntoNewMap(EditorDriver& driver, const std::string& mapName, EditorDriver::State imported);
// The first entity of the class in the active map; null when it has none.
QTE_Entity* ActiveMapEntity(const char* className);
// The first brush of the active map; null when it has none.
QTE_BrushObject* ActiveMapBrush();
// A click in the active map's top view on the world point.
void ClickInTopView(const Vector& world);
// Файл > Сохранить как, the active map saved under the name in the program folder; the last step waits
// until the dialog has gone and the map is marked saved.
void SaveMapAs(EditorDriver& driver, const std::string& name);
// The entries of the main window's history list, joined by "|".
std::string HistoryListText();
// Escape typed into the properties window; the step ends once the window has closed.
void EscapeFromPropertiesWindow(EditorDriver& driver);
// The chord typed into the main window; the step ends once the state holds.
void MainWindowChord(EditorDriver& driver, const char* name, std::vector<const char*> keys,
                     EditorDriver::State until);
// The start-up screen's new map (the compact-layout question answered No); the last step waits until its
// window is active.
void NewMapFromStartupScreen(EditorDriver& driver);
// The same up to the import's file dialog, which the last step waits for.
void OpenImportDialogOfNewMap(EditorDriver& driver);
