#pragma once

#include "core/common/Vector.h"
#include "plugins/plugin_api/EntityRenderRecord.h"

#include <cstddef>
#include <cstring>

// Vector fields of the host's packed entity render record, copied out and in by bytes at their offsets:
// the record gives them no alignment, so no reference to one is ever made.
inline Vector RE_ReadEntityVector(const qte_entity_render_s* entity, size_t offset)
{
    Vector v;
    memcpy(&v, reinterpret_cast<const char*>(entity) + offset, sizeof(v));
    return v;
}

inline void RE_WriteEntityVector(qte_entity_render_s* entity, size_t offset, const Vector& v)
{
    memcpy(reinterpret_cast<char*>(entity) + offset, &v, sizeof(v));
}

inline Vector RE_EntityOrigin(const qte_entity_render_s* entity)
{
    return RE_ReadEntityVector(entity, offsetof(qte_entity_render_s, origin));
}

inline Vector RE_EntityColour(const qte_entity_render_s* entity)
{
    return RE_ReadEntityVector(entity, offsetof(qte_entity_render_s, colour));
}

inline Vector RE_EntityMins(const qte_entity_render_s* entity)
{
    return RE_ReadEntityVector(entity, offsetof(qte_entity_render_s, modelMins));
}

inline Vector RE_EntityMaxs(const qte_entity_render_s* entity)
{
    return RE_ReadEntityVector(entity, offsetof(qte_entity_render_s, modelMaxs));
}
