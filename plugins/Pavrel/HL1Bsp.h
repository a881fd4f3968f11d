#pragma once

#include "plugins/Pavrel/Model.h"

// A compiled Half-Life map: the world of a document (RE_LoadWorld) or a model of the cache. An
// unloaded map draws nothing.
class RE_HL1Bsp : public RE_Model
{
public:
    RE_HL1Bsp(const char* path, const char* name);

    int32_t GetKind() const override { return RE_MODEL_KIND_SOLID; }
    int32_t GetType() const override { return RE_MODEL_TYPE_BSP; }

    bool IsLoaded() const { return m_loaded; }
    // The whole world, its model 0.
    void DrawWorld() {}
    // The submodel the record's negative model index names.
    void DrawSubmodel(qte_entity_render_s*) {}

private:
    bool m_loaded = false;
};
