#pragma once

#include "core/common/Vector.h"

class QTE_BrushObject;
class QTE_DocTexture;

// An axis-aligned box brush whose faces carry only their planes, as a loader hands it over; not built.
QTE_BrushObject* PlaneBrush(QTE_DocTexture* texture, const Vector& mins, const Vector& maxs);
