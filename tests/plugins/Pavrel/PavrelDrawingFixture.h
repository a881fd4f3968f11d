#pragma once

#include "plugins/plugin_api/EntityRenderRecord.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ImageLibraryScope.h"

#include <string>

// Colours equal but for a step of rounding in each channel, as blending gives them.
bool NearColour(const Rgba& a, const Rgba& b);

// The render engine drawing into a 64 x 64 GL fixture with the image library bound behind the host's
// image calls. The view is orthographic, one unit a pixel, centred on the origin and looking down -z;
// the host's camera stands on the z axis with up +y and right +x. Pixel i's centre lies at i - 31.5.
// The engine is shut down while the GL context and the image library are still there.
class PavrelDrawingTest : public PavrelTest
{
protected:
    PavrelDrawingTest();
    ~PavrelDrawingTest() override;

    // Selects the test's game; its sky list is scanned now.
    void SelectGame();
    // Writes the file into the mod folder and loads it by name; the game must be selected.
    int32_t LoadGameModel(const std::string& name, const std::string& bytes);
    // Starts a frame at the view time, as the host does.
    void BeginFrame(float time);
    // Clears to the colour.
    void Clear(const Rgba& colour);

    // A textured record of the model at the origin, scale 1, green, its box reaching 4 units each way.
    static qte_entity_render_s Record(int32_t modelIndex);

    GLTestContext gl;
    ImageLibraryScope library;
    char gameName[16] = "Half-Life";
};
