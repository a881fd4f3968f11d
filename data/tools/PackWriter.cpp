// qte_pack: writes a Quake PACK archive of files below one or more folders, for the editor's program data.
//   qte_pack <archive> <folder> <name>... [-C <folder> <name>...]...
// Each name is a path relative to the folder before it with '/' separators and is stored as it is
// written; "-C" switches the folder, as files made at build time lie apart from the source tree.
// The archive is written beside itself first and renamed over the old one when complete.

#include "core/SafeFileWriter.h"
#include "core/common/ByteWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr size_t HEADER_SIZE = 12;
constexpr size_t NAME_FIELD_SIZE = 56;
constexpr size_t ENTRY_SIZE = 64;

struct Member
{
    std::string folder;
    std::string name;
    std::vector<char> bytes;
};

std::string LowerCase(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool Fail(const std::string& message)
{
    fprintf(stderr, "qte_pack: %s\n", message.c_str());
    return false;
}

// Names must fit their field with the terminating zero, and the editor finds entries by the
// lower-cased name, so two names that differ only in case would hide one another.
bool CheckNames(const std::vector<Member>& members)
{
    std::set<std::string> seen;
    for (const Member& member : members)
    {
        const std::string& name = member.name;
        if (name.empty() || name.size() >= NAME_FIELD_SIZE)
            return Fail("name does not fit in 55 bytes: " + name);
        if (name.find('\\') != std::string::npos || name[0] == '/')
            return Fail("name must be relative with '/' separators: " + name);
        if (!seen.insert(LowerCase(name)).second)
            return Fail("two files differ only in letter case: " + name);
    }
    return true;
}

bool ReadMember(Member* member)
{
    const std::string path = member->folder + "/" + member->name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail("cannot read " + path);
    member->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() || Fail("cannot read " + path);
}

bool BuildArchive(const std::vector<Member>& members, ByteWriter* out)
{
    uint64_t dataSize = 0;
    for (const Member& member : members)
        dataSize += member.bytes.size();
    uint64_t directoryOffset = HEADER_SIZE + dataSize;
    uint64_t directorySize = members.size() * ENTRY_SIZE;
    if (directoryOffset + directorySize > INT32_MAX)
        return Fail("the archive would exceed 2 GB");

    out->writeBytes("PACK", 4);
    out->write(static_cast<int32_t>(directoryOffset));
    out->write(static_cast<int32_t>(directorySize));
    for (const Member& member : members)
        out->writeBytes(member.bytes.data(), member.bytes.size());

    int32_t offset = HEADER_SIZE;
    for (const Member& member : members)
    {
        char name[NAME_FIELD_SIZE] = {};
        member.name.copy(name, NAME_FIELD_SIZE - 1);
        out->writeBytes(name, sizeof(name));
        out->write(offset);
        out->write(static_cast<int32_t>(member.bytes.size()));
        offset += static_cast<int32_t>(member.bytes.size());
    }
    return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    QTE_SafeFileWriter writer(path);
    if (!writer.file() || fwrite(bytes.data(), 1, bytes.size(), writer.file()) != bytes.size() ||
        !writer.Commit())
        return Fail("cannot write " + path);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: qte_pack <archive> <folder> <name>... [-C <folder> <name>...]...\n");
        return 2;
    }
    std::vector<Member> members;
    std::string folder = argv[2];
    for (int i = 3; i < argc; ++i)
    {
        if (std::string(argv[i]) != "-C")
            members.push_back({folder, argv[i], {}});
        else if (i + 1 < argc)
            folder = argv[++i];
        else
        {
            Fail("-C needs a folder");
            return 2;
        }
    }
    std::sort(members.begin(), members.end(),
              [](const Member& a, const Member& b) { return a.name < b.name; });
    if (!CheckNames(members))
        return 1;

    for (Member& member : members)
    {
        if (!ReadMember(&member))
            return 1;
    }
    ByteWriter archive;
    if (!BuildArchive(members, &archive) || !WriteFile(argv[1], archive.bytes()))
        return 1;
    return 0;
}
