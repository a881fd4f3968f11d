#include <dlfcn.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Keep Mesa's driver loaded for the whole process: its small leaks would otherwise be reported
    // from an unloaded module that no suppression can name.
    for (const char* driver : {"swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    {
        if (dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE))
            break;
    }
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
