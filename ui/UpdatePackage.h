#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The update package as the updates window reads it over HTTP: a 32-byte header, a table of 140-byte
// entries right after it, a description block and one zlib stream per file. Nothing in it is signed, so
// the digests only catch damage in transit; every number is bounded here before anything is allocated.

constexpr size_t QTE_UPDATE_HEADER_SIZE = 32;
constexpr size_t QTE_UPDATE_ENTRY_SIZE = 140;
constexpr size_t QTE_UPDATE_NAME_SIZE = 96;
// Far above any file the program carries; keeps sizes and offset + size inside 32 bits.
constexpr int32_t QTE_UPDATE_MAX_FILE_SIZE = 256 * 1024 * 1024;
// Far above the program's file count; keeps the table below 2 MiB.
constexpr int32_t QTE_UPDATE_MAX_FILES = 16384;

struct QTE_UpdatePackageHeader
{
    char magic[4];
    char program[8];
    int32_t build;
    int32_t fileCount;
    int32_t descriptionOffset;
    int32_t descriptionLength;
};

struct QTE_UpdatePackageEntry
{
    int32_t dataOffset;
    int32_t unpackedSize;
    int32_t packedSize;
    // Checked: relative, '/'-separated, ends with a zero inside the field.
    std::string name;
    std::array<uint8_t, 16> md5;
};

enum class QTE_UpdateHeaderCheck
{
    Accepted,
    Short,
    WrongMagic,
    OtherProgram,
    Older,
    BadTable
};

// The header from the first 32 bytes and whether this program (of that build) may take the package.
// BadTable: the file count or the description block is out of bounds.
QTE_UpdateHeaderCheck QTE_ReadUpdateHeader(const uint8_t* bytes, size_t size, int programBuild,
                                           QTE_UpdatePackageHeader& header);

// The header's status text for the user; empty for Accepted.
const char* QTE_UpdateHeaderMessage(QTE_UpdateHeaderCheck check);

// The table of fileCount entries; nothing when the bytes are short or any entry is out of bounds or
// names a path that could leave the download folder.
std::optional<std::vector<QTE_UpdatePackageEntry>> QTE_ReadUpdateTable(const uint8_t* bytes, size_t size,
                                                                       int32_t fileCount);

// A package path that stays below the folder it is written into: relative, '/'-separated, no empty, "."
// or ".." component, no '\\' or control byte.
bool QTE_IsSafePackagePath(const std::string& name);

// "%d %s / %d %s - %d %s/c": done and total share one unit, the speed has its own.
std::string QTE_FormatTransferProgress(int64_t done, int64_t total, int64_t speed);
