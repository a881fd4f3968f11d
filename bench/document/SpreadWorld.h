#pragma once

#include "core/BBox.h"
#include "document/Document.h"
#include "document/GameConfig.h"

#include <vector>

// An empty document whose cull tree covers a world of the size (its grid size), with nodes down to 1024
// units.
struct SpreadWorld
{
    qte_game_cfg_s config{};
    QTE_Document document;

    explicit SpreadWorld(int size);
};

// Boxes of 16 to 256 units a side spread evenly over a world of the size, the same on every run for the
// seed.
std::vector<BBox> SpreadBoxes(unsigned seed, int count, int worldSize);
