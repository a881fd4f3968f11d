#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The record inside every entity that the render-engine plug-in reads and writes in place when it
// draws the entity. Packed: the origin stands at 22, so fields are copied with memcpy. Vectors are
// three floats (x, y, z).
struct qte_entity_render_s
{
    int32_t model; // -1 none; 0 or more a model of the game; ~N submodel N of the world
    float scale;
    float submodelOffset[3];
    uint8_t pointFlag; // 0 once drawn as a world submodel
    uint8_t selected;
    float origin[3];
    float angles[3];
    float modelMins[3];
    float modelMaxs[3];
    float colour[3];
    float lightColour[3];
    float lightIntensity;
    uint8_t studioState[10]; // the plug-in's controller and blending bytes
    int32_t sequence;
    float frame;
    float frameRate;
    uint32_t flags;     // bit value 2: submodel offset applied
    int32_t renderMode; // 0 wireframe, 1 flat, 3 textured, 4 lighted shadow pass, 5 lighted scene pass
};
#pragma pack(pop)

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
