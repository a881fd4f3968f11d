/*
 * Clamps points into the map's world cube and works out the shift that brings an outside box back
 * in. The cube's half edge comes from the game's grid size, or from FARTHEST_COORDINATE when there
 * is none.
 */
#include "document/WorldLimits.h"

#include "document/Document.h"
#include "document/GameConfig.h"

#include <algorithm>

float QTE_MapWorldHalfSize(const QTE_Document* document)
{
    const qte_game_cfg_s* config = document ? document->m_pGameConfig : nullptr;
    // A missing config or a grid size of zero or less falls back to the coordinates' own limit.
    // For example, a grid size of 8192 gives a half edge of 4096.
    return config && config->m_iGridSize > 0 ? static_cast<float>(config->m_iGridSize) * 0.5f
                                             : FARTHEST_COORDINATE;
}

bool QTE_HoldInMapWorld(const QTE_Document* document, Vector& point)
{
    const float half = QTE_MapWorldHalfSize(document);
    bool moved = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float held = std::clamp(point[axis], -half, half);
        moved |= held != point[axis];
        point[axis] = held;
    }
    return moved;
}

Vector QTE_MoveIntoMapWorld(const QTE_Document* document, const Vector& mins, const Vector& maxs)
{
    const float half = QTE_MapWorldHalfSize(document);
    Vector move;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Take half 100 with the box at -300..-200: the move is -100 - (-300) = 200, so the box
        // ends at -100..0. A box that overlaps the range on an axis gets no move set on that axis.
        if (maxs[axis] < -half)
            move[axis] = -half - mins[axis];
        else if (mins[axis] > half)
            move[axis] = half - maxs[axis];
    }
    return move;
}
