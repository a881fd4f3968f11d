/*
 * Makes an unbuilt axis-aligned box brush: six outward planes, one face per plane, all sharing the
 * given texture.
 */
#include "bench/document/PlaneBrushes.h"

#include "core/Plane.h"
#include "document/BrushObject.h"
#include "document/MapFace.h"

QTE_BrushObject* PlaneBrush(QTE_DocTexture* texture, const Vector& mins, const Vector& maxs)
{
    // Normals out.
    const Plane planes[6] = {{Vector(1, 0, 0), maxs.x}, {Vector(-1, 0, 0), -mins.x},
                             {Vector(0, 1, 0), maxs.y}, {Vector(0, -1, 0), -mins.y},
                             {Vector(0, 0, 1), maxs.z}, {Vector(0, 0, -1), -mins.z}};
    QTE_BrushObject* brush = new QTE_BrushObject;
    for (const Plane& plane : planes)
    {
        QTE_MapFace* face = new QTE_MapFace(0, texture, brush);
        face->m_Plane = plane;
        brush->AddFace(face);
    }
    return brush;
}
