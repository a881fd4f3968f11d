/*
 * Copies an RmfWorld's faces, solids, entities and groups into the flat exchange records the host
 * reads, one DataBlock per record type. Each converter walks the world's list in order, allocates
 * zeroed records through NewBlock and writes the object indices the world holds, with -1 for a
 * missing parent. RmfConvertEntities also fills a shared key-value table that its entity records
 * point into, so that table must outlive the blocks.
 */
#include "plugins/Sarvin/RmfConverters.h"

#include "core/common/BoundedCopy.h"
#include "plugins/Sarvin/RmfWorld.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
template <typename Record> Record* NewBlock(size_t count, DataBlock* block)
{
    // calloc zeroes every record, so any field not written below stays 0; bytes is the
    // allocation's size.
    auto* records = static_cast<Record*>(calloc(count, sizeof(Record)));
    if (!records)
        throw std::bad_alloc();
    block->data = records;
    block->bytes = static_cast<uint32_t>(count * sizeof(Record));
    return records;
}

int32_t IndexOrNone(const RmfObject* object)
{
    // -1 stands for no parent object.
    return object ? object->index : -1;
}
} // namespace

void RmfConvertFaces(const RmfWorld& world, DataBlock* block)
{
    if (world.faces.empty())
        return;
    ExchangeFace* out = NewBlock<ExchangeFace>(world.faces.size(), block);
    for (const RmfFace* face : world.faces)
    {
        ExchangeTextureBlock& texture = out->texture;
        QTE_BoundedCopy(texture.texture, sizeof(texture.texture), face->texture);
        texture.lightmapScale = 16;
        // The axes are copied byte for byte, so the Vector layout must match the three-float
        // arrays.
        memcpy(texture.uAxis, &face->uAxis, sizeof(texture.uAxis));
        texture.uShift = face->uShift;
        memcpy(texture.vAxis, &face->vAxis, sizeof(texture.vAxis));
        texture.vShift = face->vShift;
        texture.uScale = face->uScale;
        texture.vScale = face->vScale;
        texture.rotation = face->rotation;
        for (int i = 0; i < 3; ++i)
            out->planePoints[i] = face->planePoints[i];
        ++out;
    }
}

void RmfConvertBrushes(const RmfWorld& world, DataBlock* block)
{
    size_t count = 0;
    // Solids without faces are counted out first, so the block holds exactly one brush per solid
    // that has any.
    for (const RmfSolid* solid : world.solids)
        count += solid->faces.empty() ? 0 : 1;
    if (count == 0)
        return;
    ExchangeBrush* out = NewBlock<ExchangeBrush>(count, block);
    for (const RmfSolid* solid : world.solids)
    {
        if (solid->faces.empty())
            continue;
        // The world's index of the solid's first face; the brush names faceCount faces from there.
        out->firstFace = solid->faces.front().index;
        out->faceCount = static_cast<int32_t>(solid->faces.size());
        out->group = IndexOrNone(solid->parentGroup);
        out->entity = IndexOrNone(solid->parentEntity);
        ++out;
    }
}

void RmfConvertEntities(const RmfWorld& world, std::vector<ExchangeKeyValue>& pairTable, DataBlock* block)
{
    if (world.entities.empty())
        return;
    if (pairTable.empty())
    {
        // pair->index picks each entry's slot, so the world's pair indices must run from 0 to
        // pairs.size() - 1.
        pairTable.resize(world.pairs.size());
        for (const RmfPair* pair : world.pairs)
        {
            ExchangeKeyValue& entry = pairTable[pair->index];
            QTE_BoundedCopy(entry.key, sizeof(entry.key), pair->key);
            QTE_BoundedCopy(entry.value, sizeof(entry.value), pair->value);
        }
    }
    ExchangeEntity* out = NewBlock<ExchangeEntity>(world.entities.size(), block);
    for (const RmfEntity* entity : world.entities)
    {
        out->group = -1;
        // front() needs at least one pair, which RmfEntity::Read guarantees by always adding
        // classname; the entity's pairs are taken to sit in the table from its first pair's index
        // on.
        out->pairs = &pairTable[entity->pairs.front().index];
        out->pairCount = static_cast<int32_t>(entity->pairs.size());
        out->render = nullptr;
        ++out;
    }
}

void RmfConvertGroups(const RmfWorld& world, DataBlock* block)
{
    if (world.groups.empty())
        return;
    ExchangeGroup* out = NewBlock<ExchangeGroup>(world.groups.size(), block);
    for (const RmfGroup* group : world.groups)
    {
        // Every group gets the same name, since RmfGroup::Read keeps none from the file.
        QTE_BoundedCopy(out->name, sizeof(out->name), "Ололо");
        int32_t ownIndex = group->index;
        memcpy(&out->ownIndex, &ownIndex, sizeof(ownIndex));
        out->visible = 1;
        // Colour bytes become floats without scaling: 255 stays 255.0.
        float colour[3] = {float(group->colour[0]), float(group->colour[1]), float(group->colour[2])};
        memcpy(out->colour, colour, sizeof(colour));
        int32_t parent = IndexOrNone(group->parentGroup);
        memcpy(&out->parent, &parent, sizeof(parent));
        ++out;
    }
}
