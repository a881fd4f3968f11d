// The start of an update package as the updates window's check reads it: the header, then the table it
// announces. Every entry kept must name a path inside the download folder, with sizes and offsets bounded.

#include "fuzz/support/FuzzCheck.h"
#include "ui/UpdatePackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTE_UpdatePackageHeader header;
    if (QTE_ReadUpdateHeader(data, size, 0, header) != QTE_UpdateHeaderCheck::Accepted)
        return 0;
    if (header.fileCount < 0 || header.fileCount > QTE_UPDATE_MAX_FILES)
        FuzzFail("file count %d accepted", header.fileCount);
    const auto table =
        QTE_ReadUpdateTable(data + QTE_UPDATE_HEADER_SIZE, size - QTE_UPDATE_HEADER_SIZE, header.fileCount);
    if (!table)
        return 0;
    if (table->size() != static_cast<size_t>(header.fileCount))
        FuzzFail("%zu entries kept of %d", table->size(), header.fileCount);
    for (const QTE_UpdatePackageEntry& entry : *table)
    {
        if (!QTE_IsSafePackagePath(entry.name) || entry.name.size() >= QTE_UPDATE_NAME_SIZE)
            FuzzFail("entry name \"%s\" kept", entry.name.c_str());
        if (entry.dataOffset < 0 || entry.packedSize < 0 || entry.unpackedSize < 0 ||
            entry.packedSize > QTE_UPDATE_MAX_FILE_SIZE || entry.unpackedSize > QTE_UPDATE_MAX_FILE_SIZE ||
            static_cast<int64_t>(entry.dataOffset) + entry.packedSize > INT32_MAX)
            FuzzFail("entry \"%s\" out of bounds kept", entry.name.c_str());
    }
    return 0;
}
