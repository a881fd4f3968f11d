#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/PakBuilder.h"
#include "ui/Startup.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(Startup, LogsAreEmptiedInProgramFolderNotLaunchFolder)
{
    AppDirectoryScope app;
    TempDir launch;
    app.dir().write("conlog.txt", "old log\n");
    app.dir().write("debug.log", "old debug\n");
    launch.write("conlog.txt", "belongs to someone else\n");
    app.dir().write("zzzeditor.pak", PakBuilder().build());

    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(launch.path());
    QTE_Init();
    std::string working = std::filesystem::current_path().string();
    QTE_Shutdown();
    std::filesystem::current_path(before);

    EXPECT_EQ(app.read("conlog.txt"), "");
    EXPECT_EQ(app.read("debug.log"), "");
    EXPECT_EQ(launch.read("conlog.txt"), "belongs to someone else\n");
    // Shutdown writes the options in the program folder.
    EXPECT_TRUE(app.dir().exists("editor.cfg"));
    EXPECT_FALSE(launch.exists("editor.cfg"));
    EXPECT_EQ(QTE_GetLaunchDirectory(), std::filesystem::canonical(launch.path()).string());
    EXPECT_EQ(working, std::filesystem::canonical(app.dir().path()).string());
}

TEST(Startup, EditorRunsStartAndShutdownChains)
{
    std::string command = std::string("cd / && \"") + QTE_PROGRAM_DIR + "/qte\"";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(std::string(QTE_PROGRAM_DIR) + "/conlog.txt"));
}

TEST(Startup, EditorWithoutItsDataArchiveEndsWithFatalError)
{
    TempDir program;
    std::filesystem::copy_file(std::string(QTE_PROGRAM_DIR) + "/qte", program.file("qte"));
    std::string command = "cd / && \"" + program.file("qte") + "\" 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), QTE_FATAL_EXIT_CODE & 0xFF);
    EXPECT_EQ(program.read("conlog.txt"), "Отсутствует необходимый файл: zzzeditor.pak\n");
}
