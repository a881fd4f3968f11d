#include "core/GridSnap.h"

#include <cstdlib>

int QTE_SnapToGridStep(float value, int step)
{
    const int whole = static_cast<int>(value);
    // Zero stays zero on every step: the halfway test below would send it a whole step down at step 1.
    if (step < 1 || whole == 0)
        return whole;
    const int magnitude = std::abs(whole);
    const int above = (magnitude + step - 1) / step * step;
    const int snapped = static_cast<int>(above - step * 0.5f) < magnitude ? above : above - step;
    return value < 0 ? -snapped : snapped;
}
