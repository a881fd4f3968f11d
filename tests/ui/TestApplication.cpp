#include "tests/ui/TestApplication.h"

#include <QApplication>

#include <clocale>

void EnsureTestApplication()
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    // Lives for the whole test process.
    new QApplication(argc, argv);
    // Qt switches numbers to the user's locale; the program keeps them in "C", as the editor does.
    setlocale(LC_NUMERIC, "C");
}
