#pragma once

class EditorDriver;

// Configurations added and deleted in the settings window: "Настройки..." after the start-up screen is
// closed, the page "Игровые конфигурации", "Добавить" with the name "Вторая", "Ок" (the list noted:
// "configs <entries>", "chosen <entry>"); "Добавить" again with "Second" typed through the X server
// ("typed <name field>"), "Ок"; "Удалить", "Да" (the list noted again), "Применить изменения в игровой
// конфигурации"; the window closed and the restart declined; the caption is noted before the editor is
// left. Checks that configs/config0001.cfg, Second's, stays deleted.
void AddGameConfigInSettings(EditorDriver& driver);
// New from the start-up screen of a later start: the game choice's entries are noted and the choice is
// cancelled.
void NewMapListsGameConfigs(EditorDriver& driver);
