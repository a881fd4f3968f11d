/*
 * Builds the shared benchmark worlds: a document whose cull tree is built for a grid size, and
 * seeded random boxes inside such a world.
 */
#include "bench/document/SpreadWorld.h"

#include "core/EditorOptions.h"
#include "document/CullTree.h"

#include <random>

SpreadWorld::SpreadWorld(int size)
{
    // Set before the build, so the tree is made with nodes down to 1024 units.
    EditorOptions.m_iMinCullTreeNodeSize = 1024;
    config.m_iGridSize = size;
    document.m_pGameConfig = &config;
    QTE_CullTree_Build(document.m_pCullTree, &document);
}

std::vector<BBox> SpreadBoxes(unsigned seed, int count, int worldSize)
{
    std::mt19937 random(seed);
    // The upper bound sits 256 below the edge, so even a 256-unit box ends inside the world. For
    // 8192, mins run from -4096 to 3840.
    std::uniform_real_distribution<float> position(-worldSize / 2.0f, worldSize / 2.0f - 256.0f);
    std::uniform_real_distribution<float> size(16.0f, 256.0f);
    std::vector<BBox> boxes;
    boxes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const Vector mins(position(random), position(random), position(random));
        boxes.push_back({3, mins, mins + Vector(size(random), size(random), size(random))});
    }
    return boxes;
}
