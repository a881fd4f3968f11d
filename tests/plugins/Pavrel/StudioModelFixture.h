#pragma once

#include "plugins/Pavrel/StudioModel.h"
#include "plugins/plugin_api/EntityRenderRecord.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/MdlBuilder.h"

#include <string>

// Studio models of MdlBuilder files in the test's game, loaded through the engine table with a GL
// context current, and drawn into a 64 x 64 view of -1..1 on X and Y, looking down Z.
class StudioModelTest : public PavrelTest
{
protected:
    StudioModelTest();

    // Puts the bytes at the name under the game's base folder.
    void Install(const std::string& name, const std::string& bytes) const;
    // The model of the name (and path) through RE_LoadModel, or null when it is not a studio model.
    RE_StudioModel* Load(const std::string& name = "models/box.mdl", const char* path = nullptr);
    // A record of the model at the origin in the mode: its colour magenta, its box (for a placeholder)
    // reaching over the middle half of the view.
    qte_entity_render_s Record(const std::string& name, int32_t renderMode);
    // Clears the view to black and draws the record.
    void Draw(qte_entity_render_s& entity);
    // The pixel at the point of the -1..1 view.
    Rgba At(float x, float y) const;

    GLTestContext gl;
};
