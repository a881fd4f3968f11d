#pragma once

#include "tests/support/EditorDriver.h"

#include <string>

class QTE_Entity;

// The start-up screen's new map (the compact-layout question, which a program folder's first start asks,
// answered No), then the map file of that name in the program folder imported through the Valve 220
// plug-in; the last step waits until imported holds.
void ImportIntoNewMap(EditorDriver& driver, const std::string& mapName, EditorDriver::State imported);
// The first entity of the class in the active map; null when it has none.
QTE_Entity* ActiveMapEntity(const char* className);
// The start-up screen's new map (the compact-layout question answered No); the last step waits until its
// window is active.
void NewMapFromStartupScreen(EditorDriver& driver);
// The same up to the import's file dialog, which the last step waits for.
void OpenImportDialogOfNewMap(EditorDriver& driver);
