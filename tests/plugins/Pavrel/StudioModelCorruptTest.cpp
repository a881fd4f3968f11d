// Damaged studio models: each check of the tables, one damaged field per case, refuses the model with
// a message; it draws its placeholder and nothing reads outside the file.

#include "tests/plugins/Pavrel/StudioModelFixture.h"

#include <functional>

namespace
{
using Layout = MdlBuilder::Layout;
using Corruption = std::function<void(std::string&, const Layout&)>;

// The parameter type picks the width MdlBuilder::set writes: four bytes here, two in SetShort.
void SetInt(std::string& file, size_t at, int32_t value)
{
    MdlBuilder::set(file, at, value);
}

void SetShort(std::string& file, size_t at, int16_t value)
{
    MdlBuilder::set(file, at, value);
}

// Two bones, a controller, an animated sequence that keeps its motion bone still, a skin and a quad.
MdlBuilder Sound()
{
    // A quad with a 2x2 solid texture, which the last test expects to see as green when drawn.
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0));
    // The second bone hangs from the root, and its channel 5 is driven by controller 0.
    MdlBuilder::Bone child;
    child.parent = 0;
    child.controllers[5] = 0;
    builder.bones.push_back(child);
    // One controller on bone 1; the corrupt cases overwrite its first field as the controller's
    // bone.
    builder.controllers = {{1, 32, 0.0f, 90.0f, 0}};
    MdlBuilder::Sequence sequence;
    // Motion type 1 with the default motion bone 0 keeps the root still, so the quad stays in
    // view.
    sequence.motionType = 1;
    std::array<MdlBuilder::Channel, 6> channels;
    // The root's channel 0 holds the values 5 and 6, which move the quad along x when the root is
    // not kept still.
    channels[0] = {{2, 2, {5, 6}}};
    sequence.poses = {MdlBuilder::Pose{channels}, MdlBuilder::Pose{channels}};
    sequence.frameCount = 2;
    builder.sequences = {sequence};
    return builder;
}

// Clears the motion type at offset 68 and writes the motion bone at 72, so the bone is checked
// even without motion.
void MotionBoneWithoutMotion(std::string& file, const Layout& at, int32_t bone)
{
    SetInt(file, at.sequences[0] + 68, 0);
    SetInt(file, at.sequences[0] + 72, bone);
}

struct CorruptCase
{
    const char* name;
    Corruption damage;
};

