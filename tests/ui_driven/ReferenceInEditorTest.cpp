// The XY view's reference picture set through the running editor's own menu and dialog on the X display:
// the driven editor (tests/driven/ReferenceScenario.h) saves the screen once the picture shows, and the
// test reads the pixels it noted back from that screenshot.
#include "tests/driven/ReferenceScenario.h"
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/PictureFiles.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace ReferenceScene;

std::string PictureFile()
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < PICTURE_WIDTH * PICTURE_HEIGHT; ++i)
        pixels.insert(pixels.end(), PICTURE_COLOUR, PICTURE_COLOUR + 3);
    return EncodePicture(PictureFormat::Png, PICTURE_WIDTH, PICTURE_HEIGHT, 3, pixels);
}

bool IsPictureColour(QRgb pixel)
{
    return std::abs(qRed(pixel) - PICTURE_COLOUR[0]) <= 8 &&
           std::abs(qGreen(pixel) - PICTURE_COLOUR[1]) <= 8 &&
           std::abs(qBlue(pixel) - PICTURE_COLOUR[2]) <= 8;
}
} // namespace

TEST(ReferenceInEditor, TheXYViewShowsThePicturesColourUnderItsGridLines)
{
    EditorProgramFolder program;
    program.write(PICTURE_FILE, PictureFile());

    const DrivenRun run = RunDrivenEditor(program, "reference-image");
    EXPECT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;

    std::map<std::string, QRgb> shown;
    std::vector<std::string> screenshots;
    int share = -1;
    for (const std::string& note : run.notes)
    {
        std::istringstream fields(note);
        std::string kind, what, screenshot;
        int x = 0, y = 0;
        if (fields >> kind && kind == "share")
            fields >> share;
        else if (kind == "pixel" && fields >> what >> x >> y >> screenshot)
        {
            const QImage image(QString::fromStdString(screenshot));
            EXPECT_TRUE(image.valid(x, y)) << screenshot;
            if (image.valid(x, y))
                shown[what] = image.pixel(x, y);
            screenshots.push_back(screenshot);
        }
    }
    for (const std::string& screenshot : screenshots)
        std::filesystem::remove(screenshot);

    ASSERT_TRUE(shown.count("picture")) << run.report;
    ASSERT_TRUE(shown.count("line")) << run.report;
    EXPECT_TRUE(IsPictureColour(shown.at("picture")));
    // A grid line crosses the picture: drawn over it, not hidden under it.
    EXPECT_FALSE(IsPictureColour(shown.at("line")));
    EXPECT_GE(share, 50);
    EXPECT_LT(share, 100);
}
