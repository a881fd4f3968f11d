#include "tests/plugins/Pavrel/PavrelFixture.h"

#include "plugins/Pavrel/EngineTable.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "tests/support/FileContents.h"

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
    return {name, game.path().c_str(), mod, world};
}

void PavrelTest::InstallBspShaders() const
{
    for (const char* extension : {".vsh", ".fsh"})
    {
        const std::string name = std::string("shaders/glsl/normal_mapping_bsp") + extension;
        host.files.write(name, ReadSourceFile("data/" + name));
    }
}
