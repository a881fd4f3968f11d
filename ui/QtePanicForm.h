#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window of a fatal error. Shown with the message, it keeps the process on a loop of its own, the
// cursor forced visible and every timer silent, until its button or its closing ends the process with
// 666, or a quit request ends the loop.
class TQtePanicForm : public QWidget
{
public:
    explicit TQtePanicForm(QWidget* mainForm = nullptr);
    ~TQtePanicForm() override;

    QLabel* imgPanic;
    QLabel* lbMessage;
    QLabel* lbStackTraceCaption;
    QPlainTextEdit* meStackTrace;
    QPushButton* btOk;

    // Puts the message into the window, hides the stack-trace memo with its caption and shows the window
    // modally: returns once a quit request has ended its loop.
    void ShowFatalMessage(const char* message);
    // Centres the window on the screen and runs its loop until a quit request.
    void FormShow();
    // The quit message: the loop ends once the events now waiting have run.
    void Quit();
    // Ends the process with 666 at once, without further exit processing.
    [[noreturn]] void btOkClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_bQuit = false;
};

extern TQtePanicForm* qtePanicForm;
