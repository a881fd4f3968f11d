/*
 * Assembles an update package in two passes. make() first walks the files in order and fills in
 * each field left AUTO, plus the packed stream and digest when unset. It then writes the 32-byte
 * header, one 140-byte table entry per file, the description and the packed streams. Md5 and Pack
 * are the helpers it uses, and a test can call them itself to build a value for a field it
 * overrides.
 */
#include "tests/support/PackageBuilder.h"

#include "core/common/ByteWriter.h"

#include <QCryptographicHash>

#include <cstring>
#include <zlib.h>

// The returned reference points into files and holds only until the next add, because push_back
// may reallocate; set its fields right away.
PackageBuilder::File& PackageBuilder::add(const std::string& name, const std::string& bytes)
{
    File file;
    file.name = name;
    file.bytes = bytes;
    files.push_back(file);
    return files.back();
}

std::array<uint8_t, 16> PackageBuilder::Md5(const std::string& bytes)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                       QCryptographicHash::Md5);
    std::array<uint8_t, 16> md5{};
    memcpy(md5.data(), digest.constData(), 16);
    return md5;
}

std::string PackageBuilder::Pack(const std::string& bytes)
{
    // compressBound gives the largest output zlib can produce, so the buffer is sized to that and
    // then cut to the length compress reports.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    packed.resize(size);
    return packed;
}

std::string PackageBuilder::make()
{
    // Data starts after the 32-byte header, 140 bytes per table entry and the description. With
    // two files and a 10-byte description, the first stream lies at 32 + 280 + 10 = 322.
    const size_t tableEnd = 32 + files.size() * 140;
    int32_t at = static_cast<int32_t>(tableEnd + description.size());
    for (File& file : files)
    {
        // A preset packed stream is kept as it is, so a test can store bytes that are not the
        // packing of file.bytes.
        if (file.packed.empty())
            file.packed = Pack(file.bytes);
        // make() writes the filled values back into files, so a second call keeps the first call's
        // offsets, sizes and digest even if the bytes changed since.
        if (file.dataOffset == AUTO)
            file.dataOffset = at;
        if (file.unpackedSize == AUTO)
            file.unpackedSize = static_cast<int32_t>(file.bytes.size());
        if (file.packedSize == AUTO)
            file.packedSize = static_cast<int32_t>(file.packed.size());
        if (!file.md5Set)
            file.md5 = Md5(file.bytes);
        // The running position always advances by the real packed length, so an overridden offset
        // or packedSize does not shift the streams after it.
        at += static_cast<int32_t>(file.packed.size());
    }

    ByteWriter out;
    // The magic is cut or zero-padded to exactly 4 bytes, and the program name to 8, so the header
    // stays 32 bytes whatever the strings hold.
    out.writeBytes(magic.data(), std::min<size_t>(magic.size(), 4));
    out.writeZeros(4 - std::min<size_t>(magic.size(), 4));
    out.writeBytes(program.data(), std::min<size_t>(program.size(), 8));
    out.writeZeros(8 - std::min<size_t>(program.size(), 8));
    out.write<int32_t>(build);
    out.write<int32_t>(fileCount != AUTO ? fileCount : static_cast<int32_t>(files.size()));
    out.write<int32_t>(0);
    // Overrides change only the header fields: the description itself is always written right
    // after the table.
    out.write<int32_t>(descriptionOffset != AUTO ? descriptionOffset : static_cast<int32_t>(tableEnd));
    out.write<int32_t>(descriptionLength != AUTO ? descriptionLength
                                                 : static_cast<int32_t>(description.size()));
    for (const File& file : files)
    {
        out.write<int32_t>(file.dataOffset);
        out.write<int32_t>(file.unpackedSize);
        out.write<int32_t>(file.packedSize);
        char name[96] = {};
        // Names are cut to 96 bytes, so a name of 96 bytes or more fills the field with no
        // terminating zero.
        memcpy(name, file.name.data(), std::min<size_t>(file.name.size(), sizeof(name)));
        out.writeBytes(name, sizeof(name));
        out.writeBytes(file.md5.data(), 16);
        out.writeZeros(16);
    }
    out.writeBytes(description.data(), description.size());
    for (const File& file : files)
        out.writeBytes(file.packed.data(), file.packed.size());
    return std::string(out.bytes().begin(), out.bytes().end());
}
