#include "plugins/mapframe/MapTextOutput.h"

#include "core/SafeFileWriter.h"
#include "plugins/mapframe/MapPluginApi.h"

#include <cstdio>

namespace
{
// Room beyond a full buffer for the line that fills it: a face line of the largest numbers and name
// is under 1.5 KiB.
constexpr size_t LINE_ROOM = 4 * 1024;
} // namespace

MapTextOutput::MapTextOutput() = default;
MapTextOutput::~MapTextOutput() = default;

bool MapTextOutput::Open(const char* path)
{
    m_writer.reset();
    m_path = path;
    m_buffer.clear();
    m_buffer.reserve(BUFFER_SIZE + LINE_ROOM);
    m_failed = false;
    m_writer = std::make_unique<QTE_SafeFileWriter>(m_path);
    if (m_writer->file())
        return true;
    m_writer.reset();
    return false;
}

void MapTextOutput::Flush()
{
    if (m_writer && !m_failed && !m_buffer.empty())
        m_failed = fwrite(m_buffer.data(), 1, m_buffer.size(), m_writer->file()) != m_buffer.size();
    m_buffer.clear();
}

void MapTextOutput::Write(const char* data, size_t size)
{
    Flush();
    if (m_writer && !m_failed && size)
        m_failed = fwrite(data, 1, size, m_writer->file()) != size;
}

bool MapTextOutput::Commit()
{
    if (!m_writer)
        return false;
    Flush();
    // After a failed write the writer's end removes the temporary file.
    bool written = !m_failed && m_writer->Commit();
    m_writer.reset();
    if (!written)
        PluginPrintf("Не удалось записать файл %s, прежний файл сохранён\n", m_path.c_str());
    return written;
}
