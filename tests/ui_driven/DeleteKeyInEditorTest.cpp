// The Delete and Escape keys in the editor on an X server, typed as a user types them: the driven editor
// (tests/driven/DeleteKeyScenarios.h) imports a map, Enter goes down and up in one window or another, then
// a clicked light is deleted.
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

// A way Enter was pressed and let go before the light was clicked, and what the driven editor notes after
// Delete (and, in the first, after Escape on the clicked brush).
struct EnterBeforeDelete
{
    const char* name;
    const char* scenario;
    std::vector<std::string> notes;
};

class DeleteKeyInEditor : public testing::TestWithParam<EnterBeforeDelete>
{
};

// Whatever window took Enter's release, Delete deletes the clicked light (the map keeps worldspawn alone,
// nothing selected) instead of grabbing what lies in its box, and Escape clears a selection.
TEST_P(DeleteKeyInEditor, DeleteDeletesAClickedLight)
{
    EditorProgramFolder program;
    program.write("keys.map", KEYS_MAP);

    const DrivenRun run = RunDrivenEditor(program, GetParam().scenario);
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    EXPECT_EQ(run.notes, GetParam().notes) << run.report;
}

const EnterBeforeDelete ENTER_BEFORE_DELETE[] = {
    // Let go after the file dialog it closed has gone.
    {"AfterTheMapWasChosenWithEnter",
     "delete-escape-after-enter-in-file-dialog",
     {"entities 1", "selected 0", "selected 0"}},
    // Let go while another program's window had the keyboard.
    {"AfterEntersReleaseWentToAnotherProgram",
     "delete-after-enter-let-go-elsewhere",
     {"entities 1", "selected 0"}},
    // Chose a menu item, whose closing took the release.
    {"AfterEnterChoseAMenuItem", "delete-after-enter-in-menu", {"entities 1", "selected 0"}},
};

INSTANTIATE_TEST_SUITE_P(EnterLetGo, DeleteKeyInEditor, testing::ValuesIn(ENTER_BEFORE_DELETE),
                         [](const testing::TestParamInfo<EnterBeforeDelete>& info)
                         { return info.param.name; });
