#pragma once

#include "tests/support/AppDirectoryScope.h"

#include <string>

// A program folder of the test's own with the image library bound: Pictavo.so linked in from the
// build's program folder and the file system started over it (with an empty zzzeditor.pak, or with the
// build's own when programData is set). Files written into the folder before a load are found by name.
// All is taken down at destruction, and the working folder, which binding changes, is put back.
class ImageLibraryScope
{
public:
    explicit ImageLibraryScope(bool programData = false);
    ~ImageLibraryScope();
    ImageLibraryScope(const ImageLibraryScope&) = delete;
    ImageLibraryScope& operator=(const ImageLibraryScope&) = delete;

    const TempDir& dir() const { return m_app.dir(); }
    std::string read(const std::string& name) const { return m_app.read(name); }

private:
    std::string m_workingDirectory;
    AppDirectoryScope m_app;
};
