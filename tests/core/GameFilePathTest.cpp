#include "core/GameFilePath.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TEST(GameFilePath, WindowsSpellingFindsTheFileOnDisk)
{
    TempDir dir;
    dir.write("Valve/Maps/c1a0.BSP", "x");
    struct Case
    {
        std::string written;
        std::string found;
    } cases[] = {
        {dir.path() + "/Valve/Maps/c1a0.BSP", dir.path() + "/Valve/Maps/c1a0.BSP"},
        {dir.path() + "\\valve\\MAPS\\C1A0.bsp", dir.path() + "/Valve/Maps/c1a0.BSP"},
        {dir.path() + "//VALVE/maps/c1a0.bsp", dir.path() + "/Valve/Maps/c1a0.BSP"},
        // Nothing matches: the path as written, with its slashes turned.
        {dir.path() + "\\valve\\sound\\x.wav", dir.path() + "/valve/sound/x.wav"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(QTE_FindGameFilePath(c.written.c_str()), c.found);
    }
}
