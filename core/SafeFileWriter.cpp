/*
 * Writes a file through "<path>.tmp" and renames it over the real path only on a clean commit;
 * otherwise the temporary file is removed.
 */
#include "core/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <utility>

namespace
{
std::string TempPathOf(const std::string& path)
{
    return path + ".tmp";
}
} // namespace

// The initialisers run in member declaration order, so m_tempPath is built from m_path after the
// move, then the file opens.
QTE_SafeFileWriter::QTE_SafeFileWriter(std::string path)
    : m_path(std::move(path)), m_tempPath(TempPathOf(m_path)), m_file(fopen(m_tempPath.c_str(), "wb"))
{
}

QTE_SafeFileWriter::~QTE_SafeFileWriter()
{
    // Still open only when Commit was never reached, so the unfinished temporary file is
    // discarded.
    if (m_file)
    {
        fclose(m_file);
        remove(m_tempPath.c_str());
    }
}

bool QTE_SafeFileWriter::Commit()
{
    if (!m_file)
        return false;
    bool written = fflush(m_file) == 0 && !ferror(m_file);
    // The close runs even after a failed flush, so the handle is always released.
    written = fclose(m_file) == 0 && written;
    m_file = nullptr;
    if (written && rename(m_tempPath.c_str(), m_path.c_str()) == 0)
        return true;
    // Saved because remove may overwrite errno, which the caller reads after a false.
    const int error = errno;
    remove(m_tempPath.c_str());
    errno = error;
    return false;
}

bool QTE_SafeFileWriter::RemoveInterruptedSave(const std::string& path)
{
    return remove(TempPathOf(path).c_str()) == 0;
}
