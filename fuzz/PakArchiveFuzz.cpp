// The editor's own PACK archives (zzzeditor.pak and the like) as the virtual file system opens them,
// every entry of the directory then loaded by name.

#include "core/PakArcFileProvider.h"
#include "core/common/ByteReader.h"
#include "fuzz/support/FuzzCheck.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/PakBuilder.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The names the input's directory stores, where it lies within the input; the provider keeps hashes
// only, so the target reads them itself to ask for each entry.
std::vector<std::string> StoredNames(const uint8_t* data, size_t size)
{
    std::vector<std::string> names;
    ByteReader file(data, size);
    std::optional<ByteReader> header = file.sub(4, 8);
    if (!header)
        return names;
    const auto offset = static_cast<uint32_t>(*header->read<int32_t>());
    const auto bytes = static_cast<uint32_t>(*header->read<int32_t>());
    std::optional<ByteReader> directory = file.sub(offset, bytes);
    for (size_t at = 0; directory && at + PakBuilder::ENTRY_SIZE <= bytes; at += PakBuilder::ENTRY_SIZE)
    {
        const char* name = reinterpret_cast<const char*>(data) + offset + at;
        names.emplace_back(name, strnlen(name, PakBuilder::NAME_FIELD_SIZE));
    }
    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AppDirectoryScope app;
    app.dir().write("fuzz.pak", FuzzBytes(data, size));
    QTE_PakArcFileProvider archive("fuzz.pak", false);
    if (!archive.IsOpen())
        return 0;
    for (const std::string& name : StoredNames(data, size))
    {
        int32_t size = -1;
        char* bytes = archive.Load(name.c_str(), &size);
        if (!bytes)
            continue;
        if (size < 0 || size != archive.Size(name.c_str()) || !archive.Exists(name.c_str()))
            FuzzFail("entry %s loaded with %d bytes, listed with %d", name.c_str(), size,
                     archive.Size(name.c_str()));
        FuzzTouch(bytes, static_cast<size_t>(size));
        free(bytes);
    }
    return 0;
}
