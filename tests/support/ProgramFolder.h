#pragma once

#include "BuildPaths.h"
#include "tests/support/TempDir.h"

#include <string>

// A program folder of its own for the real editor: the executable and its data archive copied from the
// build's program folder, the image library linked in. The editor run from it reads and writes its
// files there. `subfolder` (may hold blanks and other odd characters) is made below the temporary
// folder and becomes the program folder; `executable` is copied in as its "qte". Its editor.cfg turns
// the start-up update check off, so that no editor run by a test asks another host.
class ProgramFolder
{
public:
    static constexpr const char* NO_UPDATE_CHECK_OPTIONS =
        "MainTovrinOptions\n{\n\tm_bCheckForUpdates = false;\n}\n";

    explicit ProgramFolder(const std::string& subfolder = "program",
                           const std::string& executable = QTE_PROGRAM_DIR "/qte");

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::string editor() const { return file("qte"); }
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    bool exists(const std::string& name) const;

private:
    TempDir m_dir;
    std::string m_subfolder;
    std::string m_path;
};
