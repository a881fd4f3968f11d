/*
 * Builds the files of a small test game inside a program folder and points the folder's
 * configuration at it. The FGD and map texts are assembled from strings and the shared constants.
 * The binary files come from the model, sprite, picture and tone builders. Write puts each of
 * these under game/testmod, except the FGD and map, which go at the folder's root. The
 * configuration is edited last, in place, by replacing quoted values.
 */
#include "tests/support/RenderGameFolder.h"

#include "tests/support/MdlBuilder.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/SprBuilder.h"
#include "tests/support/WavBuilder.h"

#include <cstdio>
#include <numbers>
#include <vector>

namespace RenderGame
{
namespace
{
constexpr const char* GAME = "game";
constexpr const char* MOD = "testmod";
constexpr int SKY_SIDE_EDGE = 8;

std::string ClassColour(const Rgb& colour)
{
    return std::to_string(colour[0]) + " " + std::to_string(colour[1]) + " " + std::to_string(colour[2]);
}

std::string Classes()
{
    // The FGD has worldspawn with a sky key, the model class coloured MODEL_CLASS_COLOUR with a
    // studio key and a sound key, and a green sprite class.
    return "@SolidClass = worldspawn : \"World entity\" [ skyname(string) : \"Sky\" ]\n"
           "@PointClass size(-16 -16 -16, 16 16 16) color(" +
           ClassColour(MODEL_CLASS_COLOUR) + ") = " + MODEL_CLASS +
           " : \"Studio model\" [ model(studio) : \"" + MODEL_KEY_CAPTION + "\" noise(sound) : \"" +
           SOUND_KEY_CAPTION +
           "\" ]\n"
           "@PointClass size(-8 -8 -8, 8 8 8) color(0 255 0) = " +
           SPRITE_CLASS + " : \"Sprite\" []\n";
}

std::string Point(const std::array<float, 3>& p)
{
    char text[64];
    // %g drops trailing zeros, so -80 is written as "-80" rather than "-80.000000".
    snprintf(text, sizeof(text), "%g %g %g", p[0], p[1], p[2]);
    return text;
}

// A box brush: per axis the face at its low and at its high end, three points on each plane ordered so
// that the face looks outward.
std::string Brush(const std::array<float, 3>& mins, const std::array<float, 3>& maxs)
{
    std::string text = "{\n";
    for (int axis = 0; axis < 3; ++axis)
    {
        // b and c are the other two axes in cyclic order: for x they are y and z.
        const int b = (axis + 1) % 3;
        const int c = (axis + 2) % 3;
        for (const bool high : {false, true})
        {
            // p1 is zero on b and c, so the three points lie on the face's plane but not always on
            // the brush; only the plane matters. For the low x face they are (300 0 0), (300 64 0)
            // and (300 0 64).
            std::array<float, 3> p1{};
            p1[axis] = high ? maxs[axis] : mins[axis];
            std::array<float, 3> along_b = p1, along_c = p1;
            along_b[b] += 64.0f;
            along_c[c] += 64.0f;
            // Swapping the second and third points for the high face reverses the winding, so its
            // plane faces the opposite way from the low face's.
            const std::array<float, 3>& p2 = high ? along_c : along_b;
            const std::array<float, 3>& p3 = high ? along_b : along_c;
            // The texture axes run along b and against c, with no shift, rotation 0 and scale 1 on
            // both.
            std::array<float, 3> u{}, v{};
            u[b] = 1.0f;
            v[c] = -1.0f;
            text += "( " + Point(p1) + " ) ( " + Point(p2) + " ) ( " + Point(p3) + " ) WALL [ " + Point(u) +
                    " 0 ] [ " + Point(v) + " 0 ] 0 1 1\n";
        }
    }
    return text + "}\n";
}

std::string Map()
{
    // Three entities: the world with mapversion 220, the sky and the brush; the model at
    // MODEL_ORIGIN; and the sprite at SPRITE_ORIGIN, drawn at scale 2.
    return std::string("{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n\"skyname\" \"") + SKY_NAME +
           "\"\n" + Brush(BRUSH_MINS, BRUSH_MAXS) + "}\n" + "{\n\"classname\" \"" + MODEL_CLASS +
           "\"\n\"origin\" \"" + Point(MODEL_ORIGIN) + "\"\n\"model\" \"" + MODEL_PATH + "\"\n}\n" +
           "{\n\"classname\" \"" + SPRITE_CLASS + "\"\n\"origin\" \"" + Point(SPRITE_ORIGIN) +
           "\"\n\"model\" \"" + SPRITE_PATH + "\"\n\"scale\" \"2\"\n}\n";
}

std::string Model()
{
    const MdlBuilder::Texture skin =
        MdlBuilder::Solid(16, 16, SKIN_COLOUR[0], SKIN_COLOUR[1], SKIN_COLOUR[2]);
    // A 16 by 16 skin on a square from -48 to 48 on both axes, 96 units a side.
    return MdlBuilder::Quad(skin, -MODEL_HALF_EDGE, -MODEL_HALF_EDGE, MODEL_HALF_EDGE, MODEL_HALF_EDGE)
        .build();
}

std::string Shaped(const ShapedModel& shape)
{
    const Vector half(shape.halfSize[0], shape.halfSize[1], shape.halfSize[2]);
    MdlBuilder model = MdlBuilder::Block(
        MdlBuilder::Solid(16, 16, SKIN_COLOUR[0], SKIN_COLOUR[1], SKIN_COLOUR[2]), -half, half);
    MdlBuilder::Bone& bone = model.bones[0];
    // The first three values place the bone at the shape's bone origin; the sixth, -pi/2, is the
    // quarter turn.
    bone.value = {shape.boneOrigin[0],           shape.boneOrigin[1], shape.boneOrigin[2], 0.0f, 0.0f,
                  -std::numbers::pi_v<float> / 2};
    MdlBuilder::Sequence sequence;
    sequence.mins = Vector(shape.mins[0], shape.mins[1], shape.mins[2]);
    sequence.maxs = Vector(shape.maxs[0], shape.maxs[1], shape.maxs[2]);
    model.sequences.push_back(sequence);
    std::string file = model.build();
    // The eye position, right after the name and the length; the bounds after it stay zero.
    constexpr size_t EYE_POSITION = 76;
    MdlBuilder::set(file, EYE_POSITION, 0.0f);
    MdlBuilder::set(file, EYE_POSITION + 4, 0.0f);
    // The eye sits at nine tenths of the sequence's top: 64.8 for the guard's 72.
    MdlBuilder::set(file, EYE_POSITION + 8, shape.maxs[2] * 0.9f);
    return file;
}

std::string Sprite()
{
    // Palette entry 1 holds the colour, and every pixel of the single 32 by 32 frame uses index 1.
    return SprBuilder()
        .colour(1, SPRITE_COLOUR[0], SPRITE_COLOUR[1], SPRITE_COLOUR[2])
        .frame(SprBuilder::Filled(SPRITE_EDGE, SPRITE_EDGE, 1))
        .build();
}

std::string SkySidePicture(const Rgb& colour)
{
    std::vector<uint8_t> pixels;
    // 8 by 8 pixels of three bytes each make 192 bytes of the one colour.
    for (int i = 0; i < SKY_SIDE_EDGE * SKY_SIDE_EDGE; ++i)
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    return EncodePicture(PictureFormat::Tga, SKY_SIDE_EDGE, SKY_SIDE_EDGE, 3, pixels);
}

// The value of the key in the configuration's text set; false when the text has no such key.
bool SetConfigValue(std::string& text, const std::string& key, const std::string& value)
{
    // Only the first occurrence of the key counts, and the value runs to the next quote. For
    // `m_szModName = "old"` and the value testmod, the text becomes `m_szModName = "testmod"`. A
    // missing key or closing quote returns false and leaves the text unchanged.
    const std::string start = key + " = \"";
    const size_t at = text.find(start);
    const size_t end = at == std::string::npos ? at : text.find('"', at + start.size());
    if (end == std::string::npos)
        return false;
    text.replace(at + start.size(), end - at - start.size(), value);
    return true;
}
} // namespace

std::string ModFile(const ProgramFolder& program, const std::string& path)
{
    // Goes through program.file, so it names the same place Write put the file.
    return program.file(std::string(GAME) + "/" + MOD + "/" + path);
}

bool Write(const ProgramFolder& program)
{
    const std::string mod = std::string(GAME) + "/" + MOD + "/";
    program.write(mod + MODEL_PATH, Model());
    for (const ShapedModel& shape : SHAPED_MODELS)
        program.write(mod + shape.path, Shaped(shape));
    program.write(mod + SPRITE_PATH, Sprite());
    for (const SkySide& side : SKY_SIDES)
        program.write(mod + "gfx/env/" + SKY_NAME + side.suffix + ".tga", SkySidePicture(side.colour));
    // Each tone is 1.5 times the one before it: 440 Hz for hum.wav and 660 Hz for beep.wav.
    double frequency = 440.0;
    for (const char* sound : SOUND_PATHS)
    {
        program.write(mod + sound, ToneWav(5.0, frequency));
        frequency *= 1.5;
    }
    // The FGD and the map go at the program folder's root, not under the mod.
    program.write("m2.fgd", Classes());
    program.write(MAP_NAME, Map());
    // The program folder's one configuration, now naming the game folder and the mod.
    const std::string configPath = "configs/halflife.cfg";
    std::string config = program.read(configPath);
    // && skips the mod when setting the game path fails; the configuration is written back either
    // way.
    const bool set = SetConfigValue(config, "m_szGamePath", program.file(GAME)) &&
                     SetConfigValue(config, "m_szModName", MOD);
    program.write(configPath, config);
    return set;
}
} // namespace RenderGame
