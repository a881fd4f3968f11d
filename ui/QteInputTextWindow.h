#pragma once

#include "ui/FormPlacement.h"

class QLineEdit;
class QPushButton;

// The one-line text dialog behind QTE_InputTextDialog; its caption is the prompt of each call, and its
// field keeps the last answer.
class TQteInputTextWindow : public QTE_CentredDialog
{
public:
    explicit TQteInputTextWindow(QWidget* mainForm = nullptr);
    ~TQteInputTextWindow() override;

    QLineEdit* edText;
    QPushButton* btOk;
    QPushButton* btCancel;
};

extern TQteInputTextWindow* qteInputTextWindow;

// Asks for one line of text under the prompt, the field showing the initial text or, without one, the
// previous answer. On OK the answer goes into the buffer (UTF-8, at most length - 1 bytes, cut between
// characters, always ended by a zero); on Cancel, on closing the window and while there is no dialog
// the buffer gets an empty text.
void QTE_InputTextDialog(char* buffer, int length, const char* prompt, const char* initialText);
