// The editor's end after a whole use: every form and browser opened once (tests/driven/ShutdownScenarios.h)
// in a program folder that holds the credits archive, as an installed editor's does, so that the about
// window keeps its scene's pictures. Ended through Файл > "Выход...", the updates window's restart or a
// signal, the shutdown runs to its end: exit code 0, no failed assertion in the log, and the settings, the
// console variables and the recent maps written.
#include "BuildPaths.h"
#include "core/BuildNumber.h"
#include "platform/HttpGet.h"
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/PackageBuilder.h"
#include "tests/support/RenderGameFolder.h"
#include "tests/support/TestAuthority.h"
#include "tests/support/UpdateServer.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
const char QUIET_START[] = "\tm_bPromptAutoUICompact = false;\n\tm_bShowStartupScreen = false;\n";

void PrepareInstalledFolder(const EditorProgramFolder& program)
{
    ASSERT_TRUE(RenderGame::Write(program));
    std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/credits.pak",
                                    program.file("credits.pak"));
}

void ExpectCleanEnd(const EditorProgramFolder& program, const DrivenRun& run)
{
    EXPECT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    const std::string log = program.read("conlog.txt");
    EXPECT_EQ(log.find("Assertion"), std::string::npos) << log;
    // What only the shutdown writes.
    EXPECT_NE(program.read("editor.cfg").find("MenuCommands"), std::string::npos);
    EXPECT_NE(program.read("mru.dat").find(program.file(RenderGame::MAP_NAME)), std::string::npos);
    EXPECT_NE(program.read("vars.cfg"), "");
}
} // namespace

TEST(ShutdownInEditor, EveryFormOpenedThenExitEndsClean)
{
    EditorProgramFolder program;
    PrepareInstalledFolder(program);
    program.write("editor.cfg",
                  std::string("MainTovrinOptions\n{\n\tm_bCheckForUpdates = false;\n") + QUIET_START + "}\n");
    EnvironmentScope audio("SDL_AUDIODRIVER", "dummy");

    const DrivenRun run = RunDrivenEditor(program, "every-form-then-exit");
    ExpectCleanEnd(program, run);
}

TEST(ShutdownInEditor, EveryFormOpenedThenUpdateRestartEndsCleanAndUpdates)
{
    EditorProgramFolder program;
    PrepareInstalledFolder(program);
    std::filesystem::copy_file(std::string(QTE_PROGRAM_DIR) + "/Trellum", program.file("Trellum"));
    program.write("maps/readme.txt", "old text");
    EnvironmentScope authorities(platform::HTTPS_AUTHORITIES_VARIABLE, TestAuthorityFile());
    UpdateServer server;
    PackageBuilder package;
    package.build = QTE_GetBuildNumber();
    package.add("maps/readme.txt", "new text of the readme");
    server.setBody(package.make());
    program.write("editor.cfg", std::string("MainTovrinOptions\n{\n\tm_bCheckForUpdates = true;\n") +
                                    QUIET_START + "\tm_szUpdatesURL = \"" + server.url() + "\";\n}\n");
    EnvironmentScope audio("SDL_AUDIODRIVER", "dummy");

    const DrivenRun run = RunDrivenEditor(program, "every-form-then-update-restart");
    ExpectCleanEnd(program, run);
    ASSERT_TRUE(WaitFor([&] { return !program.exists("temp_downloads"); })) << run.report;
    EXPECT_EQ(program.read("maps/readme.txt"), "new text of the readme");
}

// A signal ends the editor whatever modal window waits for the user: each window closes as its cancel
// would (the compact-layout question as its ×, which stores no answer, so the next start asks it again; the
// start-up screen that comes after it as well), and with nothing modified the editor ends at once through
// its whole shutdown.
TEST(ShutdownInEditor, ASignalClosesTheWaitingModalWindowAndEndsTheEditor)
{
    struct Case
    {
        const char* scenario;
        const char* options;
        // What the options hold of the compact-layout question afterwards.
        const char* prompt;
    };
    const Case cases[] = {
        {"signal-at-compact-layout-question", "", "\tm_bPromptAutoUICompact = true;\n"},
        {"signal-at-startup-screen", "\tm_bPromptAutoUICompact = false;\n",
         "\tm_bPromptAutoUICompact = false;\n"},
        {"signal-in-settings", QUIET_START, "\tm_bPromptAutoUICompact = false;\n"},
    };
    for (const Case& c : cases)
    {
        EditorProgramFolder program;
        program.write("editor.cfg", std::string("MainTovrinOptions\n{\n\tm_bCheckForUpdates = false;\n") +
                                        c.options + "}\n");
        const DrivenRun run = RunDrivenEditor(program, c.scenario);
        EXPECT_TRUE(run.finished) << c.scenario << "\n" << run.report;
        EXPECT_EQ(run.failures, "") << c.scenario << "\n" << run.report;
        EXPECT_EQ(run.status, 0) << c.scenario << "\n" << run.report;
        const std::string options = program.read("editor.cfg");
        // What only the shutdown writes.
        EXPECT_NE(options.find("MenuCommands"), std::string::npos) << c.scenario;
        EXPECT_NE(options.find(c.prompt), std::string::npos) << c.scenario;
        EXPECT_NE(options.find("\tm_bUseAutoUICompact = false;\n"), std::string::npos) << c.scenario;
        EXPECT_NE(program.read("vars.cfg"), "") << c.scenario;
        EXPECT_EQ(program.read("conlog.txt").find("Assertion"), std::string::npos) << c.scenario;
    }
}
