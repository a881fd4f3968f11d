#pragma once

#include "core/common/PreciseVector.h"

#include <cstdint>

// A convex polygon in 3D, the working material of brush construction: one huge square per face plane,
// cut down by the other planes, in double precision so that faces a few hundredths of a unit wide or
// planes a fraction of a degree apart come out as the map's compilers see them. Owned by whoever
// created it; nothing keeps a winding beyond the construction step that made it.
struct winding
{
    int32_t numpoints;
    // Zero-filled when allocated; the allocator decides the capacity, which is not stored.
    PreciseVector* points;
};

// The most points a winding may hold.
constexpr int MAX_POINTS_ON_WINDING = 128;
// A cut reserves its input's count plus this for its result, so larger inputs cannot be cut.
constexpr int CLIP_EXTRA_POINTS = 4;
constexpr int MAX_CLIP_INPUT_POINTS = MAX_POINTS_ON_WINDING - CLIP_EXTRA_POINTS;

// The planes taken here are read as normal · p = dist, with a unit normal; a map face stores its plane
// in this form.

// Points closer than this to a cutting plane count as lying on it.
constexpr double WINDING_ON_EPSILON = 1e-6;

// A winding with room for `points` points and a count of 0. More than 128 points is fatal.
winding* NewWinding(int points);
// Marks the winding freed and releases it; freeing it twice is fatal.
void FreeWinding(winding* w);
// A 4-point square lying in the plane, large enough to cover any map (the world reaches ±32768, the
// square's half edge is 131072), clockwise seen from the side the normal points to. Null, with a message,
// when the plane holds a NaN or an infinity (a broken loaded or pasted brush): the caller fails the face.
winding* BasePolyForPlane(const PrecisePlane& plane);
// The part of `in` on the front side of the plane. Returns `in` itself when nothing is cut away,
// otherwise frees `in` and returns the new winding, or null when nothing remains; the caller always
// continues with the result. Also null (with `in` freed and a message) when the input cannot be cut:
// a plane holding a NaN or an infinity, or more than 124 points. Either way the face gets no polygon.
winding* ClipWinding(winding* in, const PrecisePlane& plane);

// What a cut written into a caller's winding did.
enum class ClipResult
{
    Kept,    // nothing was cut away; the output is untouched
    OnPlane, // every point lies on the plane (within WINDING_ON_EPSILON); the output is untouched
    Cut,     // the output holds the part in front
    Gone,    // nothing remains
    Refused  // the input cannot be cut (as ClipWinding says why)
};
// BasePolyForPlane written into out, whose points have room for 4: a construction step that cuts one
// polygon many times works between two windings of its own instead of allocating one per cut. False,
// with the message, for a plane that is not a number.
bool BasePolyInto(const PrecisePlane& plane, winding* out);
// ClipWinding's cut of `in` written into out, whose points have room for in's count plus
// CLIP_EXTRA_POINTS; `in` is never freed.
ClipResult ClipWindingInto(const winding& in, const PrecisePlane& plane, winding* out);
// Deletes, in place, every point closer than the tolerance to an earlier kept point.
void RemoveDuplicatePoints(winding* w, double tolerance);
