#include "core/FileSystem.h"

#include "core/DiskDataProvider.h"
#include "core/PakArcFileProvider.h"

#include <cstdlib>
#include <memory>
#include <vector>

uint8_t g_bCreditsPakPresent = 0;

namespace
{
// Changed only at start-up and shutdown, while no other thread reads through it.
std::vector<std::unique_ptr<QTE_DataProvider>> g_providers;
} // namespace

void QTE_FS_Init()
{
    g_providers.clear();
    g_bCreditsPakPresent = 0;
    g_providers.push_back(std::make_unique<QTE_DiskDataProvider>());
    g_providers.push_back(std::make_unique<QTE_PakArcFileProvider>("zzzeditor.pak", true));

    auto creditsPak = std::make_unique<QTE_PakArcFileProvider>("credits.pak", false);
    // A missing optional archive is passed over in silence, a damaged one has already been reported:
    // either stays out of the list.
    if (!creditsPak->IsOpen())
        return;
    g_providers.push_back(std::move(creditsPak));
    g_bCreditsPakPresent = 1;
}

void QTE_FS_Shutdown()
{
    g_providers.clear();
}

char* QTE_FS_LoadFile(const char* name, int32_t* size)
{
    *size = 0;
    char* buffer = nullptr;
    for (const auto& provider : g_providers)
    {
        // An empty copy does not hide a fuller one further down the list.
        free(buffer);
        *size = 0;
        buffer = provider->Load(name, size);
        if (buffer && *size != 0)
            return buffer;
    }
    return buffer;
}

void QTE_FS_FreeFile(void* buffer)
{
    free(buffer);
}

bool QTE_FS_FileExists(const char* name)
{
    for (const auto& provider : g_providers)
    {
        if (provider->Exists(name))
            return true;
    }
    return false;
}
