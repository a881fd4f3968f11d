#pragma once

#include "core/common/Vector.h"
#include "plugins/plugin_api/PictavoImage.h"

#include <cstddef>
#include <cstdint>

// Records that cross the boundary between the host and the render-engine plug-in.

// A compiled world loaded by the render plug-in: the host keeps it in the document and hands it back,
// never looking inside.
using ReWorldHandle = void*;

// The camera the host answers the render plug-in with: the first 48 bytes of the viewport's view
// record (or the model browser's preview camera), the four view vectors in the viewport's order.
struct re_camera_s
{
    Vector origin;
    Vector forward;
    Vector up;
    Vector right;
};

static_assert(offsetof(re_camera_s, origin) == 0);
static_assert(offsetof(re_camera_s, forward) == 12);
static_assert(offsetof(re_camera_s, up) == 24);
static_assert(offsetof(re_camera_s, right) == 36);
static_assert(sizeof(re_camera_s) == 48);

// The game a document shows, built by the host on its stack for RE_SetGame. The strings are the game
// configuration's and outlive the call. Four pointers of 8 bytes: 32 bytes here, not 16.
struct qte_re_game_s
{
    const char* gameName; // its address, not its text, tells the plug-in's game contexts apart
    const char* gamePath; // the folder that holds the game's base and mod folders
    const char* modName;  // relative to the game folder
    ReWorldHandle world;  // the document's, null when none
};

static_assert(offsetof(qte_re_game_s, gameName) == 0);
static_assert(offsetof(qte_re_game_s, gamePath) == 8);
static_assert(offsetof(qte_re_game_s, modName) == 16);
static_assert(offsetof(qte_re_game_s, world) == 24);
static_assert(sizeof(qte_re_game_s) == 32);

// One entry of the name arrays of RE_ListFiles and RE_ListModels: a zero-terminated path relative to
// the game's folders.
constexpr size_t RE_LIST_NAME_SIZE = 260;

#pragma pack(push, 1)

// One sky box of the render plug-in's list, lent to the host by RE_GetSkyList; the host reads the name.
// Packed; the six image pointers are 8 bytes here, so the record is 441 bytes, not 417.
struct re_sky_s
{
    int32_t creationIndex;  // the number of records before it, less one, when it was made
    uint8_t sidesLoaded;    // 1 once the six sides are loaded
    char folder[260];       // of the side files, with its final separator
    char name[128];         // a side file's base name without its two-letter side suffix
    PictavoImage* sides[6]; // ft, bk, lf, rt, up, dn; null until loaded
};

// One animation sequence of a model, lent to the host by RE_GetSequences; the host shows the name.
// Packed and without pointers: the same 265 bytes everywhere.
struct re_sequence_s
{
    float unused; // always 0
    int32_t frameRate;
    uint8_t loops; // 1 when the sequence loops
    char name[256];
};

#pragma pack(pop)

static_assert(offsetof(re_sky_s, creationIndex) == 0);
static_assert(offsetof(re_sky_s, sidesLoaded) == 4);
static_assert(offsetof(re_sky_s, folder) == 5);
static_assert(offsetof(re_sky_s, name) == 265);
static_assert(offsetof(re_sky_s, sides) == 393);
static_assert(sizeof(re_sky_s) == 441);

static_assert(offsetof(re_sequence_s, unused) == 0);
static_assert(offsetof(re_sequence_s, frameRate) == 4);
static_assert(offsetof(re_sequence_s, loops) == 8);
static_assert(offsetof(re_sequence_s, name) == 9);
static_assert(sizeof(re_sequence_s) == 265);
