// A map the size of a real level in the running editor: imported, then flown through in the 3D view with
// the forward key held for a second; the frames the views drew meanwhile are counted and reported.
#include "bench/plugins/ValveMapText.h"
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

TEST(LargeMapInEditor, TheThreeDViewFliesThroughAGeneratedMapOfSeventeenThousandFaces)
{
    EditorProgramFolder program;
    program.write("large.map", ValveMapText());

    const DrivenRun run = RunDrivenEditor(program, "fly-over-large-map");
    EXPECT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;

    bool noted = false;
    for (const std::string& note : run.notes)
    {
        std::printf("%s\n", note.c_str());
        std::istringstream fields(note);
        std::string kind, moved;
        long frames = 0, milliseconds = 0;
        if (!(fields >> kind >> frames >> milliseconds >> moved) || kind != "fly")
            continue;
        noted = true;
        // How many frames a second is a figure for the report, not a condition: the machine may be busy.
        RecordProperty("frames", static_cast<int>(frames));
        RecordProperty("milliseconds", static_cast<int>(milliseconds));
        std::printf("Frames drawn while flying: %ld in %ld ms\n", frames, milliseconds);
        EXPECT_GT(frames, 0);
        EXPECT_EQ(moved, "moved");
    }
    EXPECT_TRUE(noted) << run.report;
}
