#pragma once

#include <cstddef>
#include <memory>
#include <string>

class QTE_SafeFileWriter;

// The output of an export on its way to "<path>.tmp". Lines are formatted into one buffer that goes
// to the file whenever it holds BUFFER_SIZE bytes, so no export keeps its whole text in memory and the
// buffer's storage serves every export of the library. The file replaces the map only when every byte
// was written and closed, so a failed export keeps the old map.
class MapTextOutput
{
public:
    static constexpr size_t BUFFER_SIZE = 64 * 1024;

    MapTextOutput();
    ~MapTextOutput();
    MapTextOutput(const MapTextOutput&) = delete;
    MapTextOutput& operator=(const MapTextOutput&) = delete;

    // Drops an export left open and starts a new one; false when the file cannot be created.
    bool Open(const char* path);
    // The buffer the next line is appended to.
    std::string& Text() { return m_buffer; }
    // Ends a line: a full buffer goes to the file.
    void EndLine()
    {
        if (m_buffer.size() >= BUFFER_SIZE)
            Flush();
    }
    // Bytes after what the buffer holds, written through.
    void Write(const char* data, size_t size);
    // Writes what is left and puts the file in place; false (with a line) when anything failed.
    bool Commit();

private:
    void Flush();

    std::unique_ptr<QTE_SafeFileWriter> m_writer;
    std::string m_path;
    std::string m_buffer;
    // Set by the first write that failed; nothing more is written then.
    bool m_failed = false;
};
