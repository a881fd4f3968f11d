#include "ui/EditorEntry.h"

#include "core/ConsoleOutput.h"
#include "ui/CarbonStyle.h"
#include "ui/CloseOnSignals.h"
#include "ui/Forms.h"
#include "ui/InitThread.h"
#include "ui/KeyStateFilter.h"
#include "ui/ModalOverStayOnTop.h"
#include "ui/PanicProcess.h"
#include "ui/PendingUpdate.h"
#include "ui/ProcessExit.h"
#include "ui/QtTranslation.h"
#include "ui/QteMainWindow.h"
#include "ui/QteSplashWindow.h"
#include "ui/RestartQuestion.h"
#include "ui/RichEditStyleFix.h"
#include "ui/Startup.h"

#include <QApplication>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>

int QTE_EditorMain(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], QTE_PANIC_ARGUMENT) == 0)
        QTE_RunPanicProcess(argc, argv);
    atexit(ShowPanicOnExit);
    QTE_AllowEarlyPanicWindow();
    QTE_Init();

    std::unique_ptr<QApplication> application;
    // Goes before the application; from the end of the message loop on, a signal waits unread.
    std::unique_ptr<QTE_CloseOnSignals> closeOnSignals;
    try
    {
        application = std::make_unique<QApplication>(argc, argv);
        // The application takes the user's number format; numbers in files keep the "C" one.
        setlocale(LC_NUMERIC, "C");
        QTE_InstallKeyStateFilter();
        QTE_InstallModalOverStayOnTop();
        QTE_InstallQtTranslation();
        QTE_ApplyCarbonStyle();
        ApplyRichEditStyleFix();
        QApplication::setApplicationName("Quillon Tovrin Editor");
        QTE_CreateForms();
        closeOnSignals = std::make_unique<QTE_CloseOnSignals>();
        // Disabled until the initialization thread hands over.
        qteMainWindow->showMaximized();
        // Without a window manager to keep it on top, the splash would stay under the window shown last.
        qteSplashWindow->raise();
        QApplication::exec();
    }
    catch (...)
    {
        exit(QTE_FATAL_EXIT_CODE);
    }
    // No plug-in may still be loading, nor the thread waiting on a window, when the chain unloads them.
    QTE_StopInitThread();
    QTE_Shutdown();
    // The new instance reads the files the chain has just written.
    QTE_StartRequestedRestart();
    QTE_DestroyForms();
    // Last of all: the updater ends this process by its id.
    QTE_StartRequestedUpdate();
    return 0;
}
