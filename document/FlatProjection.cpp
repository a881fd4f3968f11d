/*
 * Checks in the current GL state that the view uses parallel rays and looks straight along the
 * chosen world axis, and derives how much window depth changes per unit along that axis.
 */
#include "document/FlatProjection.h"

#include "engine/GLEntryPoints.h"

std::optional<QTE_FlatProjection> QTE_CurrentFlatProjection(int depthAxis)
{
    GLint depthFunction = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    if (depthFunction != GL_LESS && depthFunction != GL_LEQUAL)
        return std::nullopt;
    float modelView[16];
    float projection[16];
    float range[2];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_DEPTH_RANGE, range);
    // Row r, column c of projection x model-view.
    const auto combined = [&](int r, int c)
    {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k)
            sum += static_cast<double>(projection[k * 4 + r]) * modelView[c * 4 + k];
        return sum;
    };
    if (depthAxis < 0 || depthAxis > 2 || combined(0, depthAxis) != 0.0 || combined(1, depthAxis) != 0.0 ||
        combined(3, 0) != 0.0 || combined(3, 1) != 0.0 || combined(3, 2) != 0.0 || combined(3, 3) == 0.0)
        return std::nullopt;
    QTE_FlatProjection view;
    view.depthAxis = depthAxis;
    // Clip z per unit over the constant w, times half the depth range, since normalised depth
    // spans 2.
    view.depthScale = combined(2, depthAxis) / combined(3, 3) * (range[1] - range[0]) * 0.5;
    if (view.depthScale == 0.0)
        return std::nullopt;
    return view;
}
