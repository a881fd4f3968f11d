#pragma once

class EditorDriver;

// The start-up screen shows over the ready main window.
bool StartupScreenShown();
// The compact-layout question, which a program folder's first start asks, answered No; the last step
// waits for the start-up screen.
void DeclineCompactLayout(EditorDriver& driver);
// The start-up screen closed with its own button: while it shows, the main window takes no input.
void CloseStartupScreen(EditorDriver& driver);
