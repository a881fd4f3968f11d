#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QProcess;

// The compile script's word on the step that failed, apart from the steps' own output: a pipe whose
// write end the script has as descriptor FAILED_STEP_DESCRIPTOR. The script writes one line there,
// "<row> <status> <command line>" for a step whose program failed, or "<row> - <why>" for a step it left
// out, and stops; or, once every step has run, the end line QTE_ScriptEndCommand writes.
class QTE_FailedStepPipe
{
public:
    static constexpr int FAILED_STEP_DESCRIPTOR = 3;

    QTE_FailedStepPipe();
    ~QTE_FailedStepPipe();
    QTE_FailedStepPipe(const QTE_FailedStepPipe&) = delete;
    QTE_FailedStepPipe& operator=(const QTE_FailedStepPipe&) = delete;

    // The process to start gets the write end as its descriptor; without a pipe (said at its making) the
    // script's word is lost and the compile ends with the script's status.
    void HandTo(QProcess& process);
    // Once the process has started: the editor's copy of the write end is closed.
    void Started();
    // What the script wrote, read once it has ended.
    QByteArray Read();

private:
    int m_iReadEnd = -1;
    int m_iWriteEnd = -1;
};

// A failed step as the script tells it: its row in the command list, its program's exit status and its
// command line; for a step left out, why instead of the line.
struct QTE_FailedStep
{
    int row = 0;
    int status = 0;
    bool leftOut = false;
    QString line;
};

// The step of the script's line; nothing when the text tells none.
std::optional<QTE_FailedStep> QTE_ReadFailedStep(const QByteArray& text);

// The script's last command, reached only when every step has run: it tells the editor so.
QByteArray QTE_ScriptEndCommand();
// Whether the text holds the line of that command.
bool QTE_ScriptReachedItsEnd(const QByteArray& text);
