/*
 * Reads an RMF file's header and world into an RmfWorld and files each object in the list for its
 * class. RmfReadHeader must run first, because RmfReadWorld reads on from where the header left
 * the reader. Each top-level object is filed through Add, which recurses into entities and groups,
 * so every list index follows a depth-first walk of the tree.
 */
#include "plugins/Sarvin/RmfWorld.h"

#include "plugins/Sarvin/RmfReader.h"

#include <cstring>

namespace
{
constexpr uint8_t RMF_MAGIC[3] = {'R', 'M', 'F'};
constexpr float RMF_VERSION = 2.2f;
constexpr size_t VISGROUP_SIZE = 140;
} // namespace

RmfHeader RmfReadHeader(RmfReader& reader, float* version)
{
    *version = reader.ReadFloat();
    uint8_t magic[sizeof(RMF_MAGIC)];
    reader.ReadBytes(magic, sizeof(magic));
    if (reader.Stopped() || memcmp(magic, RMF_MAGIC, sizeof(magic)) != 0)
        return RmfHeader::NotRmf;
    // The version is compared exactly as a float, so only a number that reads as 2.2f is Readable;
    // with a wrong magic, *version has still been written.
    return *version == RMF_VERSION ? RmfHeader::Readable : RmfHeader::OtherVersion;
}

void RmfReadWorld(RmfReader& reader, RmfWorld& world)
{
    // Visgroups are not imported.
    int32_t visgroups = reader.ReadCount(VISGROUP_SIZE);
    // The count was bounded by ReadCount, so the product cannot exceed the bytes left; a stopped
    // reader gives 0 and nothing is skipped.
    reader.Skip(static_cast<size_t>(visgroups) * VISGROUP_SIZE);

    reader.ReadString();
    reader.Skip(7);
    int32_t count = reader.ReadCount(RMF_SMALLEST_OBJECT);
    for (int32_t i = 0; i < count && !reader.Stopped(); ++i)
    {
        std::unique_ptr<RmfObject> object = RmfReadObject(reader, 0);
        // A null object ends the loop; the objects already filed stay in the world.
        if (!object)
            break;
        // The object is filed before its pointer moves into objects; moving the unique_ptr leaves
        // the object in place, so the raw pointers in the lists stay valid.
        world.Add(*object);
        world.objects.push_back(std::move(object));
    }

    // The world's own keys are not imported; they are read over so that a cut in them is reported.
    reader.ReadString();
    reader.Skip(8);
    int32_t keys = reader.ReadCount(RMF_SMALLEST_PAIR);
    for (int32_t i = 0; i < keys && !reader.Stopped(); ++i)
    {
        reader.ReadString();
        reader.ReadString();
    }
}

void RmfWorld::Add(RmfObject& object)
{
    switch (object.Kind())
    {
    case RMF_KIND_SOLID:
    {
        auto& solid = static_cast<RmfSolid&>(object);
        // Example: in an empty world, a group holding an entity with two solids files as group 0,
        // then entity 0, then solids 0 and 1, then the entity's pairs.
        solid.index = static_cast<int32_t>(solids.size());
        solids.push_back(&solid);
        for (RmfFace& face : solid.faces)
        {
            // These pointers point into solid.faces, so that vector must not grow once the solid
            // is filed.
            face.index = static_cast<int32_t>(faces.size());
            faces.push_back(&face);
        }
        break;
    }
    case RMF_KIND_ENTITY:
    {
        auto& entity = static_cast<RmfEntity&>(object);
        entity.index = static_cast<int32_t>(entities.size());
        entities.push_back(&entity);
        for (auto& solid : entity.solids)
            Add(*solid);
        for (RmfPair& pair : entity.pairs)
        {
            pair.index = static_cast<int32_t>(pairs.size());
            pairs.push_back(&pair);
        }
        break;
    }
    case RMF_KIND_GROUP:
    {
        auto& group = static_cast<RmfGroup&>(object);
        group.index = static_cast<int32_t>(groups.size());
        groups.push_back(&group);
        for (auto& child : group.children)
            Add(*child);
        break;
    }
    }
}
