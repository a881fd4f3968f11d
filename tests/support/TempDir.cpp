/*
 * A temporary test folder made with POSIX mkdtemp. It has helpers to write, read and check files
 * by relative name, and it is removed with its contents at destruction.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
    // mkdtemp creates the folder and replaces the XXXXXX in place, so pattern then holds the new
    // path.
    std::string pattern = (std::filesystem::temp_directory_path() / "qte-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const
{
    std::filesystem::path path = std::filesystem::path(m_path) / name;
    // Creates any folders a nested name such as "a/b.bin" needs.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string TempDir::read(const std::string& name) const
{
    // A file that cannot be opened yields no characters, so the result is an empty string.
    std::ifstream in(std::filesystem::path(m_path) / name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool TempDir::exists(const std::string& name) const
{
    return std::filesystem::exists(std::filesystem::path(m_path) / name);
}
