// The 3D gizmo as the editor's 3D view shows it on the X display, and a ring's turn saved: the driven
// editor (tests/driven/GizmoScenarios.h) over a program folder with a one-brush map; the test reads the
// pixels it noted back from the screenshots it saved, and the faces of the brush read back from the file.
#include "tests/support/EditorProgramFolder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const GIZMO_MAP =
    "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n{\n"
    "( -64 64 128 ) ( 64 64 128 ) ( 64 -64 128 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
    "( -64 -64 0 ) ( 64 -64 0 ) ( 64 64 0 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1\n"
    "( -64 64 128 ) ( -64 -64 128 ) ( -64 -64 0 ) WALL [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "( 64 64 0 ) ( 64 -64 0 ) ( 64 -64 128 ) WALL [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "( 64 64 128 ) ( -64 64 128 ) ( -64 64 0 ) WALL [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "( 64 -64 0 ) ( -64 -64 0 ) ( -64 -64 128 ) WALL [ 1 0 0 0 ] [ 0 0 -1 0 ] 0 1 1\n"
    "}\n}\n";

// What each noted pixel shows in its screenshot; the screenshots are removed.
std::map<std::string, QRgb> ShownPixels(const DrivenRun& run)
{
    std::map<std::string, QRgb> shown;
    std::vector<std::string> screenshots;
    for (const std::string& note : run.notes)
    {
        std::istringstream fields(note);
        std::string kind, what, path;
        int x = 0, y = 0;
        if (!(fields >> kind >> what >> x >> y >> path) || kind != "pixel")
            continue;
        const QImage screenshot(QString::fromStdString(path));
        EXPECT_TRUE(screenshot.valid(x, y)) << path;
        if (screenshot.valid(x, y))
            shown[what] = screenshot.pixel(x, y);
        screenshots.push_back(path);
    }
    for (const std::string& path : screenshots)
        std::filesystem::remove(path);
    return shown;
}

bool Dominant(QRgb pixel, int channel)
{
    const int c[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    return c[channel] > 60 && c[(channel + 1) % 3] < c[channel] / 2 && c[(channel + 2) % 3] < c[channel] / 2;
}
} // namespace

TEST(GizmoInEditor, ArrowsThenRingsShowAtTheBoxCentreAndARingDragIsSavedTurned)
{
    EditorProgramFolder program;
    program.write("gizmo.map", GIZMO_MAP);
    const DrivenRun run = RunDrivenEditor(program, "gizmo-arrows-rings-save");
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;

    const std::map<std::string, QRgb> shown = ShownPixels(run);
    const struct
    {
        const char* what;
        int channel;
    } coloured[] = {{"x-arrow", 0},  {"y-arrow", 1},    {"z-arrow", 2},
                    {"red-ring", 0}, {"green-ring", 1}, {"blue-ring", 2}};
    for (const auto& c : coloured)
    {
        ASSERT_EQ(shown.count(c.what), 1u) << c.what << "\n" << run.report;
        EXPECT_TRUE(Dominant(shown.at(c.what), c.channel)) << c.what;
    }
    ASSERT_EQ(shown.count("sphere"), 1u);
    const QRgb sphere = shown.at("sphere");
    EXPECT_TRUE(qRed(sphere) > 100 && std::abs(qRed(sphere) - qBlue(sphere)) < 16) << "a white sphere";

    // Read back from g1.tqm: the top and bottom keep facing up and down, the sides are turned about z.
    int turned = 0, level = 0;
    for (const std::string& note : run.notes)
    {
        std::istringstream fields(note);
        std::string kind;
        float x, y, z;
        if (!(fields >> kind >> x >> y >> z) || kind != "normal")
            continue;
        if (std::fabs(std::fabs(z) - 1) < 1e-3f)
            ++level;
        else if (std::fabs(z) < 1e-3f && std::fabs(x) > 0.05f && std::fabs(y) > 0.05f)
            ++turned;
    }
    EXPECT_EQ(level, 2) << run.report;
    EXPECT_EQ(turned, 4) << run.report;
}
