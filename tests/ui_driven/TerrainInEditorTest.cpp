// The terrain tool as a user drives it in the editor on the X display: the driven editor
// (tests/driven/TerrainScenarios.h) draws a box, fills it with terrain, raises it from the 3D view and
// saves it; the test reads the terrain read back from the saved map and the screenshots it noted.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace
{
const char* const EMPTY_MAP = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n}\n";

// Pixels of the area picture: its rim is drawn green over whatever the face shows.
int GreenPixels(const QImage& screen, const QRect& view)
{
    int count = 0;
    for (int y = view.top(); y <= view.bottom(); ++y)
        for (int x = view.left(); x <= view.right(); ++x)
        {
            const QRgb p = screen.pixel(x, y);
            count += qGreen(p) > 120 && qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
        }
    return count;
}
} // namespace

TEST(TerrainInEditor, ABoxFilledWithTerrainIsRaisedFromThe3DViewShowingThePictureAndSaved)
{
    EditorProgramFolder program;
    program.write("terrain.map", EMPTY_MAP);
    const DrivenRun run = RunDrivenEditor(program, "terrain-raised-saved");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;

    std::map<std::string, int> green;
    int raised = 0;
    float highest = 0;
    for (const std::string& note : run.notes)
    {
        std::istringstream fields(note);
        std::string kind;
        fields >> kind;
        if (kind == "raised")
            fields >> raised >> highest;
        if (kind != "screen")
            continue;
        std::string what, path;
        int left, top, width, height;
        ASSERT_TRUE(fields >> what >> path >> left >> top >> width >> height) << note;
        const QImage screen(QString::fromStdString(path));
        ASSERT_FALSE(screen.isNull()) << path;
        green[what] = GreenPixels(screen, QRect(left, top, width, height) & screen.rect());
        std::filesystem::remove(path);
    }
    ASSERT_EQ(green.size(), 2u) << run.report;
    EXPECT_GT(green["held"], green["before"] + 50) << "the picture under the cursor";
    EXPECT_GT(raised, 0) << run.report;
    EXPECT_GT(highest, 80.0f) << run.report;
}
