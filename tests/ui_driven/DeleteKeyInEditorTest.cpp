// The Delete and Escape keys in the editor on an X server with a window manager, typed as a user types them:
// the driven editor (tests/driven/DeleteKeyScenarios.h) imports a map, Enter goes down and up in one window
// or another, then a clicked light is deleted.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/BrushAndLightMap.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    program.write("keys.map", BRUSH_AND_LIGHT_MAP);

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
