// A game configuration file (configs/*.cfg) as the editor reads its list at start-up.

#include "document/GameConfig.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/ProgramFolder.h"
#include "tests/support/AppDirectoryScope.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One program folder is kept for every run; each input overwrites the same file.
    const AppDirectoryScope& app = FuzzProgramFolder();
    app.dir().write("configs/fuzz.cfg", FuzzBytes(data, size));
    QTE_LoadGameConfig("configs/fuzz.cfg");
    for (const qte_game_cfg_s* config : g_GameConfigs)
    {
        // strlen needs each FGD path terminated.
        for (int32_t i = 0; i < config->m_iFGDCount; ++i)
            FuzzTouch(config->m_pszFGDFiles[i], strlen(config->m_pszFGDFiles[i]));
        if (!memchr(config->m_szGameName, 0, sizeof(config->m_szGameName)))
            FuzzFail("the game name has no terminating zero");
    }
    // Freed so the next run's list starts empty.
    QTE_FreeGameConfigs();
    return 0;
}
