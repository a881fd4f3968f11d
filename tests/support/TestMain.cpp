#include "tests/support/MesaDriver.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    KeepMesaDriverLoaded();
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
