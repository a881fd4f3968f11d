/*
 * Implements the base fixture. The constructor hands the host's API to the map plug-in layer and
 * then exchanges the interface tables so that engine points at the engine table. The destructor
 * undoes both in reverse order: the engine is shut down first, then the kept API is cleared.
 */
#include "tests/plugins/Pavrel/PavrelFixture.h"

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/EngineTable.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "tests/support/FileContents.h"
#include "tests/support/GLTestContext.h"

void SetUpFlatView(const GLTestContext& gl)
{
    glViewport(0, 0, gl.width(), gl.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps X and Y of -1..1 onto the whole viewport; depth also runs -1..1.
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
}

PavrelTest::PavrelTest()
{
    MapPlugin_KeepApi(host.api());
    RE_ExchangeInterfaces(&engine, &host.api()->reHost);
}

PavrelTest::~PavrelTest()
{
    RE_ShutdownEngine();
    MapPlugin_KeepApi(nullptr);
}

qte_re_game_s PavrelTest::Game(const char* name, const char* mod, ReWorldHandle world) const
{
    // The record holds c_str() of the game folder's path, so it is valid only as long as the
    // fixture's TempDir lives.
    return {name, game.path().c_str(), mod, world};
}

void PavrelTest::InstallBspShaders() const
{
    for (const char* extension : {".vsh", ".fsh"})
    {
        const std::string name = std::string("shaders/glsl/normal_mapping_bsp") + extension;
        // Copies each file from the source tree's data folder into the host's program folder under
        // the same relative name.
        host.files.write(name, ReadSourceFile("data/" + name));
    }
}
