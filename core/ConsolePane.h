#pragma once

// A window pane that receives console lines. The console window and the main window fill these in
// when they are made; until then lines reach conlog.txt only.
class QTE_ConsolePane
{
public:
    virtual ~QTE_ConsolePane() = default;
    // Called under the console output lock, on the thread that printed; the pane hands the line to
    // its own thread when it must.
    virtual void AppendLine(const char* line) = 0;
};

// The console window's log pane (written by ConPrintf, QTE_Printf and QTE_FatalError).
void QTE_SetConsoleWindowPane(QTE_ConsolePane* pane);
// The main window's console pane `reConsole` (written by QTE_Printf only).
void QTE_SetMainConsolePane(QTE_ConsolePane* pane);
