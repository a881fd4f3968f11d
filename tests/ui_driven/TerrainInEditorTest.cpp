// The terrain tool as a user drives it in the editor on the X display: the driven editor
// (tests/driven/TerrainScenarios.h) draws a box, fills it with terrain, raises it from the 3D view and
// saves it; the test reads the terrain read back from the saved map and the screenshots it noted.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <map>
#include <sstream>
#include <string>

namespace
{
const char* const EMPTY_MAP = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n}\n";

// Pixels of the area picture, counted inside the terrain's box on the 3D view but outside the 3D
// gizmo, whose green arrow stands there too: the picture's rim is drawn green over the face.
int GreenPixels(const QImage& screen, const QRect& terrain, const QRect& gizmo)
{
    int count = 0;
    const QRect area = terrain & screen.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
        {
            const QRgb p = screen.pixel(x, y);
            count += !gizmo.contains(x, y) && qGreen(p) > 120 && qGreen(p) > qRed(p) + 60 &&
                     qGreen(p) > qBlue(p) + 60;
        }
    return count;
}

struct Grab
{
    QImage screen;
    QRect terrain;
    QRect gizmo;
};

QRect ReadRect(std::istream& fields)
{
    int left = 0, top = 0, width = 0, height = 0;
    fields >> left >> top >> width >> height;
    return QRect(left, top, width, height);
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

    std::map<std::string, Grab> grabs;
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
        ASSERT_TRUE(fields >> what >> path) << note;
        Grab& grab = grabs[what];
        grab.terrain = ReadRect(fields);
        grab.gizmo = ReadRect(fields);
        ASSERT_TRUE(fields) << note;
        grab.screen = QImage(QString::fromStdString(path));
        ASSERT_FALSE(grab.screen.isNull()) << path;
        std::filesystem::remove(path);
    }
    ASSERT_EQ(grabs.size(), 2u) << run.report;
    const Grab& before = grabs["before"];
    const Grab& held = grabs["held"];
    // The terrain fills much of the 3D view, the gizmo a small part of it.
    ASSERT_GT(held.terrain.width() * held.terrain.height(), 4 * held.gizmo.width() * held.gizmo.height())
        << run.report;
    // Measured on a grab: 6 such pixels before, about 390 with the picture.
    EXPECT_LT(GreenPixels(before.screen, before.terrain, before.gizmo), 60)
        << "no picture without an edited face";
    EXPECT_GT(GreenPixels(held.screen, held.terrain, held.gizmo), 200) << "the picture under the cursor";
    EXPECT_GT(raised, 0) << run.report;
    EXPECT_GT(highest, 80.0f) << run.report;
}
