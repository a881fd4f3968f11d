#pragma once

// The script editor's output pane, as the Lua host writes to it. The shell sets the pane at start-up;
// until then, and in tests that set none, the lines go to the console.
class QTE_ScriptOutputPane
{
public:
    // Appends one line (without its line end) and scrolls to it.
    virtual void AppendLine(const char* line) = 0;

protected:
    ~QTE_ScriptOutputPane() = default;
};

// Null goes back to the console.
void QTE_SetScriptOutputPane(QTE_ScriptOutputPane* pane);

// Formats the text and appends it as one line to the script editor's output.
void QTE_ScriptPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
