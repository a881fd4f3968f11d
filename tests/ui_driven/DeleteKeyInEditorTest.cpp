// The Delete and Escape keys in the editor on an X server, typed as a user types them: the driven editor
// (tests/driven/DeleteKeyScenarios.h) imports a map through its file dialog answered with Enter, then
// deletes a clicked light and clears a clicked brush's selection.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A brush from (32, 32, -32) to (96, 96, 32) and a light at (-64, -64, 0).
const char KEYS_MAP[] = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n{\n"
                        "( 32 0 0 ) ( 32 64 0 ) ( 32 0 64 ) WALL [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
                        "( 96 0 0 ) ( 96 0 64 ) ( 96 64 0 ) WALL [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
                        "( 0 32 0 ) ( 0 32 64 ) ( 64 32 0 ) WALL [ 0 0 1 0 ] [ -1 0 0 0 ] 0 1 1\n"
                        "( 0 96 0 ) ( 64 96 0 ) ( 0 96 64 ) WALL [ 0 0 1 0 ] [ -1 0 0 0 ] 0 1 1\n"
                        "( 0 0 -32 ) ( 64 0 -32 ) ( 0 64 -32 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
                        "( 0 0 32 ) ( 0 64 32 ) ( 64 0 32 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
                        "}\n}\n"
                        "{\n\"classname\" \"light\"\n\"origin\" \"-64 -64 0\"\n}\n";
} // namespace

// Enter is let go after the file dialog it closed has gone. Delete then deletes the clicked light (the map
// keeps worldspawn alone, nothing selected), and Escape clears the clicked brush's selection.
TEST(DeleteKeyInEditor, DeleteDeletesAClickedLightAndEscapeClearsAfterTheMapWasChosenWithEnter)
{
    EditorProgramFolder program;
    program.write("keys.map", KEYS_MAP);

    const DrivenRun run = RunDrivenEditor(program, "delete-escape-after-enter-in-file-dialog");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    const std::vector<std::string> expected = {"entities 1", "selected 0", "selected 0"};
    EXPECT_EQ(run.notes, expected) << run.report;
}

// Enter's release went to another program's window. The editor no longer holds Enter once the keyboard
// does not: Delete deletes the clicked light instead of grabbing everything in its box.
TEST(DeleteKeyInEditor, DeleteDeletesAClickedLightAfterEntersReleaseWentToAnotherProgram)
{
    EditorProgramFolder program;
    program.write("keys.map", KEYS_MAP);

    const DrivenRun run = RunDrivenEditor(program, "delete-after-enter-let-go-elsewhere");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    const std::vector<std::string> expected = {"entities 1", "selected 0"};
    EXPECT_EQ(run.notes, expected) << run.report;
}

// Enter chose a menu item and its release went to the closed menu: Delete still deletes the clicked light.
TEST(DeleteKeyInEditor, DeleteDeletesAClickedLightAfterEnterChoseAMenuItem)
{
    EditorProgramFolder program;
    program.write("keys.map", KEYS_MAP);

    const DrivenRun run = RunDrivenEditor(program, "delete-after-enter-in-menu");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    const std::vector<std::string> expected = {"entities 1", "selected 0"};
    EXPECT_EQ(run.notes, expected) << run.report;
}
