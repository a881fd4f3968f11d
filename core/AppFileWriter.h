#pragma once

#include <cstdio>
#include <string>

// Saves a file of the program folder so that a failed or interrupted save leaves the old file whole:
// everything is written to "<name>.tmp", which replaces "<name>" only when every byte reached it.
class QTE_AppFileWriter
{
public:
    // Opens "<name>.tmp" for writing ("wb"); file() is null when that fails.
    explicit QTE_AppFileWriter(const char* name);
    // Removes the temporary file unless Commit succeeded.
    ~QTE_AppFileWriter();

    QTE_AppFileWriter(const QTE_AppFileWriter&) = delete;
    QTE_AppFileWriter& operator=(const QTE_AppFileWriter&) = delete;

    FILE* file() const { return m_file; }

    // Closes the temporary file and renames it over the real one; false when a write, the close or the
    // rename failed (the old file is then untouched).
    bool Commit();

private:
    std::string m_path;
    std::string m_tempPath;
    FILE* m_file;
};
