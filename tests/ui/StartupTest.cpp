#include "ui/Startup.h"
#include "BuildPaths.h"
#include "core/AppFiles.h"
#include "core/ConsoleOutput.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/MruBuilder.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/ScriptedEditorRun.h"
#include "tests/ui/XScreen.h"

#include <QImage>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
bool AnyLightIn(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) > 150)
                return true;
    return false;
}
} // namespace

TEST(Startup, LogsAreEmptiedInProgramFolderNotLaunchFolder)
{
    AppDirectoryScope app;
    TempDir launch;
    // The start registers the map files' type with the desktop: in a folder of this case's, so that the
    // file dialogs of the cases after it name the type as they found it.
    TempDir userData;
    const EnvironmentScope dataHome("XDG_DATA_HOME", userData.path());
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
    // The recent-files list, empty, is written back beside the options.
    EXPECT_EQ(app.read("mru.dat"), std::string("TOVRMRU\0", 8));
}

TEST(Startup, EditorRunsStartAndShutdownChains)
{
    ProgramFolder program;
    TempDir userData;
    UseScriptedEditor(program);
    EXPECT_EQ(RunScriptedEditor(program, userData.path()).status, 0);
    EXPECT_TRUE(program.exists("conlog.txt"));
    EXPECT_NE(program.read("editor.cfg").find("\nHotkeysTreeRoot\n{\n"), std::string::npos);
}

TEST(Startup, EditorWithoutItsDataArchiveEndsWithFatalError)
{
    TempDir program;
    std::filesystem::copy_file(std::string(QTE_PROGRAM_DIR) + "/qte", program.file("qte"));
    // No screen to show the panic window on: the message is the log's and standard error's.
    std::string command = "cd / && QT_QPA_PLATFORM=offscreen \"" + program.file("qte") + "\" 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), QTE_FATAL_EXIT_CODE & 0xFF);
    EXPECT_EQ(program.read("conlog.txt"), "Отсутствует необходимый файл: zzzeditor.pak\n");
}

// A data archive that is no archive ends the start before any form exists; the panic window still shows
// the message on the X screen, and its button (here the quit request) ends the start with 666.
TEST(Startup, ADamagedDataArchiveEndsTheStartWithThePanicWindowOnTheScreen)
{
    const QSize screen = GrabXScreen().size();
    if (screen.isEmpty())
        GTEST_SKIP() << "no X display";
    TempDir program;
    std::filesystem::copy_file(std::string(QTE_PROGRAM_DIR) + "/qte", program.file("qte"));
    program.write("zzzeditor.pak", "PK\x03\x04 not a PACK archive");
    const pid_t editor = StartWithInput({program.file("qte")}, {"QT_QPA_PLATFORM=xcb"}, "");
    ASSERT_GT(editor, 0);

    // The panic window's message line, where the window centred on the screen puts it.
    const QRect firstLine((screen.width() - 589) / 2 + 180, (screen.height() - 282) / 2 + 27, 401, 16);
    QImage shot;
    std::vector<pid_t> panic;
    const bool shown = WaitFor(
        [&]
        {
            panic = ChildrenWith(editor, {"--panic"});
            shot = GrabXScreen();
            return panic.size() == 1 && HandlesTerminate(panic[0]) && AnyLightIn(shot, firstLine);
        });
    EXPECT_TRUE(shown) << SaveScreenshot(shot, "early_panic");
    for (pid_t window : panic)
        kill(window, SIGTERM);
    EXPECT_EQ(ExitStatusOf(editor), QTE_FATAL_EXIT_CODE & 0xFF);
    EXPECT_EQ(program.read("conlog.txt"), "Недопустимый формат архива: zzzeditor.pak\n");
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
        std::string command = "cd / && QT_QPA_PLATFORM=offscreen \"" + program.file("qte") + "\" 2>/dev/null";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), QTE_FATAL_EXIT_CODE & 0xFF);
        const std::string log = program.read("conlog.txt");
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), strlen(c.message))), c.message) << log;
    }
}

namespace
{
// The editor's start run from the program folder with the user's data folder given, and "Выход" once
// the main window is enabled; its exit code.
int RunEditor(const ProgramFolder& program, const std::string& userData)
{
    UseScriptedEditor(program);
    return RunScriptedEditor(program, userData).status;
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    return files;
}

// Records what the updater was started with: its arguments, its working folder and its input.
const char FAKE_UPDATER[] =
    "#!/bin/sh\n"
    "{ echo \"$#\"; echo \"$1\"; echo \"$2\"; pwd; readlink /proc/self/fd/0; } > started.tmp\n"
    "mv started.tmp started.txt\n";

void InstallFakeUpdater(const ProgramFolder& program)
{
    program.write("Trellum", FAKE_UPDATER);
    std::filesystem::permissions(program.file("Trellum"), std::filesystem::perms::owner_all);
}
} // namespace

