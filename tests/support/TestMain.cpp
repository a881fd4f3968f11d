#include "tests/support/MesaDriver.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    KeepMesaDriverLoaded();
    // What the editor registers with the desktop goes to a folder of this run, never the user's.
    TempDir userData;
    setenv("XDG_DATA_HOME", userData.path().c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
