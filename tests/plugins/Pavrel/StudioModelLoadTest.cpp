// Loading studio models: skins uploaded at powers of two, the "T" texture file and the sequence-group
// files, the sequence list, and the files that are refused.

#include "engine/GLEntryPoints.h"

#include "tests/plugins/Pavrel/StudioModelFixture.h"
#include "tests/support/TextureReadback.h"

#include <cmath>
#include <limits>

namespace
{
// The two colours of the split skin used in the texture-file test.
const std::array<uint8_t, 3> GREEN_RGB = {0, 255, 0};
const std::array<uint8_t, 3> BLUE_RGB = {0, 0, 255};

// Level 0 dimensions of a texture as GL reports them.
struct Size
{
    int32_t width, height;
};

// Binds the texture to GL_TEXTURE_2D before querying, so the texture stays bound after the call
// returns.
Size TextureSize(uint32_t texture)
{
    Size size{};
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.height);
    return size;
}

// A model whose x position channel of bone 0 holds the value in every frame, in the group.
MdlBuilder::Sequence MovingSequence(int32_t group, int16_t value)
{
    MdlBuilder::Sequence sequence;
    sequence.group = group;
    std::array<MdlBuilder::Channel, 6> channels;
    // One frame holding the value; with bone 0's x scale set to 0.01 by the callers, a value of 20
    // places the bone at x 0.2.
    channels[0] = {{1, 1, {value}}};
    sequence.poses = {MdlBuilder::Pose{channels}};
    return sequence;
}
} // namespace

// Each side rounds up to a power of two but stops at 256 in these cases: 100 x 50 becomes 128 x
// 64, 28 x 23 becomes 32 x 32, and both 300 and 512 become 256.
TEST_F(StudioModelTest, SkinsUploadAtPowersOfTwo)
{
    const struct
    {
        int32_t width, height;
        Size expected;
    } cases[] = {
        {100, 50, {128, 64}}, {300, 512, {256, 256}}, {28, 23, {32, 32}},
        {28, 32, {32, 32}},   {1, 1, {1, 1}},         {4, 4, {4, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::string name =
            "models/s" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".mdl";
        Install(name, MdlBuilder::Quad(MdlBuilder::Solid(c.width, c.height, 10, 20, 30)).build());
        RE_StudioModel* model = Load(name);
        ASSERT_TRUE(model && model->Loaded());
        const uint32_t texture = model->TextureName(0);
        ASSERT_NE(texture, 0u);
        const Size size = TextureSize(texture);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
        const std::vector<uint8_t> pixels = TexturePixels(texture);
        // Four bytes per texel, RGBA, so a 128 x 64 texture gives 32768 bytes.
        ASSERT_EQ(pixels.size(), size_t(size.width * size.height * 4));
        // A solid skin keeps its colour through resampling, and it comes out opaque with alpha
        // 255.
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4),
                  (std::vector<uint8_t>{10, 20, 30, 255}));
    }
}

// Each output pixel averages four source pixels a quarter step either side of its centre.
TEST_F(StudioModelTest, ResamplingAveragesFourSamples)
{
    // The three-texel row widens to four, and the third output texel straddles the colour change,
    // so it takes half of each colour: 200 / 2 red and 100 / 2 blue.
    Install("models/box.mdl",
            MdlBuilder::Quad(MdlBuilder::TwoColours(3, 1, {200, 0, 0}, {0, 0, 100})).build());
    RE_StudioModel* model = Load();
    ASSERT_TRUE(model && model->Loaded());
    const std::vector<uint8_t> pixels = TexturePixels(model->TextureName(0));
    EXPECT_EQ(pixels,
              (std::vector<uint8_t>{200, 0, 0, 255, 200, 0, 0, 255, 100, 0, 50, 255, 0, 0, 100, 255}));
}

