#include "tests/support/MesaDriver.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv)
{
    KeepMesaDriverLoaded();
    // The user's own files are never read or written: the home folder, the framework's settings (a file
    // dialog's column layout) and what the editor registers with the desktop are a folder of this run's,
    // for every case and every program a case starts. Caches stay where they were, as nothing is read
    // from them but what their owner wrote.
    TempDir home;
    const char* userHome = getenv("HOME");
    if (!getenv("XDG_CACHE_HOME") && userHome)
        setenv("XDG_CACHE_HOME", (std::string(userHome) + "/.cache").c_str(), 1);
    std::filesystem::create_directories(home.file(".config"));
    std::filesystem::create_directories(home.file(".local/share"));
    setenv("HOME", home.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.file(".config").c_str(), 1);
    setenv("XDG_DATA_HOME", home.file(".local/share").c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