// Each damage gets a freshly built file and the layout's offsets. Fixed offsets are header fields:
// 140/144 hold the bone count and table, 148/152 the controllers, 164 the sequences, 176 the
// groups, 184 the textures, 192 the skins and 204 the body parts.
const CorruptCase CASES[] = {
    {"HeaderCutShort", [](std::string& f, const Layout&) { f.resize(200); }},
    {"BoneTableOutside",
     [](std::string& f, const Layout&) { SetInt(f, 144, static_cast<int32_t>(f.size()) - 100); }},
    {"NegativeBoneCount", [](std::string& f, const Layout&) { SetInt(f, 140, -1); }},
    {"TooManyBones",
     [](std::string& f, const Layout&)
     {
         // 129 bones, with the table moved to offset 0 at the start of the file.
         SetInt(f, 140, 129);
         SetInt(f, 144, 0);
     }},
    {"ParentIsTheBoneItself", [](std::string& f, const Layout& at) { SetInt(f, at.bones[1] + 32, 1); }},
    {"ParentAfterTheBone", [](std::string& f, const Layout& at) { SetInt(f, at.bones[0] + 32, 1); }},
    {"ParentBelowMinusOne", [](std::string& f, const Layout& at) { SetInt(f, at.bones[1] + 32, -2); }},
    {"ChannelControllerPastTheCount",
     [](std::string& f, const Layout& at) { SetInt(f, at.bones[1] + 60, 1); }},
    {"ChannelControllerBelowMinusOne",
     [](std::string& f, const Layout& at) { SetInt(f, at.bones[1] + 40, -2); }},
    {"ControllerTableOutside", [](std::string& f, const Layout&) { SetInt(f, 152, -24); }},
    {"TooManyControllers",
     [](std::string& f, const Layout&)
     {
         // 33 controllers, with the table likewise moved to offset 0.
         SetInt(f, 148, 33);
         SetInt(f, 152, 0);
     }},
    {"SequenceTableOutside", [](std::string& f, const Layout&) { SetInt(f, 164, 1000000); }},
    {"GroupTableOutside",
     [](std::string& f, const Layout&) { SetInt(f, 176, static_cast<int32_t>(f.size()) - 50); }},
    {"GroupDataOffsetOutside",
     [](std::string& f, const Layout& at) { SetInt(f, at.groups[0] + 100, 0x7fffff00); }},
    {"AnimationOffsetOutside",
     [](std::string& f, const Layout& at) { SetInt(f, at.sequences[0] + 124, -8); }},
    {"AnimationPastTheEnd", [](std::string& f, const Layout& at)
     { SetInt(f, at.sequences[0] + 124, static_cast<int32_t>(f.size()) - 20); }},
    {"FourBlendsOfTwoPosesAtTheEnd",
     [](std::string& f, const Layout& at)
     {
         // Four blends of the sequence's two poses, with the animation placed 2 × 24 bytes before
         // the end: room for one blend's records but not for four.
         SetInt(f, at.sequences[0] + 120, 4);
         SetInt(f, at.sequences[0] + 124, static_cast<int32_t>(f.size()) - 2 * 24);
     }},
    {"MotionBonePastTheBones", [](std::string& f, const Layout& at) { SetInt(f, at.sequences[0] + 72, 2); }},
    {"NegativeMotionBone", [](std::string& f, const Layout& at) { SetInt(f, at.sequences[0] + 72, -1); }},
    // Posing reads the motion bone whatever the motion type.
    {"MotionBoneMinusTwoWithoutMotion",
     [](std::string& f, const Layout& at) { MotionBoneWithoutMotion(f, at, -2); }},
    {"MotionBone128WithoutMotion",
     [](std::string& f, const Layout& at) { MotionBoneWithoutMotion(f, at, 128); }},
    {"MotionBone1000WithoutMotion",
     [](std::string& f, const Layout& at) { MotionBoneWithoutMotion(f, at, 1000); }},
    {"SequenceGroupPastTheGroups",
     [](std::string& f, const Layout& at) { SetInt(f, at.sequences[0] + 156, 1); }},
    {"NegativeSequenceGroup", [](std::string& f, const Layout& at) { SetInt(f, at.sequences[0] + 156, -1); }},
    {"ControllerBonePastTheBones", [](std::string& f, const Layout& at) { SetInt(f, at.controllers[0], 2); }},
    {"NegativeControllerBone", [](std::string& f, const Layout& at) { SetInt(f, at.controllers[0], -1); }},
    {"TextureTableOutside",
     [](std::string& f, const Layout&) { SetInt(f, 184, static_cast<int32_t>(f.size())); }},
    {"TextureWidthZero", [](std::string& f, const Layout& at) { SetInt(f, at.textures[0] + 68, 0); }},
    {"TextureHeightNegative", [](std::string& f, const Layout& at) { SetInt(f, at.textures[0] + 72, -1); }},
    {"TexturePixelsPastTheEnd",
     [](std::string& f, const Layout& at) { SetInt(f, at.textures[0] + 68, 100000); }},
    {"PaletteCutOff", [](std::string& f, const Layout& at)
     { SetInt(f, at.textures[0] + 76, static_cast<int32_t>(f.size()) - 700); }},
    {"NegativePixelOffset", [](std::string& f, const Layout& at) { SetInt(f, at.textures[0] + 76, -4); }},
    {"SkinTableOutside", [](std::string& f, const Layout&) { SetInt(f, 192, 0x40000000); }},
    {"SkinOfNoTexture", [](std::string& f, const Layout& at) { SetShort(f, at.skins, 1); }},
    {"SkinOfNegativeTexture", [](std::string& f, const Layout& at) { SetShort(f, at.skins, -1); }},
    {"BodyPartTableOutside", [](std::string& f, const Layout&) { SetInt(f, 204, 1000); }},
    {"ModelTableOutside",
     [](std::string& f, const Layout& at) { SetInt(f, at.bodyParts[0] + 64, 0x1000000); }},
    {"MeshTableOutside", [](std::string& f, const Layout& at) { SetInt(f, at.models[0] + 76, -20); }},
    {"TooManyVertices", [](std::string& f, const Layout& at) { SetInt(f, at.models[0] + 80, 2049); }},
    {"VerticesPastTheEnd", [](std::string& f, const Layout& at)
     { SetInt(f, at.models[0] + 88, static_cast<int32_t>(f.size()) - 20); }},
    {"VertexOfNoBone", [](std::string& f, const Layout& at) { f[at.vertexBones[0] + 2] = 2; }},
    {"MeshSkinPastTheSkins", [](std::string& f, const Layout& at) { SetInt(f, at.meshes[0] + 8, 1); }},
    {"NegativeMeshSkin", [](std::string& f, const Layout& at) { SetInt(f, at.meshes[0] + 8, -1); }},
    {"CommandsOutside", [](std::string& f, const Layout& at)
     { SetInt(f, at.meshes[0] + 4, static_cast<int32_t>(f.size()) + 2); }},
    {"CommandsRunPastTheEnd", [](std::string& f, const Layout& at) { SetShort(f, at.commands[0], 3000); }},
    {"FanRunsPastTheEnd", [](std::string& f, const Layout& at) { SetShort(f, at.commands[0], -32768); }},
    {"CommandOfNoVertex", [](std::string& f, const Layout& at) { SetShort(f, at.commands[0] + 2 + 8, 4); }},
    {"CommandOfNegativeVertex",
     [](std::string& f, const Layout& at) { SetShort(f, at.commands[0] + 2, -1); }},
};
} // namespace

