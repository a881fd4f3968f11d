// The whole road of an update through the real editor and the real updater, over https from a server the
// test's own authority vouches for: the start-up check offers the newer file, the download lands in
// temp_downloads, the restart asks about the unsaved map first and ends the editor through its whole
// shutdown, the updater replaces the file, and the next start finds nothing new.
#include "BuildPaths.h"
#include "core/BuildNumber.h"
#include "platform/HttpGet.h"
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/PackageBuilder.h"
#include "tests/support/RoomSolids.h"
#include "tests/support/TestAuthority.h"
#include "tests/support/UpdateServer.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
std::string Options(const UpdateServer& server)
{
    return "MainTovrinOptions\n{\n\tm_bPromptAutoUICompact = false;\n\tm_bShowStartupScreen = false;\n"
           "\tm_bCheckForUpdates = true;\n\tm_szUpdatesURL = \"" +
           server.url() + "\";\n}\n";
}

bool NotedFrom(const DrivenRun& run, const std::string& start)
{
    return std::any_of(run.notes.begin(), run.notes.end(),
                       [&](const std::string& note) { return note.rfind(start, 0) == 0; });
}
} // namespace

TEST(UpdateInEditor, DownloadedFileReplacesTheOldOneAfterTheRestart)
{
    EditorProgramFolder program;
    std::filesystem::copy_file(std::string(QTE_PROGRAM_DIR) + "/Trellum", program.file("Trellum"));
    RmfBuilder rmf;
    for (RmfBuilder::Object& solid : RoomSolids())
        rmf.Add(std::move(solid));
    program.write("room.rmf", rmf.BuildString());
    program.write("maps/readme.txt", "old text");

    EnvironmentScope authorities(platform::HTTPS_AUTHORITIES_VARIABLE, TestAuthorityFile());
    UpdateServer server;
    PackageBuilder package;
    package.build = QTE_GetBuildNumber();
    package.description = "new readme";
    package.add("maps/readme.txt", "new text of the readme");
    server.setBody(package.make());
    program.write("editor.cfg", Options(server));

    const DrivenRun run = RunDrivenEditor(program, "update-download-restart");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_TRUE(NotedFrom(run, "asked Сохранить")) << run.report;
    EXPECT_TRUE(NotedFrom(run, "still running")) << run.report;
    // The shutdown ran before the updater: the recent maps and the console variables were written.
    EXPECT_NE(program.read("mru.dat").find(program.file("room.rmf")), std::string::npos);
    EXPECT_NE(program.read("vars.cfg"), "");
    EXPECT_NE(program.read("editor.cfg").find("MenuCommands"), std::string::npos);

    ASSERT_TRUE(WaitFor([&] { return !program.exists("temp_downloads"); })) << run.report;
    EXPECT_EQ(program.read("maps/readme.txt"), "new text of the readme");

    const DrivenRun next = RunDrivenEditor(program, "update-nothing-new");
    EXPECT_TRUE(next.finished) << next.report;
    EXPECT_EQ(next.failures, "") << next.report;
    EXPECT_EQ(next.status, 0) << next.report;
    // Each start asked the server; none asked anywhere else.
    EXPECT_GE(server.requests().size(), 5u);
}
