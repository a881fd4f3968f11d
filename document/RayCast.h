#pragma once

#include "core/common/Vector.h"

#include <cstdint>

class QTE_MapFace;

// A ray cast through the document's cull tree (QTE_Document::CastRay): the caller fills start and
// through, the cast fills the rest. origin and direction stand next to each other so that they are the
// ray QTE_MapFace::IntersectRay reads.
struct qte_ray_cast_s
{
    Vector start;
    // A second point the ray passes through.
    Vector through;
    // A copy of start.
    Vector origin;
    // Unit vector from start towards through; (0, 0, 1) when the two points coincide.
    Vector direction;
    // Per component 1 / direction, 0 where the component is 0.
    Vector inverse;
    // 1 where the inverse component is negative, else 0: which box corner the ray meets first.
    int32_t sign[3];
    // origin + direction × best distance.
    Vector hitPoint;
    // To the nearest face hit; 1e9 when none.
    float bestDistance;
    // The nearest face hit; null when none. Not owned.
    QTE_MapFace* bestFace;
};

class QTE_CullTreeNode;

// What one walk did, for measuring it.
struct qte_ray_walk_counts_s
{
    int64_t nodesEntered;
    int64_t facesTested;
};

// The walk of QTE_Document::CastRay below node, with the ray's derived fields filled and the
// document's ray stamp of this cast: every brush the ray's line may meet has its faces tested, and the
// nearest hit ahead becomes the best face and distance. counts, when given, grows by what was done.
void QTE_CastRayThroughTree(QTE_CullTreeNode* node, qte_ray_cast_s* ray, int32_t stamp,
                            qte_ray_walk_counts_s* counts);
