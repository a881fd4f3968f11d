// The game's PACK archives as the render plug-in reads them: the directory, the listing of every
// entry and the loading of each by its stored name.

#include "fuzz/support/FuzzCheck.h"
#include "plugins/Pavrel/PakFile.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TempDir dir;
    dir.write("pak0.pak", FuzzBytes(data, size));
    const RE_PakFile pak(dir.file("pak0.pak").c_str());
    RE_FileNameList listed;
    pak.ListFiles(listed, "*.*");
    if (listed.count > pak.Entries().count)
        FuzzFail("%u names listed of %u entries", listed.count, pak.Entries().count);
    for (const re_pak_entry_s& entry : pak.Entries())
    {
        if (!memchr(entry.name, 0, sizeof(entry.name)))
            FuzzFail("an entry name has no terminating zero");
        int32_t bytes = -1;
        void* file = pak.LoadFile(entry.name, &bytes);
        if (!file && bytes != 0)
            FuzzFail("a failed load answered %d bytes", bytes);
        if (file)
            FuzzTouch(file, static_cast<size_t>(bytes));
        free(file);
    }
    return 0;
}
