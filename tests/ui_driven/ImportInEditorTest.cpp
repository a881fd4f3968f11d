// Maps of other editors imported into the running editor: the progress window is gone once each shows.
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/RoomSolids.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Both files describe the same room, so each must produce a note like "brushes room.rmf N" with
// the same N. The test passes only if the run finishes cleanly and both notes are present.
TEST(ImportInEditor, RmfAndVmfShowTheirRoomsWithTheProgressWindowClosed)
{
    EditorProgramFolder program;
    RmfBuilder rmf;
    for (RmfBuilder::Object& solid : RoomSolids())
        rmf.Add(std::move(solid));
    // The RMF also gets an info_player_start entity, but the expected count at 217 counts only the
    // room's solids.
    rmf.Add(RmfBuilder::Entity("info_player_start", {}, {}, Vector(0, 0, 16)));
    program.write("room.rmf", rmf.BuildString());
    // The VMF text is built from a fresh RoomSolids() list, because the loop above moved each
    // solid into the RMF builder.
    program.write("room.vmf", VmfWorldText(RoomSolids()));

    const DrivenRun run = RunDrivenEditor(program, "import-rmf-vmf");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
    const size_t rooms = RoomSolids().size();
    for (const char* file : {"room.rmf", "room.vmf"})
        EXPECT_NE(std::find(run.notes.begin(), run.notes.end(),
                            "brushes " + std::string(file) + " " + std::to_string(rooms)),
                  run.notes.end())
            << file << "\n"
            << run.report;
}
