#pragma once

#include "core/common/Vector.h"
#include "plugins/plugin_api/EntityRenderRecord.h"

#include <cstring>

// Fields of the host's packed entity render record, copied out and in by bytes: the record gives them
// no alignment.
inline Vector RE_ReadVector(const float (&field)[3])
{
    Vector v;
    memcpy(&v, field, sizeof(v));
    return v;
}

inline void RE_WriteVector(float (&field)[3], const Vector& v)
{
    memcpy(field, &v, sizeof(v));
}

inline Vector RE_EntityOrigin(const qte_entity_render_s* entity)
{
    return RE_ReadVector(entity->origin);
}

inline Vector RE_EntityColour(const qte_entity_render_s* entity)
{
    return RE_ReadVector(entity->colour);
}

inline Vector RE_EntityMins(const qte_entity_render_s* entity)
{
    return RE_ReadVector(entity->modelMins);
}

inline Vector RE_EntityMaxs(const qte_entity_render_s* entity)
{
    return RE_ReadVector(entity->modelMaxs);
}
