// The render plug-in's models, sprites and sky as the editor's 3D view shows them: the driven editor
// (tests/driven/RenderScenarios.h) over a program folder with a game made for the plug-in; the test
// reads the pixels it noted back from the screenshots it saved.
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/RenderGameFolder.h"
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
using RenderGame::Rgb;

struct NotedPixel
{
    std::string what;
    int x = 0;
    int y = 0;
    std::string screenshot;
};

// Parses notes of the form "pixel <what> <x> <y> <screenshot>", keeping their order; a note with
// fewer fields, a non-numeric coordinate or a first word other than "pixel" is skipped.
std::vector<NotedPixel> NotedPixels(const DrivenRun& run)
{
    std::vector<NotedPixel> pixels;
    for (const std::string& note : run.notes)
    {
        std::istringstream fields(note);
        std::string kind;
        NotedPixel pixel;
        if (fields >> kind >> pixel.what >> pixel.x >> pixel.y >> pixel.screenshot && kind == "pixel")
            pixels.push_back(pixel);
    }
    return pixels;
}

bool Near(QRgb pixel, const Rgb& colour)
{
    return RenderGame::NearColour(qRed(pixel), qGreen(pixel), qBlue(pixel), colour);
}

// Channels as "r g b" for failure messages; qRgb(255, 0, 128) gives "255 0 128".
std::string Text(QRgb pixel)
{
    return std::to_string(qRed(pixel)) + " " + std::to_string(qGreen(pixel)) + " " +
           std::to_string(qBlue(pixel));
}

// Every noted pixel as its screenshot shows it, by what it shows; the screenshots are removed.
std::map<std::string, QRgb> RenderedPixels(const DrivenRun& run)
{
    std::map<std::string, QRgb> shown;
    // A second note with the same what overwrites the first; a pixel outside its screenshot, or a
    // file that does not load, fails the EXPECT and leaves no entry, so the caller's count check
    // stops the test.
    for (const NotedPixel& noted : NotedPixels(run))
    {
        const QImage screenshot(QString::fromStdString(noted.screenshot));
        EXPECT_TRUE(screenshot.valid(noted.x, noted.y)) << noted.screenshot;
        if (screenshot.valid(noted.x, noted.y))
            shown[noted.what] = screenshot.pixel(noted.x, noted.y);
    }
    // Files are removed only after every note has been read, because two notes may name the same
    // screenshot and an early removal would make the later load fail.
    for (const NotedPixel& noted : NotedPixels(run))
        std::filesystem::remove(noted.screenshot);
    return shown;
}

} // namespace

TEST(RenderInEditor, TheEffectsViewShowsTheModelsSkinTheSpriteAndEachSkySideInItsDirection)
{
    EditorProgramFolder program;
    ASSERT_TRUE(RenderGame::Write(program));

    const DrivenRun run = RunDrivenEditor(program, "render-model-sprite-sky");
    ExpectFinishedCleanly(run);
    const std::map<std::string, QRgb> shown = RenderedPixels(run);

    // Each sky side is expected under "sky-" plus its suffix, beside the model's skin and the
    // sprite.
    std::map<std::string, RenderGame::Rgb> expected = {{"model", RenderGame::SKIN_COLOUR},
                                                       {"sprite", RenderGame::SPRITE_COLOUR}};
    for (const RenderGame::SkySide& side : RenderGame::SKY_SIDES)
        expected[std::string("sky-") + side.suffix] = side.colour;
    for (const auto& [what, colour] : expected)
    {
        ASSERT_TRUE(shown.count(what)) << what;
        EXPECT_TRUE(Near(shown.at(what), colour))
            << what << " shows " << Text(shown.at(what)) << ", expected "
            << Text(qRgb(colour[0], colour[1], colour[2]));
    }
    // The world's brush stands in front of the sky.
    ASSERT_TRUE(shown.count("brush"));
    // The brush pixel must match none of the sky sides' colours, so it cannot be showing the sky
    // through the brush.
    for (const RenderGame::SkySide& side : RenderGame::SKY_SIDES)
        EXPECT_FALSE(Near(shown.at("brush"), side.colour))
            << "the brush shows " << Text(shown.at("brush")) << ", the sky side " << side.suffix;
}

TEST(RenderInEditor, WithTheModelsFileGoneItsPlaceShowsThePlaceholderBoxInTheClassColour)
{
    EditorProgramFolder program;
    ASSERT_TRUE(RenderGame::Write(program));
    // The model's file is deleted before the run so the editor has to fall back to its
    // placeholder; the sprite check shows the rest of the scene still draws.
    std::filesystem::remove(RenderGame::ModFile(program, RenderGame::MODEL_PATH));

    const DrivenRun run = RunDrivenEditor(program, "render-model-placeholder");
    ExpectFinishedCleanly(run);
    const std::map<std::string, QRgb> shown = RenderedPixels(run);

    ASSERT_TRUE(shown.count("placeholder"));
    EXPECT_TRUE(Near(shown.at("placeholder"), RenderGame::MODEL_CLASS_COLOUR))
        << "the placeholder shows " << Text(shown.at("placeholder"));
    ASSERT_TRUE(shown.count("sprite"));
    EXPECT_TRUE(Near(shown.at("sprite"), RenderGame::SPRITE_COLOUR)) << Text(shown.at("sprite"));
}
