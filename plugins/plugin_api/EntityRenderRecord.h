#pragma once

#include <cstddef>
#include <cstdint>

// What the render-engine plug-in draws of one entity. The host hands the record's address to the
// plug-in's entity draw, and the plug-in reads it and writes model bounds, frame rate and its own state
// back in place, so the byte layout is fixed: packed, 128 bytes.
#pragma pack(push, 1)
struct qte_entity_render_s
{
    // -1 no model; 0 or more a model of the plug-in's current game; any other negative value ~N stands
    // for submodel N of the document's world.
    int32_t modelIndex;
    float scale;
    // Centre of a world submodel, written by the plug-in once.
    float submodelOffset[3];
    // Cleared by the plug-in once it has drawn the entity as a world submodel.
    uint8_t pointFlag;
    uint8_t selected;
    float origin[3];
    // The three numbers of the "angles" key.
    float angles[3];
    // Written by the entity before a draw; the plug-in writes the drawn model's bounds back.
    float modelMins[3];
    float modelMaxs[3];
    float colour[3];
    float lightColour[3];
    float lightIntensity;
    // The plug-in's studio-model state (controllers and blending); the host neither reads nor sets it.
    uint8_t studioState[10];
    int32_t sequence;
    float frame;
    float frameRate;
    // ENTITY_RENDER_SUBMODEL_OFFSET and the plug-in's other bits.
    uint32_t flags;
    // ENTITY_RENDER_* mode.
    int32_t renderMode;
};
#pragma pack(pop)

// Bits of qte_entity_render_s::flags: the model's outline is drawn over it; the submodel offset is
// applied.
constexpr uint32_t ENTITY_RENDER_OVERLAY = 1;
constexpr uint32_t ENTITY_RENDER_SUBMODEL_OFFSET = 2;

// Values of qte_entity_render_s::renderMode.
enum
{
    ENTITY_RENDER_WIREFRAME = 0,
    ENTITY_RENDER_FLAT = 1,
    ENTITY_RENDER_TEXTURED = 3,
    ENTITY_RENDER_SHADOW_PASS = 4,
    ENTITY_RENDER_LIGHTED_PASS = 5
};

static_assert(offsetof(qte_entity_render_s, scale) == 4);
static_assert(offsetof(qte_entity_render_s, submodelOffset) == 8);
static_assert(offsetof(qte_entity_render_s, pointFlag) == 20);
static_assert(offsetof(qte_entity_render_s, selected) == 21);
static_assert(offsetof(qte_entity_render_s, origin) == 22);
static_assert(offsetof(qte_entity_render_s, angles) == 34);
static_assert(offsetof(qte_entity_render_s, modelMins) == 46);
static_assert(offsetof(qte_entity_render_s, modelMaxs) == 58);
static_assert(offsetof(qte_entity_render_s, colour) == 70);
static_assert(offsetof(qte_entity_render_s, lightColour) == 82);
static_assert(offsetof(qte_entity_render_s, lightIntensity) == 94);
static_assert(offsetof(qte_entity_render_s, studioState) == 98);
static_assert(offsetof(qte_entity_render_s, sequence) == 108);
static_assert(offsetof(qte_entity_render_s, frame) == 112);
static_assert(offsetof(qte_entity_render_s, frameRate) == 116);
static_assert(offsetof(qte_entity_render_s, flags) == 120);
static_assert(offsetof(qte_entity_render_s, renderMode) == 124);
static_assert(sizeof(qte_entity_render_s) == 128);
