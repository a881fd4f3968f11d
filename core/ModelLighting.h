#pragma once

#include "core/common/Vector.h"

// The fixed lighting that shades gizmo and vertex-handle models: lighting, light 0, colour material and
// normalisation on; back faces as the cull face (culling itself untouched); light 0 white in diffuse and
// specular, positional at the given point transformed by the current model-view matrix.
void QTE_EnableModelLighting(const Vector& position);
// Lighting, light 0 and colour material off; normalisation stays on.
void QTE_DisableModelLighting();
