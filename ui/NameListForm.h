#pragma once

#include "ui/FormPlacement.h"

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

// The folder-list and file-list windows plug-ins ask for: a prompt, a list and buttons to add and
// remove lines. There is no OK or Cancel: closing the window ends the editing, and the list as it then
// stands is the answer.
class QTE_NameListForm : public QTE_CentredDialog
{
public:
    QLabel* lbNoteText;
    QListWidget* lbFiles;
    QPushButton* btAdd;
    QPushButton* btRemove;

    // Empties the list and adds the names in order.
    void SetItems(const std::vector<std::string>& names);
    // The lines in list order. The plug-in host makes the plug-in's array of them, each distinct name
    // once.
    std::vector<std::string> GetItems() const;
    void btRemoveClick();

protected:
    QTE_NameListForm(QWidget* mainForm, const char* name, const char* caption, int width, int height,
                     int listWidth, int listHeight);
    // Sets the caption and the prompt and shows the window modally until it closes.
    void ShowModally(const char* caption, const char* prompt);
    virtual void btAddClick() = 0;
};
