/*
 * Sets up a program folder that exists only for the test. The constructor fills a subfolder of a
 * temporary folder, and read, write and exists reach files there through the temporary folder,
 * with the subfolder put in front of the name.
 */
#include "tests/support/ProgramFolder.h"
#include "BuildPaths.h"

#include <filesystem>

// m_path uses m_dir, which is declared first and so is built before it. canonical resolves any
// links in the temporary folder's own path.
ProgramFolder::ProgramFolder(const std::string& subfolder, const std::string& executable)
    : m_subfolder(subfolder), m_path(std::filesystem::canonical(m_dir.path()).string() + "/" + subfolder)
{
    const std::string build = QTE_PROGRAM_DIR;
    std::filesystem::create_directories(m_path);
    std::filesystem::copy_file(executable, file("qte"));
    std::filesystem::copy_file(build + "/zzzeditor.pak", file("zzzeditor.pak"));
    std::filesystem::create_symlink(build + "/Pictavo.so", file("Pictavo.so"));
    write("editor.cfg", NO_UPDATE_CHECK_OPTIONS);
}

std::string ProgramFolder::read(const std::string& name) const
{
    return m_dir.read(m_subfolder + "/" + name);
}

void ProgramFolder::write(const std::string& name, const std::string& bytes) const
{
    m_dir.write(m_subfolder + "/" + name, bytes);
}

bool ProgramFolder::exists(const std::string& name) const
{
    return m_dir.exists(m_subfolder + "/" + name);
}
