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
    // Checks the header and reads the visgroups, the world's objects and its keys. Stops at a mismatched
    // header (nothing read) or where the reader stops; what was complete by then stays.
    void Read(RmfReader& reader);

    std::vector<std::unique_ptr<RmfObject>> objects;
    std::vector<RmfSolid*> solids;
    std::vector<RmfFace*> faces;
    std::vector<RmfGroup*> groups;
    std::vector<RmfEntity*> entities;
    std::vector<RmfPair*> pairs;

private:
    void Add(RmfObject& object);
};
