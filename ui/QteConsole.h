#pragma once

#include "core/ConsolePane.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QPlainTextEdit;

// The console window: its log pane shows every console line, the command field runs lines, and the
// completion list offers the variables and commands whose names contain the typed text.
class TQteConsole : public QWidget, private QTE_ConsolePane
{
public:
    // Registers the built-in commands and makes itself the console window pane. The window stays on top
    // of mainForm and is centred on it when shown.
    explicit TQteConsole(QWidget* mainForm = nullptr);
    ~TQteConsole() override;

    QPlainTextEdit* reConsole;
    QLineEdit* edCommand;
    QPushButton* btExecute;
    QListWidget* lbAutoComplete;

    // Runs the command field's line.
    void btExecuteClick();
    // Refills the completion list for the command field's text.
    void edCommandChange();
    // Empties the log pane (the clear command).
    void ClearLog();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lines come from any thread; the pane itself is the GUI thread's.
    void AppendLine(const char* line) override;
    // Enter, Up and Down in the command field; true when the key was taken.
    bool edCommandKeyDown(int key);
};

// The console window once it is made; the clear command empties its log pane.
extern TQteConsole* qteConsole;
