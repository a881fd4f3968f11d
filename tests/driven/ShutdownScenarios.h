#pragma once

class EditorDriver;

// Every form and browser opened once and closed again over the game that RenderGame::Write prepared:
// render.map imported through the menu, the model's properties with the model and sound browsers, the
// about window, the map's statistics and objects, object insertion, the script editor, the settings,
// the updates window, the compile window, the texture browser, texture replacement and application, the
// entity graph editor, the terrain editor and the console; the map is saved as forms.tqm. Then Файл >
// "Выход...".
void EveryFormThenExit(EditorDriver& driver);
// A start whose update check finds a newer file: the offer is taken and the download completes; then the
// same forms, import and save, and the updates window's "Перезапустить".
void EveryFormThenUpdateRestart(EditorDriver& driver);

// A signal sent to the editor while a modal window waits for the user: the first start's compact-layout
// question (SIGINT; the start-up screen comes after it), the start-up screen (SIGTERM) or the settings
// window opened from the menu (SIGTERM). The editor ends by itself from there.
void SignalAtCompactLayoutQuestion(EditorDriver& driver);
void SignalAtStartupScreen(EditorDriver& driver);
void SignalInSettings(EditorDriver& driver);
