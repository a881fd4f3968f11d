#pragma once

struct ExchangeFace;

// Applies one key of a VMF "side" block to its face: "plane", "material", "uaxis", "vaxis", "rotation"
// and "lightmapscale" (case ignored), read in the "C" locale. A value that does not match its format
// leaves the fields it did not reach as they were; other keys are ignored. False when a "plane" value
// does not give its nine numbers: such a side has no plane to build its brush with.
bool VmfApplySideKey(ExchangeFace& face, const char* key, const char* value);
