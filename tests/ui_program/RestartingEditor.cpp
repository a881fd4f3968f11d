// The editor's own start, asked for a restart once its main window is enabled. Every start reports one
// line: its arguments and working folder, and whether the files the last shutdown wrote hold the marks the
// first start left in the options (editor.cfg), the recent files (mru.dat) and a console variable
// (vars.cfg). A start that finds no marks sets them and answers the restart question Yes; one that finds
// them quits with "Выход".
//   QTE_SCRIPT_REPORT  the report file (absolute path)
#include "core/Console.h"
#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "core/common/BoundedCopy.h"
#include "persistence/RecentFiles.h"
#include "platform/ExecutablePath.h"
#include "ui/EditorEntry.h"
#include "ui/QteMainWindow.h"
#include "ui/QteStartupScreen.h"
#include "ui/RestartQuestion.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{
constexpr const char* MARK = "restart-mark";
constexpr const char* MARKED_MAP = "/maps/restart-mark.tqm";

void Report(const std::string& line)
{
    const char* path = getenv("QTE_SCRIPT_REPORT");
    std::ofstream report(path ? path : "/dev/null", std::ios::app);
    report << line << '\n';
}

struct YesToAll : QTE_PromptService
{
    bool AskQuestion(const char* text, const char*) override
    {
        Report(std::string("question: ") + text);
        return true;
    }
    bool AskNoByDefault(const char* text, const char* caption) override { return AskQuestion(text, caption); }
};

void Step()
{
    static bool done = false;
    if (qteStartupScreen && qteStartupScreen->isVisible())
    {
        QTest::mouseClick(qteStartupScreen->btClosewindow, Qt::LeftButton);
        return;
    }
    if (done || !qteMainWindow || !qteMainWindow->isEnabled() || QApplication::activeModalWidget())
        return;
    done = true;
    cvar_s* var = ConRegisterVar("restart_mark", "", "0");
    const bool marked = strcmp(EditorOptions.m_szLayoutName, MARK) == 0;
    Report("start: arguments " + std::to_string(QCoreApplication::arguments().size() - 1) + ", folder " +
           platform::CurrentDirectory() + ", options " + (marked ? "marked" : "unmarked") + ", recent " +
           (QTE_GetMRUCount() > 0 ? QTE_GetMRUPath(0) : "none") + ", variable " + var->svalue);
    if (marked)
    {
        qteMainWindow->MenuItem("miExit")->trigger();
        return;
    }
    QTE_BoundedCopy(EditorOptions.m_szLayoutName, sizeof(EditorOptions.m_szLayoutName), MARK);
    QTE_AddMRU(MARKED_MAP, 0);
    ConExecuteLine("restart_mark 1");
    QTE_AskRestart();
}

void StartDriving()
{
    static YesToAll answers;
    QTE_SetPromptService(&answers);
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, Step);
    timer->start(20);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || strcmp(argv[1], "--panic") != 0)
        qAddPreRoutine(StartDriving);
    return QTE_EditorMain(argc, argv);
}
