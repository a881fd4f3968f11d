#pragma once

#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"

#include <QImage>

#include <string>
#include <vector>

class QAbstractButton;
class QToolButton;

// The editor's look before any window is made: the style "Carbon" and Qt's own texts in Russian.
struct EditorLook
{
    EditorLook();
};

// The main window as the editor shows it on the suite's X screen.
class ShellScreen : EditorLook, public MainWindowFixture
{
protected:
    ShellScreen();

    // The user presses the button with the left mouse button.
    static void Click(QAbstractButton* button);
    // The user makes a new map with the "Новый файл" button, for the one game there is.
    void NewMap();
    // The user picks the right-hand arrangement of that tab.
    void ChooseRightTab(int index);
    // The main window's buttons of that bar, in the bar's order.
    std::vector<QToolButton*> BarButtons(const char* bar) const;

    ScriptedQuestions prompts;
};

// The failures, one a line, for a test's message.
std::string Lines(const std::vector<std::string>& lines);
