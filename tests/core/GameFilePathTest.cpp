/*
 * Checks that QTE_FindGameFilePath maps a path written with backslashes, doubled slashes or any
 * letter case onto the spelling stored on disk. A path that matches nothing comes back as written,
 * with its backslashes turned to slashes. The second test checks that a failed look-up in a folder
 * with an old timestamp does not hide a file created there later.
 */
#include "core/GameFilePath.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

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

TEST(GameFilePath, AFileAddedAfterAFailedLookUpIsFound)
{
    TempDir dir;
    dir.write("Valve/Models/a.mdl", "x");
    // Folders untouched for long, as a game's are: their listings are kept.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const char* folder : {"Valve", "Valve/Models"})
        ASSERT_EQ(utimensat(AT_FDCWD, dir.file(folder).c_str(), old, 0), 0);
    const std::string written = dir.path() + "/valve/models/B.MDL";
    for (int again = 0; again < 2; ++again)
        EXPECT_EQ(QTE_FindGameFilePath(written.c_str()), written);
    // An existing file in the same folder is found in between, so the folder has been listed
    // before b.mdl is created.
    EXPECT_EQ(QTE_FindGameFilePath((dir.path() + "/valve/models/A.MDL").c_str()),
              dir.path() + "/Valve/Models/a.mdl");

    dir.write("Valve/Models/b.mdl", "x");
    EXPECT_EQ(QTE_FindGameFilePath(written.c_str()), dir.path() + "/Valve/Models/b.mdl");
}
