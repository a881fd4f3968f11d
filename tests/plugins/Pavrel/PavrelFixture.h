#pragma once

#include "plugins/plugin_api/ReEngineInterface.h"
#include "plugins/plugin_api/RenderRecords.h"
#include "tests/support/PluginTestHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// The render engine's library with the test host's tables exchanged, as after the plug-in has loaded:
// the engine table in hand, no game selected yet. A game folder of the test's own holds "valve" and
// mod folders; everything the engine built is destroyed at the end, as at the plug-in's shutdown.
class GLTestContext;

// The context's whole framebuffer as the -1..1 square of X and Y looking down Z, cleared to black, with
// textures on.
void SetUpFlatView(const GLTestContext& gl);

class PavrelTest : public testing::Test
{
protected:
    PavrelTest();
    ~PavrelTest() override;

    // A record for RE_SetGame over the test's game folder; the name's address is the game's identity.
    qte_re_game_s Game(const char* name, const char* mod = "mod", ReWorldHandle world = nullptr) const;
    // Puts the editor's own "normal_mapping_bsp" sources into the program folder.
    void InstallBspShaders() const;

    PluginTestHost host;
    TempDir game;
    ReEngineInterface* engine = nullptr;
};
