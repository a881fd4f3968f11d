/*
 * Checks several small services, each in its own test: the build number counted from a compiler
 * date, files and directories in the application directory, the cursor counter, the mouse button
 * behind a message, string copying, the near-zero vector test and the stopwatch. Tests that touch
 * files run inside an AppDirectoryScope and look at the results through its dir() and read(), so
 * what they write and log is checked in that directory. The cursor test installs a ScriptedCursor
 * as the service that QTE_ShowCursor drives, for as long as the object lives.
 */
#include "core/AppFiles.h"
#include "core/BuildNumber.h"
#include "core/Cursor.h"
#include "core/MouseMessages.h"
#include "core/SmallFunctions.h"
#include "core/Stopwatch.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ScriptedCursor.h"

#include "BuildDate.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

TEST(BuildNumber, FromCompilerDate)
{
    struct Case
    {
        const char* date;
        int build;
    };
    // The count is in days from Sep 30 2011, which gives 0. Dec 31 2011 is 31+30+31 = 92 days on.
    // Jan 1 2012 is one more, 93. Mar 1 2012 adds January's 31 and the leap February's 29 to reach
    // 153.
    const Case cases[] = {
        {"Jun 17 2013", 626}, {"Sep 30 2011", 0},
        {"sep 30 2011", 0},                         // the month is matched without regard to case
        {"Jan  1 2012", 93},  {"Mar  1 2012", 153}, // leap year after February: one day more
        {"Dec 31 2011", 92},  {"Xyz 31 2011", 92},  // an unknown month counts as December
        {"Jun 17", 0},                              // too short to be a date
    };
    for (const Case& c : cases)
        EXPECT_EQ(QTE_BuildNumberFromDate(c.date), c.build) << c.date;
    // The running program's number is the one computed from the QTE_BUILD_DATE text in
    // BuildDate.h.
    EXPECT_EQ(QTE_GetBuildNumber(), QTE_BuildNumberFromDate(QTE_BUILD_DATE));
}

