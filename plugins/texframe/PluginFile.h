#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A file a texture plug-in reads directly, outside the editor's file system, opened for binary reading
// and closed at destruction.
class PluginFile
{
public:
    explicit PluginFile(const std::string& path);
    ~PluginFile();
    PluginFile(const PluginFile&) = delete;
    PluginFile& operator=(const PluginFile&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    uint64_t size() const { return m_size; }

    // The count bytes at the offset; false, leaving out empty, when they do not lie wholly inside the
    // file or cannot be read.
    bool readAt(uint64_t offset, uint64_t count, std::vector<uint8_t>* out);

private:
    FILE* m_file;
    uint64_t m_size = 0;
};
