#pragma once

#include "plugins/plugin_api/RenderRecords.h"

#include <cstdint>

struct qte_entity_render_s;

// Model kinds: a flat model faces the camera, a solid one is drawn in the world.
enum : int32_t
{
    RE_MODEL_KIND_NONE = 0,
    RE_MODEL_KIND_FLAT = 1,
    RE_MODEL_KIND_SOLID = 2,
};

// Model types: the row of the model factory that made the model.
enum : int32_t
{
    RE_MODEL_TYPE_NONE = 0,
    RE_MODEL_TYPE_SPRITE = 1,
    RE_MODEL_TYPE_STUDIO = 2,
    RE_MODEL_TYPE_IMAGE_SPRITE = 4,
    RE_MODEL_TYPE_BSP = 5,
};

// A model of a game context's cache, made by RE_CreateModel for a file and kept until the context goes.
class RE_Model
{
public:
    // The path is the file on disk, or null to read the name through the game's file system. Both texts
    // are kept to 255 characters; the name's hash identifies the model in the cache.
    RE_Model(const char* path, const char* name);
    virtual ~RE_Model() = default;
    RE_Model(const RE_Model&) = delete;
    RE_Model& operator=(const RE_Model&) = delete;

    virtual int32_t GetKind() const { return RE_MODEL_KIND_NONE; }
    virtual int32_t GetType() const { return RE_MODEL_TYPE_NONE; }
    virtual void Draw(qte_entity_render_s*) {}
    // The model's sequences; the records stay the model's. Models without their own share the default
    // list: one looping sequence "default" at 30 frames a second.
    virtual void GetSequences(re_sequence_s** sequences, int32_t* count);

    const char* Path() const { return m_path; }
    const char* Name() const { return m_name; }
    uint32_t NameHash() const { return m_nameHash; }

private:
    char m_path[256];
    char m_name[256];
    uint32_t m_nameHash;
};
