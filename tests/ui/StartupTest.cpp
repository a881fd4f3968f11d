#include "ui/Startup.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/PakBuilder.h"

#include <cstdlib>
#include <cstring>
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
    std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/Pictavo.so",
                                    app.dir().file("Pictavo.so"));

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
    // Start-up built the hotkey tree and shutdown wrote it after the options.
    EXPECT_NE(app.read("editor.cfg").find("\nHotkeysTreeRoot\n{\n"), std::string::npos);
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

// The image library is loaded from the program folder; without it, or without its entry, start-up ends.
TEST(Startup, EditorWithoutImageLibraryEndsWithFatalError)
{
    struct Case
    {
        const char* library; // copied in as Pictavo.so; null for none
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "Ошибка загрузки Pictavo.dll\n"},
        {"/lib/x86_64-linux-gnu/libz.so.1",
         "Точка входа в Img_Initialize не найдена в Pictavo.dll\n У вас галимый Pictavo.dll\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A program folder with the editor and its data, but not the image library.
        TempDir program;
        std::filesystem::copy_file(std::string(QTE_PROGRAM_DIR) + "/qte", program.file("qte"));
        std::filesystem::copy_file(std::string(QTE_PROGRAM_DIR) + "/zzzeditor.pak",
                                   program.file("zzzeditor.pak"));
        if (c.library)
            std::filesystem::copy_file(c.library, program.file("Pictavo.so"));
        std::string command = "cd / && \"" + program.file("qte") + "\" 2>/dev/null";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), QTE_FATAL_EXIT_CODE & 0xFF);
        const std::string log = program.read("conlog.txt");
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), strlen(c.message))), c.message) << log;
    }
}
