#pragma once

#include "core/common/Vector.h"

struct qte_entity_render_s;

// The drawing state every model shares for an entity record, by the record's render mode: mode 0 draws
// lines in the record's colour, every mode but 3 draws untextured.
void BeginRenderMode(const qte_entity_render_s* entity);
void EndRenderMode(const qte_entity_render_s* entity);
// The red outline drawn over a model whose record asks for it, pulled towards the viewer.
void BeginOverlay(const qte_entity_render_s* entity);
void EndOverlay(const qte_entity_render_s* entity);

// The twelve edges of the box, as lines.
void DrawWireBox(const Vector& mins, const Vector& maxs, const Vector& colour);
// The six faces of the box.
void DrawSolidBox(const Vector& mins, const Vector& maxs, const Vector& colour);

// What a model with nothing to draw shows: the record's box around its origin in the record's colour,
// wire in mode 0 and solid in every other mode, untextured.
void DrawPlaceholder(const qte_entity_render_s* entity);
