#include "ui/QteMainWindow.h"

#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "core/StartupNotices.h"
#include "plugin_host/ConfiguredPlugins.h"
#include "plugin_host/PluginLoader.h"
#include "ui/CommandLineFiles.h"
#include "ui/QteStartupScreen.h"
#include "ui/RecentFilesMenu.h"
#include "ui/SoundPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <string>

namespace
{
// What the start found wrong before any window could say it.
void ShowStartupNotices()
{
    for (const std::string& notice : QTE_TakeStartupNotices())
    {
        QTE_Printf("%s\n", notice.c_str());
        QTE_GetPromptService().ShowMessage(notice.c_str(), "Предупреждение", QTE_PromptService::ICON_WARNING);
    }
}

// The plug-ins that could not be loaded, and those the game configurations name that are missing, in one
// box before the start asks anything else: the console has them among the lines of every other load.
void SayPluginLoadProblems()
{
    std::string text;
    for (const std::string& problem : QTE_TakePluginLoadProblems())
        text += problem + "\n";
    for (const std::string& missing : QTE_ConfiguredPluginsNotLoaded())
    {
        QTE_Printf("%s", missing.c_str());
        text += missing + "\n";
    }
    if (!text.empty())
        QTE_GetPromptService().ShowMessage(text.c_str(), "Ошибка", QTE_PromptService::ICON_WARNING);
}
} // namespace

void TQteMainWindow::FinishStartup()
{
    SayPluginLoadProblems();
    FillMRUMenu();
    ShowStartupNotices();
    if (QCoreApplication::arguments().size() > 1)
        OpenCommandLineFiles();
    else if (EditorOptions.m_bShowStartupScreen && qteStartupScreen)
        qteStartupScreen->exec();
    // Only once the start-up screen has closed.
    QTE_InitSound();
}

void TQteMainWindow::FillMRUMenu()
{
    QTE_FillRecentFilesMenu(miRecentFiles);
}

void TQteMainWindow::OpenCommandLineFiles()
{
    // The application has taken its own options out of the list.
    const QStringList arguments = QCoreApplication::arguments();
    std::vector<std::string> files;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        files.push_back(QFile::encodeName(arguments[i]).toStdString());
    QTE_OpenCommandLineFiles(files);
}

void TQteMainWindow::CloseStartupScreen()
{
    if (qteStartupScreen && qteStartupScreen->isVisible())
        qteStartupScreen->close();
}
