#pragma once

// The value snapped to a multiple of step: fractions are dropped first and a value exactly halfway
// goes toward zero. A step below 1 only drops the fraction.
int QTE_SnapToGridStep(float value, int step);
