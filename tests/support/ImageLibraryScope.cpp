/*
 * Sets up a test program folder by linking in the build's image library, and either the build's
 * data pack or a fresh empty one. It then starts the file system and the image binding, and tears
 * them down in reverse.
 */
#include "tests/support/ImageLibraryScope.h"
#include "BuildPaths.h"

#include "core/FileSystem.h"
#include "core/PictavoBinding.h"
#include "tests/support/PakBuilder.h"

#include <filesystem>

// The working folder is read in the initializer, before m_app, which is declared after it, is
// built.
ImageLibraryScope::ImageLibraryScope(bool programData)
    : m_workingDirectory(std::filesystem::current_path().string())
{
    std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/Pictavo.so", dir().file("Pictavo.so"));
    if (programData)
        std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/zzzeditor.pak",
                                        dir().file("zzzeditor.pak"));
    else
        dir().write("zzzeditor.pak", PakBuilder().build());
    QTE_FS_Init();
    QTE_InitPictavo();
}

ImageLibraryScope::~ImageLibraryScope()
{
    QTE_ShutdownPictavo();
    QTE_FS_Shutdown();
    std::filesystem::current_path(m_workingDirectory);
}
