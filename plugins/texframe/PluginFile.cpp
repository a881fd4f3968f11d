/*
 * Opens a file for binary reading, takes its size from the end position, and reads byte ranges
 * that lie inside it.
 */
#include "plugins/texframe/PluginFile.h"

PluginFile::PluginFile(const std::string& path) : m_file(fopen(path.c_str(), "rb"))
{
    if (!m_file)
        return;
    if (fseeko(m_file, 0, SEEK_END) == 0)
    {
        off_t end = ftello(m_file);
        m_size = end > 0 ? static_cast<uint64_t>(end) : 0;
    }
}

PluginFile::~PluginFile()
{
    if (m_file)
        fclose(m_file);
}

bool PluginFile::readAt(uint64_t offset, uint64_t count, std::vector<uint8_t>* out)
{
    out->clear();
    // Checked as count > m_size - offset so that offset + count cannot overflow; with m_size 15
    // and offset 10, a count of 5 passes and a count of 6 fails.
    if (!m_file || offset > m_size || count > m_size - offset)
        return false;
    out->resize(static_cast<size_t>(count));
    if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0 ||
        fread(out->data(), 1, out->size(), m_file) != out->size())
    {
        out->clear();
        return false;
    }
    return true;
}
