// The editor's own start, driven as a user would drive it: it tells what the splash window's status line
// said and which questions came, closes the start-up screen when it shows, writes what the main window
// holds once it is enabled, then chooses "Выход" or, asked for, ends with a fatal error.
//   QTE_SCRIPT_REPORT  the report file (absolute path)
//   QTE_SCRIPT_ANSWER  "yes" answers every yes/no question yes, "signal" shows each in its real box and
//                      sends the editor SIGTERM while it is open, else no
//   QTE_SCRIPT_END     "fatal" for a fatal error instead of "Выход", "sigterm" for the signal a desktop's
//                      logout sends
#include "core/ConsoleOutput.h"
#include "core/PromptService.h"
#include "document/GuiThreadCalls.h"
#include "ui/EditorEntry.h"
#include "ui/QtPromptService.h"
#include "ui/QteMainWindow.h"
#include "ui/QteSplashWindow.h"
#include "ui/QteStartupScreen.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
std::ofstream g_Report;
std::string g_LastStatus;

const char* Setting(const char* name)
{
    const char* value = getenv(name);
    return value ? value : "";
}

void Report(const std::string& line)
{
    g_Report << line << '\n';
    g_Report.flush();
}

struct Answers : QTE_PromptService
{
    bool AskQuestion(const char* text, const char* caption) override
    {
        Report(std::string("question: ") + caption + " | " + text);
        if (strcmp(Setting("QTE_SCRIPT_ANSWER"), "signal") == 0)
        {
            // Delivered by the box's own loop, once it shows.
            raise(SIGTERM);
            return boxes.AskQuestion(text, caption);
        }
        return strcmp(Setting("QTE_SCRIPT_ANSWER"), "yes") == 0;
    }
    void ShowMessage(const char* text, const char* caption, Icon) override
    {
        Report(std::string("message: ") + caption + " | " + text);
    }
    QTE_QtPromptService boxes;
};

// What the splash window's status line says, told each time it changes.
void ReportStatus()
{
    if (!qteSplashWindow)
        return;
    const std::string text = qteSplashWindow->lbLoadStatus->text().toStdString();
    if (text != g_LastStatus)
        Report("splash: " + text);
    g_LastStatus = text;
}

// The editor's calls from other threads, each followed by a look at the status line: the loader's lines
// come this way, however fast they follow one another.
struct WatchedCalls : QTE_GuiThreadCalls
{
    QTE_GuiThreadCalls* editors = nullptr;

    bool IsGuiThread() const override { return editors->IsGuiThread(); }
    void Post(std::function<void()> call) override
    {
        editors->Post(
            [call = std::move(call)]
            {
                ReportStatus();
                call();
                ReportStatus();
            });
    }
};

void Step()
{
    static bool screenClosed = false;
    static bool done = false;
    if (qteStartupScreen && qteStartupScreen->isVisible() && !screenClosed)
    {
        screenClosed = true;
        Report("start-up screen shown");
        QTest::mouseClick(qteStartupScreen->btClosewindow, Qt::LeftButton);
        return;
    }
    if (done || !qteMainWindow || !qteMainWindow->isEnabled() || QApplication::activeModalWidget())
        return;
    done = true;
    Report("main window enabled");
    Report(std::string("splash shown: ") + (qteSplashWindow && qteSplashWindow->isVisible() ? "yes" : "no"));
    for (TQteDocumentWindow* window : qteMainWindow->DocumentWindows())
        Report("document: " + window->windowTitle().toStdString());
    if (strcmp(Setting("QTE_SCRIPT_END"), "fatal") == 0)
        QTE_FatalError("Проверка: ошибка после запуска");
    if (strcmp(Setting("QTE_SCRIPT_END"), "sigterm") == 0)
        raise(SIGTERM);
    else
        qteMainWindow->MenuItem("miExit")->trigger();
}

void StartDriving()
{
    static Answers answers;
    QTE_SetPromptService(&answers);
    static WatchedCalls calls;
    calls.editors = QTE_GetGuiThreadCalls();
    QTE_SetGuiThreadCalls(&calls);
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, Step);
    timer->start(20);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || strcmp(argv[1], "--panic") != 0)
    {
        g_Report.open(Setting("QTE_SCRIPT_REPORT"), std::ios::app);
        qAddPreRoutine(StartDriving);
    }
    return QTE_EditorMain(argc, argv);
}
