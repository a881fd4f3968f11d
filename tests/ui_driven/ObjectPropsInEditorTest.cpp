// The entity properties window's model and sound browsers in the editor: the driven editor
// (tests/driven/ObjectPropsScenarios.h) over a program folder with a game made for the render plug-in; the
// test reads the model browser's preview back from the screenshots it saved.
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/EnvironmentScope.h"
#include "tests/support/RenderGameFolder.h"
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
// The previews the run saved, by what they show; the screenshots are removed.
std::map<std::string, QImage> Previews(const DrivenRun& run)
{
    std::map<std::string, QImage> previews;
    for (const std::string& note : run.notes)
    {
        std::istringstream fields(note);
        std::string kind, what, path;
        if (fields >> kind >> what >> path && kind == "preview")
        {
            previews[what] = QImage(QString::fromStdString(path));

            std::filesystem::remove(path);
        }
    }
    return previews;
}

bool NearSkin(QRgb pixel)
{
    return RenderGame::NearColour(qRed(pixel), qGreen(pixel), qBlue(pixel), RenderGame::SKIN_COLOUR);
}
} // namespace

// The preview shows the model in its skin's colour where the empty preview showed none of it. The sound
// output is SDL's silent one: the editor is told to exit while the properties window plays one tone and
// the open sound browser over it plays the other; under the sanitizers a use after release or a leak on
// the way out makes the exit code non-zero.
TEST(ObjectPropsInEditor, TheModelBrowsersPreviewShowsTheModelAndTheEditorEndsCleanWhileSoundsPlay)
{
    EditorProgramFolder program;
    ASSERT_TRUE(RenderGame::Write(program));
    EnvironmentScope audio("SDL_AUDIODRIVER", "dummy");

    const DrivenRun run = RunDrivenEditor(program, "properties-browsers-exit-with-sounds");
    EXPECT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;

    const std::map<std::string, QImage> previews = Previews(run);
    ASSERT_TRUE(previews.count("empty") && previews.count("model")) << run.report;
    const QImage& empty = previews.at("empty");
    const QImage& model = previews.at("model");
    ASSERT_FALSE(model.isNull());
    ASSERT_EQ(empty.size(), model.size());
    int skin = 0;
    int skinBefore = 0;
    int skinWhereTheEmptyPreviewDiffers = 0;
    for (int y = 0; y < model.height(); ++y)
    {
        for (int x = 0; x < model.width(); ++x)
        {
            skinBefore += NearSkin(empty.pixel(x, y));
            if (!NearSkin(model.pixel(x, y)))
                continue;
            ++skin;
            skinWhereTheEmptyPreviewDiffers += model.pixel(x, y) != empty.pixel(x, y);
        }
    }
    // The square fills a patch of the preview, not a stray pixel.
    EXPECT_GT(skin, 400) << "of " << model.width() * model.height();
    EXPECT_EQ(skinWhereTheEmptyPreviewDiffers, skin);
    EXPECT_EQ(skinBefore, 0);

    // A model chosen in the browser fills a fair part of the preview and is seen whole, however small,
    // large or far from the origin it is: no skin on the preview's edges.
    for (const RenderGame::ShapedModel& shape : RenderGame::SHAPED_MODELS)
    {
        const std::string name = std::string(shape.path).substr(std::string("models/").size());
        ASSERT_TRUE(previews.count(name)) << name << "\n" << run.report;
        const QImage& preview = previews.at(name);
        int covered = 0;
        int onEdges = 0;
        for (int y = 0; y < preview.height(); ++y)
        {
            for (int x = 0; x < preview.width(); ++x)
            {
                if (!NearSkin(preview.pixel(x, y)))
                    continue;
                ++covered;
                onEdges += x == 0 || y == 0 || x == preview.width() - 1 || y == preview.height() - 1;
            }
        }
        EXPECT_GT(covered, preview.width() * preview.height() / 20) << name;
        EXPECT_EQ(onEdges, 0) << name;
    }
}
