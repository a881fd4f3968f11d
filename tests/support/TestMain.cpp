#include "tests/support/ResidentLibraries.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    KeepLibrariesLoaded();
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
