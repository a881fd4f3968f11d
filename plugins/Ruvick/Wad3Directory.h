#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct Wad3Directory;

// One texture entry of a pack's directory: a miptex or a decal.
struct Wad3Lump
{
    char name[17];     // as stored: up to the first zero, or all 16 bytes
    uint32_t nameHash; // ElfHash of the name in lower case
    int32_t fileOffset;
    int32_t fileSize; // bytes of the lump in the file
    Wad3Directory* directory;
};

// The directory of one configured pack, read once at start-up; the lumps are read from the file each
// time an image is asked for.
struct Wad3Directory
{
    std::string path;     // as configured
    std::string openPath; // as found on disk
    std::vector<Wad3Lump> lumps; // in directory order
    // Set when the directory is read; cleared once the pack has been reported missing.
    std::atomic<bool> messageDue{true};
};

constexpr size_t WAD3_HEADER_SIZE = 12;
constexpr size_t WAD3_ENTRY_SIZE = 32;
constexpr size_t WAD3_NAME_SIZE = 16;
// Entry types that hold a miptex; the others (pictures 0x42, fonts 0x46) are left out.
constexpr uint8_t WAD3_TYPE_DECAL = 0x40;
constexpr uint8_t WAD3_TYPE_MIPTEX = 0x43;

// Turns the name's letters A to Z into lower case in place, whatever the locale: look-ups by name use
// the hash of the lower-case name.
void Wad3LowerName(char* name);

// The pack's directory with its texture entries, or null when the path is empty, the file cannot be
// opened, it is not a WAD3 pack, or its directory does not lie within the file. Each refused pack and each
// entry left out gets a line naming it.
Wad3Directory* ReadWad3Directory(const char* path);
