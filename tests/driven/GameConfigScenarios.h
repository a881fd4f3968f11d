#pragma once

class EditorDriver;

// A configuration added in the settings window: "Настройки..." after the start-up screen is closed, the
// page "Игровые конфигурации", "Добавить" with the name "Вторая", "Ок", the window closed and the
// restart declined; the caption and the written file are noted before the editor is left.
void AddGameConfigInSettings(EditorDriver& driver);
// New from the start-up screen of a later start: the game choice's entries are noted and the choice is
// cancelled.
void NewMapListsGameConfigs(EditorDriver& driver);
