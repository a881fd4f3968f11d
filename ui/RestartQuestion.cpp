#include "ui/RestartQuestion.h"

#include "core/AppFiles.h"
#include "core/PromptService.h"
#include "platform/ExecutablePath.h"
#include "platform/ProgramStart.h"
#include "ui/QteMainWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdio>
#include <cstring>

namespace
{
bool g_restartRequested = false;

void MarkCaption()
{
    if (!qteMainWindow)
        return;
    QString title = qteMainWindow->windowTitle();
    // A maximised map window shows its caption after the main window's; the framework adds it again.
    if (QMdiSubWindow* child = qteMainWindow->m_pMdiArea->activeSubWindow(); child && child->isMaximized())
    {
        const QString shown = " - [" + child->windowTitle() + "]";
        if (title.endsWith(shown))
            title.chop(shown.size());
    }
    // A second No leaves the one mark there is.
    const QString mark = QString::fromUtf8("[Требуется перезапуск] ");
    if (!title.startsWith(mark))
        qteMainWindow->setWindowTitle(mark + title);
}

int StartDetached(const std::vector<std::string>& argv, const std::string& workingDirectory)
{
    pid_t child = 0;
    return platform::StartProgram(argv, workingDirectory, false, &child);
}
} // namespace

void QTE_AskRestart()
{
    if (!QTE_GetPromptService().AskNoByDefault(
            "Для вступления настроек в силу, необходимо перезапустить редактор. Сделать это сейчас?",
            "Внимание"))
    {
        MarkCaption();
        return;
    }
    g_restartRequested = true;
    // Queued, so that the modal window that asked has closed and its loop has ended first.
    QMetaObject::invokeMethod(
        qApp,
        []
        {
            if (!qteMainWindow || qteMainWindow->close())
                return;
            // A map's question kept the editor open.
            g_restartRequested = false;
            MarkCaption();
        },
        Qt::QueuedConnection);
}

bool QTE_IsRestartRequested()
{
    return g_restartRequested;
}

void QTE_StartRequestedRestart(QTE_ProgramStarter starter)
{
    if (!g_restartRequested)
        return;
    g_restartRequested = false;
    const std::string executable = platform::ExecutablePath();
    const int failed = (starter ? starter : StartDetached)({executable}, QTE_GetAppDirectory());
    if (failed)
        fprintf(stderr, "Не удалось перезапустить редактор %s: %s\n", executable.c_str(), strerror(failed));
}
