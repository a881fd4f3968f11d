// The recent-files list mru.dat as the editor reads it at start-up: every entry it keeps must be a
// terminated path inside its field, and no more entries than the list holds.

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/ProgramFolder.h"
#include "persistence/RecentFiles.h"
#include "tests/support/AppDirectoryScope.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AppDirectoryScope& app = FuzzProgramFolder();
    app.dir().write("mru.dat", FuzzBytes(data, size));
    QTE_LoadMRU();
    const auto& files = QTE_RecentFiles();
    if (files.size() > QTE_MAX_RECENT_FILES)
        FuzzFail("%zu recent files kept, the list holds %zu", files.size(), QTE_MAX_RECENT_FILES);
    for (const QTE_RecentFile& file : files)
    {
        if (strnlen(file.path, sizeof(file.path)) == sizeof(file.path))
            FuzzFail("a recent file's path has no zero in its field");
    }
    QTE_ClearRecentFiles();
    return 0;
}