TEST(PendingUpdate, TheUpdaterGetsTheEditorsIdAndPathAndTheEditorEndsAtOnce)
{
    ProgramFolder program;
    TempDir userData;
    program.write("temp_downloads/plugins/new.so", "update");
    program.write("conlog.txt", "last run\n");
    InstallFakeUpdater(program);

    const pid_t editor = StartWithInput({program.editor()}, {"XDG_DATA_HOME=" + userData.path()}, "");
    ASSERT_GT(editor, 0);
    EXPECT_EQ(ExitStatusOf(editor), 0);
    ASSERT_TRUE(WaitFor([&] { return program.exists("started.txt"); }));
    EXPECT_EQ(program.read("started.txt"), "2\n" + std::to_string(editor) + "\n" + program.editor() + "\n" +
                                               program.path() + "\n/dev/null\n");
    // Nothing of the start-up after the check ran, and no shutdown chain.
    EXPECT_EQ(program.read("conlog.txt"), "last run\n");
    EXPECT_EQ(program.read("editor.cfg"), ProgramFolder::NO_UPDATE_CHECK_OPTIONS);
    EXPECT_FALSE(std::filesystem::exists(userData.file("applications")));
}

TEST(PendingUpdate, AnUpdaterThatCannotStartIsLoggedAndTheEditorGoesOn)
{
    struct Case
    {
        const char* name;
        const char* updater; // null: none
        std::filesystem::perms permissions;
        const char* reason;
    };
    const Case cases[] = {
        {"no updater", nullptr, {}, "No such file or directory"},
        {"not executable", FAKE_UPDATER, std::filesystem::perms::owner_read, "Permission denied"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgramFolder program;
        TempDir userData;
        program.write("temp_downloads/a.txt", "update");
        if (c.updater)
        {
            program.write("Trellum", c.updater);
            std::filesystem::permissions(program.file("Trellum"), c.permissions);
        }
        EXPECT_EQ(RunEditor(program, userData.path()), 0);
        const std::string log = program.read("conlog.txt");
        EXPECT_EQ(log.substr(0, log.find('\n') + 1),
                  "QTE_CheckPendingUpdate(): не удалось запустить программу обновления " +
                      program.file("Trellum") + ": " + c.reason + "\n");
        // The whole start-up and shutdown ran.
        EXPECT_NE(program.read("editor.cfg").find("\nHotkeysTreeRoot\n{\n"), std::string::npos);
        EXPECT_TRUE(program.exists("mru.dat"));
        EXPECT_FALSE(program.exists("started.txt"));
    }
}

TEST(PendingUpdate, AnIncompleteDownloadIsKeptForLaterAndNotHandedToTheUpdater)
{
    ProgramFolder program;
    TempDir userData;
    program.write("temp_downloads/a.txt", "update");
    program.write("temp_downloads/.incomplete", "");
    InstallFakeUpdater(program);

    EXPECT_EQ(RunEditor(program, userData.path()), 0);
    const std::string log = program.read("conlog.txt");
    EXPECT_EQ(log.substr(0, log.find('\n') + 1),
              "QTE_CheckPendingUpdate(): загрузка обновления не завершена, оно "
              "не применяется; temp_downloads оставлен до полной загрузки\n");
    EXPECT_EQ(program.read("temp_downloads/a.txt"), "update");
    EXPECT_TRUE(program.exists("mru.dat"));
    EXPECT_FALSE(program.exists("started.txt"));
}

TEST(FileAssociation, TwoStartsWriteTheSameFilesWithTheExecutableQuoted)
{
    // Blanks, a dollar and a backslash in the folder's name.
    ProgramFolder program("Мой $HOME \\ qte");
    TempDir userData;
    ASSERT_EQ(RunEditor(program, userData.path()), 0);
    const std::map<std::string, std::string> first = FilesBelow(userData.path());
    ASSERT_EQ(RunEditor(program, userData.path()), 0);
    EXPECT_EQ(FilesBelow(userData.path()), first);

    const std::string entry = userData.read("applications/quillon-tovrin-editor.desktop");
    std::string quoted = program.path();
    quoted.replace(quoted.find("$"), 1, "\\\\$");
    quoted.replace(quoted.find("\\ "), 2, "\\\\\\\\ ");
    EXPECT_NE(entry.find("\nExec=\"" + quoted + "/qte\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-tqm;\n"), std::string::npos) << entry;
    const std::string package = userData.read("mime/packages/quillon-tovrin-editor.xml");
    EXPECT_NE(package.find("<mime-type type=\"application/x-tqm\">"), std::string::npos);
    EXPECT_NE(package.find("<comment>Quillon Tovrin Editor map file</comment>"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.tqm\"/>"), std::string::npos);
    // The MIME cache follows the package when its tool is installed.
    if (std::system("command -v update-mime-database >/dev/null") == 0)
        EXPECT_NE(userData.read("mime/application/x-tqm.xml").find("Quillon Tovrin Editor map file"),
                  std::string::npos);
}

TEST(RecentFilesAtStartAndShutdown, TheListIsReadAtStartAndWrittenBackAtTheEnd)
{
    ProgramFolder program;
    TempDir userData;
    const std::string list = MruBuilder().add("/maps/a.tqm", 1, 300).add("/maps/b.tqm", 2, 200).build();
    program.write("mru.dat", list);
    ASSERT_EQ(RunEditor(program, userData.path()), 0);
    EXPECT_EQ(program.read("mru.dat"), list);
}