// With flag bit 0x40, a texel with no red or green and a blue of 255 or 225 turns fully
// transparent. A blue of 224, a red of 1 or a clear bit leaves alpha at 255, and 0x41 shows that
// another flag bit does not stop the masking.
TEST_F(StudioModelTest, MaskedSkinsClearOnlyTheirBlue)
{
    const struct
    {
        std::array<uint8_t, 3> colour;
        int32_t flags;
        uint8_t alpha;
    } cases[] = {
        {{0, 0, 255}, 0x40, 0},   {{0, 0, 225}, 0x40, 0}, {{0, 0, 224}, 0x40, 255},
        {{1, 0, 255}, 0x40, 255}, {{0, 0, 255}, 0, 255},  {{0, 0, 255}, 0x41, 0},
    };
    // Gives each case a file with its own name.
    int i = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE("colour " + std::to_string(c.colour[0]) + ", " + std::to_string(c.colour[2]) +
                     " flags " + std::to_string(c.flags));
        const std::string name = "models/m" + std::to_string(i++) + ".mdl";
        Install(name,
                MdlBuilder::Quad(MdlBuilder::Solid(2, 2, c.colour[0], c.colour[1], c.colour[2], c.flags))
                    .build());
        RE_StudioModel* model = Load(name);
        ASSERT_TRUE(model && model->Loaded());
        const std::vector<uint8_t> pixels = TexturePixels(model->TextureName(0));
        // A 2 x 2 skin is already a power of two, so it stays 16 bytes, and byte 3 is the first
        // texel's alpha.
        ASSERT_EQ(pixels.size(), 16u);
        EXPECT_EQ(pixels[3], c.alpha);
    }
}

// Each refused file still yields a model object that is not Loaded. It prints exactly one message,
// draws the placeholder box in the record's colour, and lists a single sequence.
TEST_F(StudioModelTest, RefusedFilesPrintWhyAndDrawThePlaceholder)
{
    std::string animationOnly = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0)).build();
    animationOnly.replace(0, 4, "IDSQ");
    std::string version6 = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0)).build();
    // Writes 6 into the int32 version field at offset 4 and leaves the valid magic in place.
    MdlBuilder::set(version6, 4, int32_t(6));
    // This file carries both faults, the IDSQ magic and version 9, and its expected message is the
    // version one, so a bad version is reported ahead of the animation-only refusal.
    std::string version9Sequences = animationOnly;
    MdlBuilder::set(version9Sequences, 4, int32_t(9));
    const struct
    {
        const char* file;
        std::string bytes; // none: the file is missing
        std::string message;
    } cases[] = {
        {"models/anim.mdl", animationOnly, "RE_StudioModel(): попытка загрузить модель только с анимациями"},
        {"models/v6.mdl", version6,
         "RE_StudioModel(): не поддерживаемая версия формата у \"models/v6.mdl\"(6, должно быть 10)"},
        {"models/v9.mdl", version9Sequences,
         "RE_StudioModel(): не поддерживаемая версия формата у \"models/v9.mdl\"(9, должно быть 10)"},
        {"models/gone.mdl", "", "RE_StudioModel(): не удалось загрузить файл \"models/gone.mdl\"!"},
        {"models/tiny.mdl", "IDST",
         "RE_StudioModel(): модель \"models/tiny.mdl\" повреждена: файл короче заголовка"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // An empty string installs nothing, which is the missing-file case; "IDST" alone is four
        // bytes, shorter than any header.
        if (!c.bytes.empty())
            Install(c.file, c.bytes);
        // Cleared before each load, so AllPrints holds only the message from this file.
        host.ClearRecords();
        RE_StudioModel* model = Load(c.file);
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->Loaded());
        EXPECT_EQ(host.AllPrints(), c.message);
        qte_entity_render_s entity = Record(c.file, ENTITY_RENDER_TEXTURED);
        Draw(entity);
        // Magenta comes from the colour (1, 0, 1) that Record sets, drawn over the box -0.5..0.5
        // around the centre.
        EXPECT_EQ(At(0, 0), MAGENTA);
        re_sequence_s* sequences = nullptr;
        int32_t count = 0;
        engine->RE_GetSequences(entity.modelIndex, &sequences, &count);
        ASSERT_EQ(count, 1);
        // Even a refused model answers the sequence query with one entry named "default".
        EXPECT_STREQ(sequences[0].name, "default");
    }
}

