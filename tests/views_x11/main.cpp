/*
 * Runs the Qt tests on the xcb platform, so native windows reach the X screen.
 */
#include "tests/support/QtTestMain.h"

int main(int argc, char** argv)
{
    return RunQtTests(argc, argv, "xcb");
}
