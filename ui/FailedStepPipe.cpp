/*
 * Carries one status line from the compile script back to the editor. The constructor makes the
 * pipe, HandTo gives the child the write end as descriptor 3, Started closes the editor's copy,
 * and Read drains the pipe once the script ends. The free functions parse that line and detect the
 * end marker.
 */
#include "ui/FailedStepPipe.h"

#include "core/ConsoleOutput.h"

#include <QProcess>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr const char* END_LINE = "end";
}

QTE_FailedStepPipe::QTE_FailedStepPipe()
{
    int ends[2];
    // Neither end reaches another child; the read end never waits on a program left running that
    // still holds the write end.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        QTE_Printf("CompileMap(): не удалось создать канал для кода завершения шагов: %s", strerror(errno));
        return;
    }
    // Both ends stay -1 when pipe2 fails, and each method checks its end before using it.
    m_iReadEnd = ends[0];
    m_iWriteEnd = ends[1];
}

QTE_FailedStepPipe::~QTE_FailedStepPipe()
{
    // Closes the write end as well, in case the process never started.
    Started();
    if (m_iReadEnd >= 0)
        close(m_iReadEnd);
}

void QTE_FailedStepPipe::HandTo(QProcess& process)
{
    if (m_iWriteEnd < 0)
        return;
    const int writeEnd = m_iWriteEnd;
    // Runs in the child between fork and exec: only calls safe there.
    process.setChildProcessModifier(
        [writeEnd]
        {
            // dup2 onto the same descriptor would leave close-on-exec set, so when the end already
            // is descriptor 3 the flag is cleared directly.
            if (writeEnd == FAILED_STEP_DESCRIPTOR)
                fcntl(writeEnd, F_SETFD, 0);
            else
                dup2(writeEnd, FAILED_STEP_DESCRIPTOR);
        });
}

void QTE_FailedStepPipe::Started()
{
    if (m_iWriteEnd >= 0)
        close(m_iWriteEnd);
    // Closing the editor's copy lets the pipe reach end of file once the script's copies close.
    m_iWriteEnd = -1;
}

QByteArray QTE_FailedStepPipe::Read()
{
    QByteArray text;
    char piece[512];
    while (m_iReadEnd >= 0)
    {
        const ssize_t got = read(m_iReadEnd, piece, sizeof(piece));
        if (got > 0)
            text.append(piece, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    return text;
}

std::optional<QTE_FailedStep> QTE_ReadFailedStep(const QByteArray& text)
{
    // Only the first line counts.
    const QString line = QString::fromUtf8(text).section('\n', 0, 0);
    bool rowRead = false;
    QTE_FailedStep step;
    step.row = line.section(' ', 0, 0).toInt(&rowRead);
    const QString status = line.section(' ', 1, 1);
    step.leftOut = status == "-";
    // A status of "-" counts as read; any other status must parse as a number.
    bool statusRead = step.leftOut;
    if (!step.leftOut)
        step.status = status.toInt(&statusRead);
    step.line = line.section(' ', 2);
    // The row must be positive, so "0 1 x" or the end line yields nothing.
    if (!rowRead || !statusRead || step.row <= 0)
        return std::nullopt;
    return step;
}

QByteArray QTE_ScriptEndCommand()
{
    // Builds the shell line printf '%s\n' end >&3 followed by a newline.
    return "printf '%s\\n' " + QByteArray(END_LINE) + " >&" +
           QByteArray::number(QTE_FailedStepPipe::FAILED_STEP_DESCRIPTOR) + "\n";
}

bool QTE_ScriptReachedItsEnd(const QByteArray& text)
{
    // The whole line must equal the end word exactly.
    return text.split('\n').contains(END_LINE);
}
