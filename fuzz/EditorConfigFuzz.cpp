// The options file editor.cfg as the editor reads it at start-up: the options, then the hotkeys.

#include "core/EditorOptions.h"
#include "core/HotkeyFile.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/ProgramFolder.h"
#include "tests/support/AppDirectoryScope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AppDirectoryScope& app = FuzzProgramFolder();
    app.dir().write("editor.cfg", FuzzBytes(data, size));
    QTE_LoadOptions();
    QTE_LoadHotkeyManagerKeys();
    return 0;
}
