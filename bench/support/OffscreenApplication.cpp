/*
 * Creates a QApplication only if none exists. argc and argv are static because QApplication needs
 * them to outlive it.
 */
#include "bench/support/OffscreenApplication.h"

#include <QApplication>

void EnsureOffscreenApplication()
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qte_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}