TEST_F(StudioModelTest, DamagedModelsDrawThePlaceholder)
{
    const MdlBuilder builder = Sound();
    const Layout at = builder.layout();
    // The sound model itself loads and draws.
    Install("models/sound.mdl", builder.build());
    // The undamaged build must load without any print, so every refusal below comes from its one
    // damaged field.
    RE_StudioModel* sound = Load("models/sound.mdl");
    ASSERT_TRUE(sound && sound->Loaded());
    EXPECT_EQ(host.AllPrints(), "");

    for (const CorruptCase& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // Every case is installed under its own name, so each one is loaded from its own damaged
        // file.
        std::string file = builder.build();
        c.damage(file, at);
        const std::string name = std::string("models/") + c.name + ".mdl";
        Install(name, file);
        // Clearing the records leaves only this load's prints to match.
        host.ClearRecords();
        RE_StudioModel* model = Load(name);
        // A refused model still yields an object; Loaded() reports the refusal.
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->Loaded());
        // rfind at position 0 tests that the prints start with the message naming this file.
        EXPECT_EQ(host.AllPrints().rfind("RE_StudioModel(): модель \"" + name + "\" повреждена: ", 0), 0u)
            << host.AllPrints();
        qte_entity_render_s entity = Record(name, ENTITY_RENDER_TEXTURED);
        Draw(entity);
        // Drawing a refused model puts the magenta placeholder at the view's first pixel.
        EXPECT_EQ(At(0, 0), MAGENTA);
    }
}

