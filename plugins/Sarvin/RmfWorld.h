#pragma once

#include "plugins/Sarvin/RmfObjects.h"

#include <memory>
#include <vector>

class RmfReader;

// The objects of one RMF file: the tree of the world's own objects, which owns them, and one flat list
// per class in which every object knows its index, as the exchange records refer to them.
class RmfWorld
{
public:
    // Takes a whole object into the lists of its class, with what it holds.
    void Add(RmfObject& object);

    std::vector<std::unique_ptr<RmfObject>> objects;
    std::vector<RmfSolid*> solids;
    std::vector<RmfFace*> faces;
    std::vector<RmfGroup*> groups;
    std::vector<RmfEntity*> entities;
    std::vector<RmfPair*> pairs;
};

enum class RmfHeader
{
    Readable,     // RMF 2.2, the version read here
    OtherVersion, // "RMF" after another version number
    NotRmf,       // no "RMF", or too short
};

// Reads the header: the version number as a float (into *version) and "RMF".
RmfHeader RmfReadHeader(RmfReader& reader, float* version);
// Reads the visgroups, the world's objects and its keys that follow a readable header into the world.
// Stops where the reader stops; what was complete by then stays.
void RmfReadWorld(RmfReader& reader, RmfWorld& world);
