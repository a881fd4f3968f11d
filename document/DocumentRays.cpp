// The cursor ray of the current viewport and rays cast through the cull tree onto brush faces.
#include "document/Document.h"

#include "core/Plane.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/DocumentViewport.h"
#include "document/DocumentWindowLink.h"
#include "document/MapFace.h"
#include "document/RayCast.h"

#include <algorithm>
#include <limits>

namespace
{
// What a ray cast reports when it hits nothing.
constexpr float NO_HIT = 1e9f;
// A box is entered only when the ray's line meets it within this distance of the origin.
constexpr float FAR_AWAY = 9999999.0f;
constexpr float UNBOUNDED = std::numeric_limits<float>::infinity();

// The ray's parameter range within the box's slab on the axis; false when the ray never is in it.
bool SlabRange(const qte_ray_cast_s& ray, const BBox& box, int axis, float& nearT, float& farT)
{
    if (ray.direction[axis] == 0.0f)
    {
        // Parallel to the slab: inside it all along or never.
        if (ray.origin[axis] < box.mins[axis] || ray.origin[axis] > box.maxs[axis])
            return false;
        nearT = -UNBOUNDED;
        farT = UNBOUNDED;
        return true;
    }
    const Vector& nearCorner = ray.sign[axis] ? box.maxs : box.mins;
    const Vector& farCorner = ray.sign[axis] ? box.mins : box.maxs;
    nearT = (nearCorner[axis] - ray.origin[axis]) * ray.inverse[axis];
    farT = (farCorner[axis] - ray.origin[axis]) * ray.inverse[axis];
    return true;
}

bool RayMeetsBox(const qte_ray_cast_s& ray, const BBox& box)
{
    float nearT, farT;
    if (!SlabRange(ray, box, 0, nearT, farT))
        return false;
    for (int axis = 1; axis < 3; ++axis)
    {
        float axisNear, axisFar;
        if (!SlabRange(ray, box, axis, axisNear, axisFar) || axisFar < nearT || farT < axisNear)
            return false;
        nearT = std::max(nearT, axisNear);
        farT = std::min(farT, axisFar);
    }
    return nearT < FAR_AWAY && farT > -FAR_AWAY;
}

void TestBrush(QTE_BrushObject* brush, qte_ray_cast_s* ray, qte_ray_walk_counts_s* counts)
{
    for (QTE_MapFace* face : brush->m_Faces)
    {
        float t = 0.0f;
        if (face->IntersectRay(&ray->origin, t) && t < ray->bestDistance)
        {
            ray->bestDistance = t;
            ray->bestFace = face;
        }
    }
    if (counts)
        counts->facesTested += brush->m_Faces.count;
}
} // namespace

void QTE_CastRayThroughTree(QTE_CullTreeNode* node, qte_ray_cast_s* ray, int32_t stamp,
                            qte_ray_walk_counts_s* counts)
{
    if (node->m_iSubtreeCount <= 0)
        return;
    if (counts)
        ++counts->nodesEntered;
    for (QTE_CullTreeNode* child : node->m_pChildren)
    {
        if (child && RayMeetsBox(*ray, child->m_Box))
            QTE_CastRayThroughTree(child, ray, stamp, counts);
    }
    for (QTE_SelectableObject* object : node->m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        auto* brush = static_cast<QTE_BrushObject*>(object);
        if (brush->m_iRayStamp == stamp)
            continue;
        // A ray that misses the brush's box misses every face of it: only the box is tested then.
        if (!RayMeetsBox(*ray, brush->m_Bounds))
            continue;
        TestBrush(brush, ray, counts);
        // A brush in several leaves may be met again; testing it twice changes nothing.
        brush->m_iRayStamp = static_cast<int32_t>(static_cast<uint32_t>(brush->m_iRayStamp) + 1u);
    }
}

void QTE_Document::CastRay(qte_ray_cast_s* ray)
{
    ++m_uRayStamp;
    ray->bestDistance = NO_HIT;
    ray->bestFace = nullptr;
    ray->origin = ray->start;
    ray->direction = NormalizeOrUp(ray->through - ray->start);
    // The componentwise division gives 0 where the direction's component is 0.
    ray->inverse = Vector(1.0f, 1.0f, 1.0f) / ray->direction;
    for (int axis = 0; axis < 3; ++axis)
        ray->sign[axis] = ray->inverse[axis] < 0.0f ? 1 : 0;
    if (m_pCullTree)
        QTE_CastRayThroughTree(m_pCullTree, ray, static_cast<int32_t>(m_uRayStamp), nullptr);
    ray->hitPoint = ray->origin + ray->direction * ray->bestDistance;
}

void QTE_Document::UpdateCursorRay()
{
    float x = 0.0f;
    float y = 0.0f;
    if (!m_pCurrentViewport || !m_pWindow || !m_pWindow->CursorClientPosition(m_pCurrentViewport, x, y))
        return;
    Vector nearPoint;
    Vector farPoint;
    if (!m_pCurrentViewport->UnProject(Vector(x, y, 0.5f), nearPoint) ||
        !m_pCurrentViewport->UnProject(Vector(x, y, 0.9f), farPoint))
        return;
    m_vCursorRayOrigin = nearPoint;
    m_vCursorRayDirection = NormalizeOrUp(farPoint - nearPoint);
}
