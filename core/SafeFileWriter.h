#pragma once

#include <cstdio>
#include <string>

// Saves a file so that a failed or interrupted save leaves the old file whole: everything is written
// to "<path>.tmp", which replaces "<path>" only when every byte reached it.
class QTE_SafeFileWriter
{
public:
    // Opens "<path>.tmp" for writing ("wb"); file() is null when that fails.
    explicit QTE_SafeFileWriter(std::string path);
    // Removes the temporary file unless Commit succeeded.
    ~QTE_SafeFileWriter();

    QTE_SafeFileWriter(const QTE_SafeFileWriter&) = delete;
    QTE_SafeFileWriter& operator=(const QTE_SafeFileWriter&) = delete;

    FILE* file() const { return m_file; }

    // Closes the temporary file and renames it over the real one; false when a write, the close or the
    // rename failed (the old file is then untouched), errno then telling why.
    bool Commit();

    // Removes the "<path>.tmp" that a save stopped inside its writing (the program killed or crashed)
    // left behind; the file at the path itself is not touched. True when there was one.
    static bool RemoveInterruptedSave(const std::string& path);

private:
    std::string m_path;
    std::string m_tempPath;
    FILE* m_file;
};
