#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MapImportArrays;

// What a .map import had to cut to fit a record's 255 bytes: key names and values. None is lost
// without a word: once the file is read, each is named on the console and all of them in one message
// box, by entity (its index in the file and its class), key, and bytes kept of how many.
class MapImportCuts
{
public:
    // The key name of a pair of the entity was cut from `whole` bytes to what the pair holds.
    void Key(int32_t entity, const char* kept, size_t whole);
    // The value of the pair was cut from `whole` bytes to what it holds; wholeEntries tells that a
    // "wad" list was cut back further, to its last whole path.
    void Value(int32_t entity, const char* key, const char* kept, size_t whole, bool wholeEntries);
    // The console lines and the box for the file read into the arrays; nothing when nothing was cut.
    void Tell(const char* path, const MapImportArrays& arrays) const;

private:
    struct Cut
    {
        int32_t entity;
        std::string key;
        bool keyName; // the key's own name was cut, not its value
        size_t whole;
        size_t kept;
        bool wholeEntries;
    };
    std::vector<Cut> m_Cuts;
};
