/*
 * Gets a model's bytes from disk by path first, then by name through the current game context's
 * file system.
 */
#include "plugins/Pavrel/ModelFile.h"

#include "core/GameFilePath.h"
#include "plugins/Pavrel/DiskFile.h"
#include "plugins/Pavrel/GameContexts.h"

void ReadModelFile(const char* path, const char* name, void** bytes, int32_t* size)
{
    *bytes = nullptr;
    *size = 0;
    if (path)
    {
        *bytes = RE_ReadDiskFile(QTE_FindGameFilePath(path), size);
        // A path whose file cannot be read falls through to the name; with no current context, the
        // result stays null.
        if (*bytes)
            return;
    }
    if (RE_GameContext* context = RE_CurrentContext())
        *bytes = context->FileSystem().LoadFile(name, size);
}