TEST(AppFiles, OpenForReadingMissingFileGivesNull)
{
    AppDirectoryScope app;
    // A missing file opened for reading gives null rather than being created. One written with
    // "wb" then exists and reads back.
    EXPECT_EQ(QTE_OpenAppFile("absent.txt", "rb"), nullptr);
    FILE* f = QTE_OpenAppFile("present.txt", "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    f = QTE_OpenAppFile("present.txt", "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_TRUE(app.dir().exists("present.txt"));
}

TEST(AppFiles, CreatePathDirectoriesSkipsFirstComponent)
{
    AppDirectoryScope app;
    QTE_EnsureAppDirectory("temp_downloads");
    // Only directories are made: the last component is taken as a file name and is not created.
    EXPECT_TRUE(QTE_CreatePathDirectories("temp_downloads/a/b/f.bin"));
    EXPECT_TRUE(app.dir().exists("temp_downloads/a/b"));
    EXPECT_FALSE(app.dir().exists("temp_downloads/a/b/f.bin"));

    // The call reports success although "x", as the first component, is not created. A true result
    // does not mean the directories exist.
    EXPECT_TRUE(QTE_CreatePathDirectories("x/f.bin"));
    EXPECT_FALSE(app.dir().exists("x"));

    // The first component must exist already: one level at a time.
    EXPECT_TRUE(QTE_CreatePathDirectories("plugins/cfg/x.cfg"));
    EXPECT_FALSE(app.dir().exists("plugins/cfg"));
}

TEST(AppFiles, CreatePathDirectoriesRefusesEscapes)
{
    AppDirectoryScope app;
    QTE_EnsureAppDirectory("temp_downloads");
    // Absolute paths, ".." components with either separator, and a bare ".." are all refused.
    // Nothing is left behind by the refused calls, since temp_downloads/a does not exist
    // afterwards.
    const char* hostile[] = {"/tmp/evil/x", "temp_downloads/../../evil/x", "temp_downloads/a/../../b/x", "..",
                             "temp_downloads\\..\\..\\evil\\x"};
    for (const char* path : hostile)
        EXPECT_FALSE(QTE_CreatePathDirectories(path)) << path;
    EXPECT_FALSE(app.dir().exists("temp_downloads/a"));

    // One 300-character component makes the path too long, and the call fails.
    std::string tooLong = "temp_downloads/" + std::string(300, 'a') + "/x";
    EXPECT_FALSE(QTE_CreatePathDirectories(tooLong.c_str()));
    // A name that merely contains dots is fine.
    EXPECT_TRUE(QTE_CreatePathDirectories("temp_downloads/..a/f"));
    EXPECT_TRUE(app.dir().exists("temp_downloads/..a"));
}

TEST(Cursor, ShowDrivesCounterToExactValue)
{
    // Each direct ShowCursor call moves the scripted counter by one. QTE_ShowCursor steps it until
    // it lands on exactly 1 or -1: from -3 up to 1, then from 6 down to -1. Called at -1 again, it
    // leaves the counter there.
    auto cursor = std::make_unique<ScriptedCursor>();
    for (int i = 0; i < 3; ++i)
        cursor->ShowCursor(false);
    QTE_ShowCursor(true);
    EXPECT_EQ(cursor->counter, 1);
    for (int i = 0; i < 5; ++i)
        cursor->ShowCursor(true);
    QTE_ShowCursor(false);
    EXPECT_EQ(cursor->counter, -1);
    QTE_ShowCursor(false);
    EXPECT_EQ(cursor->counter, -1);
    cursor.reset();
    QTE_ShowCursor(true); // no service: nothing happens
}

TEST(MouseMessages, ButtonOfMessage)
{
    struct Case
    {
        unsigned message;
        int key;
    };
    // Left is 0, middle 1 and right 2, for down, up and double-click messages alike.
    const Case cases[] = {
        {QTE_WM_LBUTTONDOWN, 0}, {QTE_WM_LBUTTONUP, 0}, {QTE_WM_LBUTTONDBLCLK, 0},
        {QTE_WM_RBUTTONDOWN, 2}, {QTE_WM_RBUTTONUP, 2}, {QTE_WM_RBUTTONDBLCLK, 2},
        {QTE_WM_MBUTTONDOWN, 1}, {QTE_WM_MBUTTONUP, 1}, {QTE_WM_MBUTTONDBLCLK, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QTE_MouseKeyFromMessage(c.message), c.key) << c.message;

    AppDirectoryScope app;
    // An unknown message gives 0, the same as the left button, and writes a line with its number
    // to conlog.txt in the application directory.
    EXPECT_EQ(QTE_MouseKeyFromMessage(QTE_WM_MOUSEMOVE), 0);
    EXPECT_EQ(app.read("conlog.txt"), "QTE_MouseKeyFromMessage(): неизвестное сообщение 512!\n");
}

TEST(SmallFunctions, StrDupAndZeroVector)
{
    // The copy holds the same UTF-8 bytes and is released with free.
    char* copy = QTE_StrDup("текст");
    EXPECT_STREQ(copy, "текст");
    free(copy);

    // The limit lies between 0.00009 and 0.0001 per component, and the sign does not matter.
    EXPECT_TRUE(QTE_IsZeroVector(Vector(0.00009f, -0.00009f, 0.0f)));
    EXPECT_FALSE(QTE_IsZeroVector(Vector(0.0f, 0.0001f, 0.0f)));
    EXPECT_FALSE(QTE_IsZeroVector(Vector(0.0f, 0.0f, -1.0f)));
}

TEST(Stopwatch, MeasuresElapsedMilliseconds)
{
    // QTE_InitStopwatch is called before the stopwatch is used. The bound of 19 rather than 20
    // leaves a millisecond of slack. The start time is never after the current QTE_GetTimeMs.
    QTE_InitStopwatch();
    QTE_Stopwatch watch;
    watch.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int64_t elapsed = watch.Elapsed();
    EXPECT_GE(elapsed, 19);
    EXPECT_GE(QTE_GetTimeMs(), watch.m_iStartTime);
}
