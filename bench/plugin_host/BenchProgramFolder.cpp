/*
 * Makes a unique temporary folder with an empty plugins subfolder and makes it the app directory;
 * the destructor restores the previous app directory and deletes the folder.
 */
#include "bench/plugin_host/BenchProgramFolder.h"

#include "core/AppFiles.h"

#include <cstdlib>
#include <filesystem>

BenchProgramFolder::BenchProgramFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qte-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    m_Path = pattern;
    std::filesystem::create_directories(m_Path + "/plugins");
    m_Previous = QTE_GetAppDirectory();
    QTE_SetAppDirectory(m_Path);
}

BenchProgramFolder::~BenchProgramFolder()
{
    if (!IsMade())
        return;
    QTE_SetAppDirectory(m_Previous);
    std::filesystem::remove_all(m_Path);
}
