#pragma once

class EditorDriver;

// Every configuration deleted under a map that uses one, each step through the X server: Ctrl+N makes a
// map of "Half-Life"; Инструменты > Настройки..., "Добавить", "Second" typed, "Ок" (each plug-in role noted
// as "<key> page <identity shown> file <identity in configs/config0000.cfg>"); "Удалить" and "Да" for
// Second, then for Half-Life; once the page stands still, what its fields show is checked on the screen
// ("<field> marks <pixels>") and which of its controls act; Escape and "Нет" to the restart; F9 on the
// map, whose box is noted ("box <text>", its line breaks as " | ") and closed with OK.
void DeletedGameConfigsOnThePageAndAtCompile(EditorDriver& driver);
// Started with a map and no configuration: "Нет" to the question that offers to make one, clicked
// through the X server (noted: "question <text>"); the box that follows is noted ("box <text>") and closed
// with OK. Then the update check the start may have begun is noted: "updates <checking or idle> status
// "<the updates window's status>".".
void MapArgumentWithoutGameConfig(EditorDriver& driver);
