#pragma once

#include "core/DataProvider.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Files out of a Quake PACK archive in the program folder. The archive stays open for the
// provider's life; only the name hashes, offsets and sizes of its entries are kept. Reads use pread,
// so the GUI thread and the texture loader can load from one archive at once.
class QTE_PakArcFileProvider : public QTE_DataProvider
{
public:
    struct Entry
    {
        int32_t offset;
        int32_t size;
        uint32_t nameHash; // ElfHash of the lower-cased name
    };

    // A missing, malformed or damaged archive is fatal when required; an optional one is refused
    // with a logged message and the provider stays closed (IsOpen false, holds nothing).
    QTE_PakArcFileProvider(const char* archiveName, bool required);

    bool IsOpen() const { return m_stream != nullptr; }

    // The first entry in directory order whose name hash equals that of the lower-cased name.
    const Entry* FindEntry(const char* name) const;

    // Null, with size left as it was, when no entry matches or the data cannot be read whole.
    char* Load(const char* name, int32_t* size) override;
    bool Exists(const char* name) override;
    int32_t Size(const char* name) override;

private:
    struct FileCloser
    {
        void operator()(FILE* file) const { fclose(file); }
    };

    bool Open(bool required);
    bool ReadDirectory(int64_t archiveSize, int32_t offset, int32_t size, bool required);

    std::string m_name;
    std::unique_ptr<FILE, FileCloser> m_stream;
    std::vector<Entry> m_entries;
};
