#pragma once

class EditorDriver;

// Two maps, a new one with a brush and keys.map of the program folder imported, the imported one in
// front; Файл > "Выход..." then asks, and the question is answered through the X server: Нет drops the
// new map, Да (save) saves it as m.tqm through the save dialog; the editor ends, and a second question
// fails the run. Notes the question ("question <text>") and the window in front while it shows
// ("front <caption>").
void ExitNamesEachMapInFront(EditorDriver& driver, bool save);

// The map given on the command line as <program folder>/sub/../m.tqm, closed, then opened again as m.tqm
// through Файл > "Открыть..."; notes each item of "Последние файлы" ("recent <path>"), the items the
// "Карта" menu shows when clicked open through the X server ("map item <caption>") and the buttons the
// tool bar "Основные инструменты" shows ("tool <component name>"), then ends the editor.
void RecentMapOpenedTwoWays(EditorDriver& driver);

// The start on a screen of 16-bit colour under a window manager that keeps the splash on top: the box
// that says the views cannot draw comes while the splash shows; its OK button is seen on the screen
// ("ok button seen"; a run that never sees it fails, telling how much of the button showed and where the
// screenshot lies), a click on it through the X server lets the start go on to the main window, and the
// editor ends. Notes whether the splash showed with the box
// ("splash shown" or "splash hidden") and the box's text ("box <text>").
void StartBoxOverSplash(EditorDriver& driver);
