#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

class ProgramFolder;

// A game for the render plug-in inside an editor's program folder: "game/testmod" holding a studio model
// models/box.mdl (a flat square of one skin colour), a sprite sprites/x.spr (one colour), the sky
// "desert" in gfx/env (each side its own colour) and two five-second tones in sound/; the FGD m2.fgd with
// a point class for each, the model's class with a studio and a sound key, and the program's
// configuration pointed at that game and mod. The colours are shared with the driven editor.
namespace RenderGame
{
using Rgb = std::array<uint8_t, 3>;

inline constexpr const char* SKY_NAME = "desert";
inline constexpr const char* MODEL_PATH = "models/box.mdl";
inline constexpr const char* SPRITE_PATH = "sprites/x.spr";
inline constexpr const char* SOUND_PATHS[] = {"sound/hum.wav", "sound/beep.wav"};
// The captions of the model class's studio and sound keys.
inline constexpr const char* MODEL_KEY_CAPTION = "Model";
inline constexpr const char* SOUND_KEY_CAPTION = "Sound";
inline constexpr const char* MAP_NAME = "render.map";
// The studio model's class and its colour in the FGD: the placeholder's colour.
inline constexpr const char* MODEL_CLASS = "studio_box";
inline constexpr Rgb MODEL_CLASS_COLOUR = {255, 0, 128};
inline constexpr const char* SPRITE_CLASS = "sprite_x";
inline constexpr Rgb SKIN_COLOUR = {0, 96, 255};
inline constexpr Rgb SPRITE_COLOUR = {255, 160, 0};
// Half the model's square edge and the sprite's picture edge, in units.
inline constexpr float MODEL_HALF_EDGE = 48.0f;
inline constexpr int SPRITE_EDGE = 32;
// Where the map puts them: below the origin, left and right of the z axis.
inline constexpr std::array<float, 3> MODEL_ORIGIN = {-80.0f, 0.0f, -200.0f};
inline constexpr std::array<float, 3> SPRITE_ORIGIN = {80.0f, 0.0f, -200.0f};
// The map's one brush, off every axis.
inline constexpr std::array<float, 3> BRUSH_MINS = {300.0f, 300.0f, -50.0f};
inline constexpr std::array<float, 3> BRUSH_MAXS = {400.0f, 400.0f, 50.0f};

// Studio models of the skin colour shaped as the game's own are, beside the square: the header's bounds
// left zero and its eye position set, the extents in the sequence's bounds only, the geometry a box in
// the space of a bone moved off the origin and turned a quarter. A can, a standing figure, a block far
// from the origin and a tower, each with its sequence's bounds.
struct ShapedModel
{
    const char* path;
    std::array<float, 3> boneOrigin;
    // The box around the bone, and the sequence's bounds in the model's space.
    std::array<float, 3> halfSize;
    std::array<float, 3> mins;
    std::array<float, 3> maxs;
};
inline constexpr std::array<ShapedModel, 4> SHAPED_MODELS = {{
    {"models/can.mdl", {0, 0, 4}, {2, 2, 4}, {-2, -2, 0}, {2, 2, 8}},
    {"models/guard.mdl", {0, 0, 36}, {16, 8, 36}, {-8, -16, 0}, {8, 16, 72}},
    {"models/far.mdl", {700, 300, 40}, {24, 24, 24}, {676, 276, 16}, {724, 324, 64}},
    {"models/tower.mdl", {0, 0, 1024}, {256, 256, 1024}, {-256, -256, 0}, {256, 256, 2048}},
}};

// The sky's sides: file suffix, the world direction it is drawn in, its colour.
struct SkySide
{
    const char* suffix;
    std::array<float, 3> direction;
    Rgb colour;
};
inline constexpr std::array<SkySide, 6> SKY_SIDES = {{
    {"ft", {0, 1, 0}, {200, 30, 30}},
    {"bk", {0, -1, 0}, {30, 200, 30}},
    {"lf", {1, 0, 0}, {30, 30, 200}},
    {"rt", {-1, 0, 0}, {200, 200, 30}},
    {"up", {0, 0, 1}, {30, 200, 200}},
    {"dn", {0, 0, -1}, {200, 30, 200}},
}};

// A colour read off the screen is the expected one give or take what filtering and rounding move.
inline bool NearColour(int r, int g, int b, const Rgb& colour)
{
    constexpr int TOLERANCE = 16;
    return std::abs(r - colour[0]) <= TOLERANCE && std::abs(g - colour[1]) <= TOLERANCE &&
           std::abs(b - colour[2]) <= TOLERANCE;
}

// Writes the game, the FGD and the map (worldspawn naming the sky, the brush, both entities) into the
// program folder and points its configuration "configs/halflife.cfg" at the game; false when that
// configuration has no game path or mod to set.
bool Write(const ProgramFolder& program);
// The game folder's path of a file of the mod.
std::string ModFile(const ProgramFolder& program, const std::string& path);
} // namespace RenderGame