// Three groups: the files numbered 01 and 02 are read, each giving its sequences their motion; a
// missing one leaves its sequences at rest, silently.
TEST_F(StudioModelTest, SequenceGroupFilesByNumber)
{
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0));
    // Three groups: group 0 lives in the main file, and groups 1 and 2 are read from the stem plus
    // "01.mdl" and "02.mdl".
    builder.groupCount = 3;
    builder.sequences = {MovingSequence(0, 20), MovingSequence(1, 40), MovingSequence(2, 60)};
    // Scales the channel values 20, 40 and 60 to the positions 0.2, 0.4 and 0.6.
    builder.bones[0].scale[0] = 0.01f;
    Install("models/box.mdl", builder.build());
    Install("models/box01.mdl", builder.buildGroup(1));
    Install("models/box02.mdl", builder.buildGroup(2));
    // gap.mdl has the same contents but no gap02.mdl, so its sequence 2 has no data to read.
    Install("models/gap.mdl", builder.build());
    Install("models/gap01.mdl", builder.buildGroup(1));
    const struct
    {
        const char* name;
        int32_t sequence;
        float x;
    } cases[] = {
        {"models/box.mdl", 0, 0.2f}, {"models/box.mdl", 1, 0.4f}, {"models/box.mdl", 2, 0.6f},
        {"models/gap.mdl", 1, 0.4f}, {"models/gap.mdl", 2, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " sequence " + std::to_string(c.sequence));
        host.ClearRecords();
        RE_StudioModel* model = Load(c.name);
        ASSERT_TRUE(model && model->Loaded());
        // The missing group file produces no print at all.
        EXPECT_EQ(host.AllPrints(), "");
        qte_entity_render_s entity = Record(c.name, ENTITY_RENDER_TEXTURED);
        entity.sequence = c.sequence;
        // Poses the bones directly, without drawing, so the check reads bone 0's x translation
        // from m[0][3].
        model->PoseAndTransform(&entity);
        EXPECT_NEAR(model->BoneTransform(0).m[0][3], c.x, 1e-5f);
    }
}

// A second group whose file is a bare header that no sequence uses loads without a word.
TEST_F(StudioModelTest, UnusedBareGroupFileIsSilent)
{
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0));
    builder.groupCount = 2;
    builder.sequences = {MovingSequence(0, 20)};
    Install("models/box.mdl", builder.build());
    const std::string bare = builder.buildGroup(1);
    // Only a header of 76 bytes and no sequence data; the one sequence sits in group 0, so nothing
    // ever reads this file.
    ASSERT_EQ(bare.size(), 76u);
    Install("models/box01.mdl", bare);
    RE_StudioModel* model = Load();
    ASSERT_TRUE(model && model->Loaded());
    EXPECT_EQ(host.AllPrints(), "");
}

// Rates are listed as integers truncated toward zero (30.7 gives 30, -2.5 gives -2). NaN and
// infinity list as 0, while finite values beyond int32 saturate to its limits. loops follows flag
// bit 1, so flags 1 and 3 loop and 0 and 2 do not.
TEST_F(StudioModelTest, SequenceList)
{
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0));
    const struct
    {
        std::string name;
        float rate;
        int32_t flags;
        int32_t listedRate;
        uint8_t loops;
    } cases[] = {
        {"idle", 30.7f, 1, 30, 1},
        {"walk", -2.5f, 0, -2, 0},
        {"broken", std::numeric_limits<float>::quiet_NaN(), 3, 0, 1},
        {"endless", std::numeric_limits<float>::infinity(), 2, 0, 0},
        {"fast", 1e20f, 0, std::numeric_limits<int32_t>::max(), 0},
        {"backwards", -1e20f, 0, std::numeric_limits<int32_t>::min(), 0},
        // A name filling its 32 bytes has no zero of its own.
        {std::string(32, 'n'), 10.0f, 0, 10, 0},
    };
    for (const auto& c : cases)
    {
        MdlBuilder::Sequence sequence;
        sequence.name = c.name;
        sequence.frameRate = c.rate;
        sequence.flags = c.flags;
        builder.sequences.push_back(sequence);
    }
    Install("models/box.mdl", builder.build());
    // Passing a null path loads by name only, and the returned index is what RE_GetSequences
    // takes.
    const int32_t index = engine->RE_LoadModel(nullptr, "models/box.mdl");
    re_sequence_s* sequences = nullptr;
    int32_t count = 0;
    engine->RE_GetSequences(index, &sequences, &count);
    ASSERT_EQ(count, static_cast<int32_t>(std::size(cases)));
    for (int32_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(cases[i].name);
        // The 32-byte name with no terminator still reads back as all 32 characters.
        EXPECT_EQ(std::string(sequences[i].name), cases[i].name);
        const re_sequence_s listed = sequences[i];
        EXPECT_EQ(listed.frameRate, cases[i].listedRate);
        EXPECT_EQ(listed.loops, cases[i].loops);
        EXPECT_EQ(listed.unused, 0.0f);
    }
}