// Corruption in the companion files: the texture file's tables and a group file too short for its
// sequences refuse the model as well.
TEST_F(StudioModelTest, DamagedCompanionsDrawThePlaceholder)
{
    MdlBuilder builder = Sound();
    // The textures come from the T companion file, and sequence 0 is read from group file 01
    // instead of the model file.
    builder.texturesInCompanion = true;
    builder.groupCount = 2;
    builder.sequences[0].group = 1;
    const std::string textures = builder.buildTextures();
    const std::string group = builder.buildGroup(1);
    const struct
    {
        const char* name;
        std::string textures;
        std::string group;
    } cases[] = {
        {"TextureFileCutShort", textures.substr(0, 100), group},
        {"TextureFileTableOutside",
         [&]
         {
             std::string t = textures;
             // A texture table offset of 1 << 30, far beyond the companion's end.
             MdlBuilder::set(t, 184, int32_t(1 << 30));
             return t;
         }(),
         group},
        {"TextureFileSkinsOutside",
         [&]
         {
             std::string t = textures;
             MdlBuilder::set(t, 200, int32_t(-2));
             return t;
         }(),
         group},
        // The records of the sequence's two poses need 48 bytes after the header.
        {"GroupFileCutShort", textures, group.substr(0, 76 + 47)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Companions are found by the stem plus T.mdl and 01.mdl, next to each case's own model.
        const std::string stem = std::string("models/") + c.name;
        Install(stem + ".mdl", builder.build());
        Install(stem + "T.mdl", c.textures);
        Install(stem + "01.mdl", c.group);
        host.ClearRecords();
        RE_StudioModel* model = Load(stem + ".mdl");
        ASSERT_TRUE(model);
        EXPECT_FALSE(model->Loaded());
        // The message is searched anywhere, not as a prefix, since the damage lies in a companion
        // file.
        EXPECT_NE(host.AllPrints().find("повреждена"), std::string::npos) << host.AllPrints();
        qte_entity_render_s entity = Record(stem + ".mdl", ENTITY_RENDER_TEXTURED);
        Draw(entity);
        EXPECT_EQ(At(0, 0), MAGENTA);
    }
    // Undamaged, the same files load.
    Install("models/whole.mdl", builder.build());
    Install("models/wholeT.mdl", textures);
    Install("models/whole01.mdl", group);
    RE_StudioModel* whole = Load("models/whole.mdl");
    ASSERT_TRUE(whole && whole->Loaded());
}

// Every model that loads can be drawn in every sequence, from its first frame to its last: the motion
// bone of each, whatever its motion type, and the poses of its blends lie inside the model.
TEST_F(StudioModelTest, EverySequenceOfALoadedModelDrawsAtItsEnds)
{
    // The four added sequences reuse the sound one and vary in turn the motion type and bone, the
    // frame count, the blend count and the group.
    MdlBuilder builder = Sound();
    MdlBuilder::Sequence still = builder.sequences[0];
    still.name = "still";
    still.motionType = 0;
    still.motionBone = 1;
    MdlBuilder::Sequence moving = still;
    moving.name = "moving";
    moving.motionType = 7;
    moving.motionBone = 0;
    moving.flags = 1;
    moving.frameCount = 5;
    MdlBuilder::Sequence blended = still;
    blended.name = "blended";
    blended.poses.resize(4, blended.poses[0]);
    blended.blendCount = 4;
    MdlBuilder::Sequence grouped = still;
    grouped.name = "grouped";
    grouped.group = 1;
    builder.sequences.insert(builder.sequences.end(), {still, moving, blended, grouped});
    builder.groupCount = 2;
    Install("models/all.mdl", builder.build());
    Install("models/all01.mdl", builder.buildGroup(1));
    RE_StudioModel* model = Load("models/all.mdl");
    ASSERT_TRUE(model && model->Loaded()) << host.AllPrints();
    re_sequence_s* sequences = nullptr;
    int32_t count = 0;
    model->GetSequences(&sequences, &count);
    ASSERT_EQ(count, 5);
    for (int32_t sequence = 0; sequence < count; ++sequence)
    {
        // Frames 0, the middle and frameCount - 1 are drawn; for moving, with five frames, that is
        // 0, 2 and 4.
        const float last = float(builder.sequences[size_t(sequence)].frameCount - 1);
        for (float frame : {0.0f, last / 2.0f, last})
        {
            SCOPED_TRACE(builder.sequences[size_t(sequence)].name + " at " + std::to_string(frame));
            qte_entity_render_s entity = Record("models/all.mdl", ENTITY_RENDER_TEXTURED);
            entity.sequence = sequence;
            entity.frame = frame;
            Draw(entity);
            // Drawing leaves a valid sequence and frame as they were, and the frame stays within
            // 0..last.
            EXPECT_EQ(entity.sequence, sequence);
            EXPECT_GE(entity.frame, 0.0f);
            EXPECT_LE(entity.frame, last);
            // The root's animation moves the quad 5 units along x, out of the view, unless the
            // sequence's motion keeps the root still.
            const MdlBuilder::Sequence& played = builder.sequences[size_t(sequence)];
            // The root stays still when motion bit 1 is set and the motion bone is the root.
            // Sequences 0 (type 1) and moving (type 7, bone 0) show green; still, blended and
            // grouped (type 0) show black.
            const bool still = (played.motionType & 1) && played.motionBone == 0;
            EXPECT_EQ(At(0, 0), still ? (Rgba{0, 255, 0, 255}) : BLACK);
        }
    }
}
