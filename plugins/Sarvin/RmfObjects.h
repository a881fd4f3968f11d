#pragma once

#include "core/common/Vector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class RmfReader;
class RmfEntity;
class RmfGroup;

enum RmfObjectKind : int32_t
{
    RMF_KIND_SOLID = 1,
    RMF_KIND_ENTITY = 2,
    RMF_KIND_GROUP = 3,
};

// Keys and values are kept to the width of the exchange pair, so no entity text is cut shorter.
struct RmfPair
{
    char key[256];
    char value[256];
    int32_t index; // in the world's pair list
};

struct RmfFace
{
    char texture[256];
    Vector uAxis;
    float uShift;
    Vector vAxis;
    float vShift;
    float rotation;
    float uScale;
    float vScale;
    Vector planePoints[3];
    int32_t index; // in the world's face list

    // False when the reader stopped inside the face.
    bool Read(RmfReader& reader);
};

// What solids, entities and groups share. Read answers whether the object's body was read whole; a
// read that stops leaves the reader stopped.
class RmfObject
{
public:
    virtual ~RmfObject();
    virtual RmfObjectKind Kind() const = 0;
    // depth: how many groups enclose the object.
    virtual bool Read(RmfReader& reader, int depth) = 0;

    int32_t visgroup = 0;
    uint8_t colour[3] = {};
    RmfEntity* parentEntity = nullptr;
    RmfGroup* parentGroup = nullptr;
    int32_t index = -1; // in the world's list of its class
};

class RmfSolid : public RmfObject
{
public:
    ~RmfSolid() override;
    RmfObjectKind Kind() const override { return RMF_KIND_SOLID; }
    bool Read(RmfReader& reader, int depth) override;

    std::vector<RmfFace> faces;
};

class RmfEntity : public RmfObject
{
public:
    ~RmfEntity() override;
    RmfObjectKind Kind() const override { return RMF_KIND_ENTITY; }
    // The file's pairs, then "classname" and, for an entity without solids, "origin".
    bool Read(RmfReader& reader, int depth) override;

    std::vector<std::unique_ptr<RmfSolid>> solids;
    char className[256] = {};
    int32_t spawnFlags = 0;
    Vector origin;
    std::vector<RmfPair> pairs;
};

class RmfGroup : public RmfObject
{
public:
    ~RmfGroup() override;
    RmfObjectKind Kind() const override { return RMF_KIND_GROUP; }
    // A group cut short keeps the children it completed.
    bool Read(RmfReader& reader, int depth) override;

    std::vector<std::unique_ptr<RmfObject>> children;
};

// The fewest bytes an object ("CMapGroup" with no children) and a key/value pair (two empty strings) can
// take, so that no count promises more of them than the file holds.
constexpr size_t RMF_SMALLEST_OBJECT = 22;
constexpr size_t RMF_SMALLEST_PAIR = 4;

// Groups nest at most this deep; a deeper group stops the read (the read recurses per level).
constexpr int RMF_MAX_GROUP_DEPTH = 256;

// Reads a class name and the object's body. Null when the read stopped before the object was whole (a
// group keeps what it completed and is returned), at an unknown class name, or past the nesting limit.
std::unique_ptr<RmfObject> RmfReadObject(RmfReader& reader, int depth);
