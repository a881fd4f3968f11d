#pragma once

#include "core/Plane.h"
#include "document/BrushObject.h"

#include <initializer_list>
#include <memory>

class QTE_DocTexture;

// The six planes of an axis-aligned box, normals out: +x, -x, +y, -y, +z, -z.
void BoxPlanes(const Vector& mins, const Vector& maxs, Plane planes[6]);
// A brush whose faces carry only the planes (no vertices), the way a loader hands them over, before
// it is built.
std::unique_ptr<QTE_BrushObject> PlaneBrush(QTE_DocTexture* texture, std::initializer_list<Plane> planes);
// An axis-aligned box built from its planes, with handles and bounds.
std::unique_ptr<QTE_BrushObject> BoxBrush(QTE_DocTexture* texture, const Vector& mins, const Vector& maxs);
// A brush built from the planes, with handles and bounds.
std::unique_ptr<QTE_BrushObject> BuiltBrush(QTE_DocTexture* texture, std::initializer_list<Plane> planes);
// The volume enclosed by the brush's polygons.
double BrushVolume(const QTE_BrushObject& brush);
