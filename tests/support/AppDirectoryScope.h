#pragma once

#include "tests/support/TempDir.h"

#include <string>

// Points the program folder at a fresh temporary folder for the lifetime of the object and puts the
// previous one back afterwards.
class AppDirectoryScope
{
public:
    AppDirectoryScope();
    ~AppDirectoryScope();

    const TempDir& dir() const { return m_dir; }
    std::string read(const std::string& name) const { return m_dir.read(name); }

private:
    TempDir m_dir;
    std::string m_previous;
};
