#pragma once

#include "core/Matrix4.h"
#include "core/common/Vector.h"

// The model-view of an eye at eye looking at target with up roughly upward, as gluLookAt builds it.
Matrix4 LookAtMatrix(const Vector& eye, const Vector& target, const Vector& up);
// The window point (x, y in pixels from the lower left, z the depth) of a world point through the
// matrices over a viewport of width by height pixels at the origin.
Vector ProjectToWindow(const Vector& point, const Matrix4& modelView, const Matrix4& projection, int width,
                       int height);
