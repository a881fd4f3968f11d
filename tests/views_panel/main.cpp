#include "tests/support/QtTestMain.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The fatal-error tests run in a fresh process of their own: Qt keeps threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RunQtTests(argc, argv, "offscreen");
}