// Skins only in the "T" file, found from the model's own name and path, whatever the letter case on
// disk; the main file's name field is empty and its texture table is none.
TEST_F(StudioModelTest, SkinsFromTheTextureFile)
{
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::TwoColours(4, 4, GREEN_RGB, BLUE_RGB));
    builder.texturesInCompanion = true;
    builder.name = "";
    const std::string main = builder.build();
    const std::string textures = builder.buildTextures();
    // A separate folder per case keeps that case's companion the only one beside its model.
    const struct
    {
        const char* folder;
        const char* companion;
        bool withPath;
    } cases[] = {
        {"a", "boxT.mdl", false},
        {"b", "BoxT.MDL", false},
        {"c", "boxT.mdl", true},
        {"d", "BOXT.mdl", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.companion) + (c.withPath ? " by path" : " by name"));
        const std::string name = std::string(c.folder) + "/box.mdl";
        Install(name, main);
        Install(std::string(c.folder) + "/" + c.companion, textures);
        host.ClearRecords();
        // The full on-disk path of the model, passed as the path argument in the by-path cases.
        const std::string path = game.file("valve/" + name);
        RE_StudioModel* model = Load(name, c.withPath ? path.c_str() : nullptr);
        ASSERT_TRUE(model && model->Loaded());
        EXPECT_EQ(host.AllPrints(), "");
        glColor4f(1, 1, 1, 1);
        qte_entity_render_s entity = Record(name, ENTITY_RENDER_TEXTURED);
        Draw(entity);
        // Green on the left and blue on the right show that both halves of the skin came from the
        // companion file.
        EXPECT_EQ(At(-0.25f, 0), (Rgba{0, 255, 0, 255}));
        EXPECT_EQ(At(0.25f, 0), (Rgba{0, 0, 255, 255}));
    }
}

TEST_F(StudioModelTest, MissingTextureFileLeavesMeshesWithoutSkins)
{
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0));
    builder.texturesInCompanion = true;
    Install("models/box.mdl", builder.build());
    RE_StudioModel* model = Load();
    // The model object exists, but without its skins it is not Loaded; the first print names the
    // texture loader's failure.
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->Loaded());
    EXPECT_EQ(host.prints.front(), "LoadTextureModel(): файл не найден!");
}

// Companion names are made from the name and path given: a 255-character name still gets its "T" and
// "01" files; a path too short to end in ".mdl" gives none, and the name finds them.
TEST_F(StudioModelTest, CompanionNamesFromLongNamesAndShortPaths)
{
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0));
    builder.texturesInCompanion = true;
    builder.groupCount = 2;
    builder.sequences = {MovingSequence(1, 40)};
    builder.bones[0].scale[0] = 0.01f;
    const std::string longName = "models/" + std::string(244, 'x') + ".mdl";
    // 7 + 244 + 4 characters make 255.
    ASSERT_EQ(longName.size(), 255u);
    const struct
    {
        std::string name;
        const char* path;
    } cases[] = {{longName, nullptr}, {"models/box.mdl", "mdl"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name.size());
        // Drops the ".mdl" so the stem can take "T" or "01".
        const std::string stem = c.name.substr(0, c.name.size() - 4);
        Install(c.name, builder.build());
        Install(stem + "T.mdl", builder.buildTextures());
        Install(stem + "01.mdl", builder.buildGroup(1));
        host.ClearRecords();
        RE_StudioModel* model = Load(c.name, c.path);
        ASSERT_TRUE(model && model->Loaded());
        EXPECT_EQ(host.AllPrints(), "");
        qte_entity_render_s entity = Record(c.name, ENTITY_RENDER_TEXTURED);
        model->PoseAndTransform(&entity);
        // 0.4 is the value 40 times the scale 0.01, which can only come from the group 1 file, so
        // reaching it proves the "01" companion was found.
        EXPECT_NEAR(model->BoneTransform(0).m[0][3], 0.4f, 1e-5f);
    }
}
