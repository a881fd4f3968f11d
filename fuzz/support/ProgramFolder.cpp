/*
 * The folder and its file system are made on the first call only. The pak is written before
 * QTE_FS_Init, so the file system finds it.
 */
#include "fuzz/support/ProgramFolder.h"

#include "core/FileSystem.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/PakBuilder.h"

const AppDirectoryScope& FuzzProgramFolder()
{
    static AppDirectoryScope folder;
    static const bool fileSystem = []
    {
        folder.dir().write("zzzeditor.pak", PakBuilder().build());
        QTE_FS_Init();
        return true;
    }();
    (void)fileSystem;
    return folder;
}
