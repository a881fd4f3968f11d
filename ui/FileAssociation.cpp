/*
 * Registers the editor for .tqm files in the user's data folder. It writes a shared MIME package
 * and a desktop entry that names the running executable, then runs update-mime-database and waits
 * for it. Nothing is written when no data folder can be found.
 */
#include "ui/FileAssociation.h"

#include "core/SafeFileWriter.h"
#include "platform/ExecutablePath.h"
#include "platform/ProgramStart.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr char ENTRY_NAME[] = "quillon-tovrin-editor";

constexpr char MIME_PACKAGE[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-tqm">
    <comment>Quillon Tovrin Editor map file</comment>
    <glob pattern="*.tqm"/>
  </mime-type>
</mime-info>
)";

// $XDG_DATA_HOME, or ~/.local/share; empty when neither can be told.
std::string DataHome()
{
    const char* data = getenv("XDG_DATA_HOME");
    // Only absolute values are used; a relative or empty value falls through to HOME, as the XDG
    // base directory specification treats such values as unset.
    if (data && data[0] == '/')
        return data;
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

void WriteFile(const std::string& folder, const std::string& name, const std::string& text)
{
    std::error_code error;
    // The error is left unchecked, and the writer is tried anyway.
    std::filesystem::create_directories(folder, error);
    QTE_SafeFileWriter writer(folder + "/" + name);
    if (writer.file())
        fwrite(text.data(), 1, text.size(), writer.file());
    writer.Commit();
}

// The desktop entry's Exec value: the executable quoted as the entry format asks, then the file.
std::string DesktopExecLine(const std::string& executable)
{
    // Inside the quotes '"', '`', '$' and '\' take a backslash; the value's own escapes then double
    // every backslash, and a '%' is written twice.
    std::string line = "\"";
    for (char c : executable)
    {
        switch (c)
        {
        case '"':
        case '`':
        case '$':
            // Two backslashes go into the file; the entry's string unescaping turns them into one,
            // which the Exec quoting then applies to the character. A '$' is written as \\$, read
            // as \$, and run as $.
            line += "\\\\";
            line += c;
            break;
        case '\\':
            // A backslash needs four: the entry's unescaping halves them to two, and the Exec
            // quoting halves them again to one.
            line += "\\\\\\\\";
            break;
        case '%':
            // Exec treats % as the start of a field code, so %% stands for a literal %.
            line += "%%";
            break;
        case '\n':
            // Control characters are written as the entry format's string escapes so that the
            // value stays on one line.
            line += "\\n";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
    // %f passes the path of one opened file.
    return line + "\" %f";
}
} // namespace

void QTE_RegisterFileAssociation()
{
    const std::string data = DataHome();
    // Without a data folder nothing is registered.
    if (data.empty())
        return;
    WriteFile(data + "/mime/packages", std::string(ENTRY_NAME) + ".xml", MIME_PACKAGE);
    WriteFile(data + "/applications", std::string(ENTRY_NAME) + ".desktop",
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Quillon Tovrin Editor\n"
              "Exec=" +
                  DesktopExecLine(platform::ExecutablePath()) +
                  "\n"
                  "MimeType=application/x-tqm;\n"
                  "Terminal=false\n");
    pid_t child = 0;
    // The database rebuild is waited for only when starting it returned 0.
    if (platform::StartProgram({"update-mime-database", data + "/mime"}, {}, true, &child) == 0)
        platform::WaitForProgram(child);
}
