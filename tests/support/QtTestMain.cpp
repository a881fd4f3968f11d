#include "tests/support/QtTestMain.h"

#include "tests/support/MesaDriver.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

int RunQtTests(int argc, char** argv, const char* platform)
{
    KeepMesaDriverLoaded();
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (strcmp(platform, "xcb") == 0 && !getenv("DISPLAY"))
    {
        // The X11 suite must never pass unseen: a run without a display is a failed run.
        fprintf(stderr, "No X display: the X11 tests cannot run\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", platform, 1);
    QApplication application(argc, argv);
    setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
