// Drawing studio models on the GL fixture: render modes, the overlay, masked skins, placement and
// animation, and what a draw writes back into the entity's record.

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/EntityRecord.h"
#include "tests/plugins/Pavrel/StudioModelFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace
{
// The centres of pixels 16 and 47 of 64: lines through them light those pixels.
constexpr float EDGE = 16.5f / 32.0f - 1.0f;

// A quad over the middle half of the view: green on its left half, blue on its right.
MdlBuilder TwoColourQuad()
{
    return MdlBuilder::Quad(MdlBuilder::TwoColours(4, 4, {0, 255, 0}, {0, 0, 255}), EDGE, EDGE, -EDGE, -EDGE);
}

std::array<MdlBuilder::Channel, 6> XChannel(std::vector<int16_t> values)
{
    std::array<MdlBuilder::Channel, 6> channels;
    const auto count = static_cast<uint8_t>(values.size());
    channels[0] = {{count, count, std::move(values)}};
    return channels;
}

MdlBuilder::Model QuadModel(float x0, float x1, int32_t skin)
{
    MdlBuilder::Model model;
    model.vertices = {Vector(x0, -0.25f, 0), Vector(x0, 0.25f, 0), Vector(x1, -0.25f, 0),
                      Vector(x1, 0.25f, 0)};
    model.vertexBones = {0, 0, 0, 0};
    model.meshes.push_back({skin, {{false, {{0, 0, 2}, {1, 0, 0}, {2, 2, 2}, {3, 2, 0}}}}});
    return model;
}
} // namespace

TEST_F(StudioModelTest, RenderModes)
{
    Install("models/box.mdl", TwoColourQuad().build());
    constexpr Rgba YELLOW = {255, 255, 0, 255};
    const struct
    {
        const char* name;
        int32_t mode;
        uint32_t flags;
        Rgba left;                // inside the quad's left half, off its edges
        Rgba right;               // inside its right half
        std::optional<Rgba> edge; // on its left edge, where lines are drawn
    } cases[] = {
        {"textured", 3, 0, GREEN, BLUE, std::nullopt},
        {"textured with overlay", 3, 1, GREEN, BLUE, RED},
        {"wireframe", 0, 0, BLACK, BLACK, MAGENTA},
        {"wireframe never overlaid", 0, 1, BLACK, BLACK, MAGENTA},
        {"flat", 1, 0, YELLOW, YELLOW, std::nullopt},
        {"flat with overlay", 1, 1, YELLOW, YELLOW, RED},
        {"smooth", 2, 0, YELLOW, YELLOW, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The colour the caller leaves: white for textures, yellow for the untextured modes.
        if (c.mode == 3)
            glColor4f(1, 1, 1, 1);
        else
            glColor4f(1, 1, 0, 1);
        qte_entity_render_s entity = Record("models/box.mdl", c.mode);
        entity.flags = c.flags;
        Draw(entity);
        EXPECT_EQ(At(-0.25f, -0.25f), c.left);
        EXPECT_EQ(At(0.25f, 0.25f), c.right);
        if (c.edge)
            EXPECT_EQ(At(EDGE, 0.25f), *c.edge);
        EXPECT_EQ(At(0.75f, 0.75f), BLACK);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLint polygonMode[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        EXPECT_EQ(polygonMode[0], GL_FILL);
    }
}

// The lighted pass draws with the state the caller set, and without an overlay.
TEST_F(StudioModelTest, LightedPassKeepsTheCallersState)
{
    Install("models/box.mdl", TwoColourQuad().build());
    qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_LIGHTED_PASS);
    entity.flags = 1;
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 0, 1);
    Draw(entity);
    EXPECT_EQ(At(-0.25f, -0.25f), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(At(EDGE + 0.02f, 0.25f), (Rgba{255, 255, 0, 255}));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// A masked skin blends its own mesh; the mesh after it, and whatever is drawn next, do not blend.
TEST_F(StudioModelTest, MaskedSkinBlendsItsMeshOnly)
{
    MdlBuilder builder;
    builder.bones.push_back({});
    builder.textures = {MdlBuilder::Solid(2, 2, 0, 0, 255, 0x40), MdlBuilder::Solid(2, 2, 0, 0, 255)};
    builder.bodyParts.push_back({1, {QuadModel(-0.5f, 0.0f, 0)}});
    builder.bodyParts.push_back({1, {QuadModel(0.0f, 0.5f, 1)}});
    Install("models/box.mdl", builder.build());
    glColor4f(1, 1, 1, 1);
    qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_TEXTURED);
    Draw(entity);
    EXPECT_EQ(At(-0.25f, 0), BLACK);
    EXPECT_EQ(At(0.25f, 0), BLUE);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(StudioModelTest, YawTurnsTheModel)
{
    Install("models/box.mdl",
            MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0), 0.0f, -0.2f, 0.8f, 0.2f).build());
    glColor4f(1, 1, 1, 1);
    const struct
    {
        float yaw;
        Rgba east, north, west;
    } cases[] = {{0, GREEN, BLACK, BLACK}, {90, BLACK, GREEN, BLACK}, {180, BLACK, BLACK, GREEN}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.yaw);
        qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_TEXTURED);
        RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, angles), Vector(0, c.yaw, 0));
        Draw(entity);
        EXPECT_EQ(At(0.5f, 0), c.east);
        EXPECT_EQ(At(0, 0.5f), c.north);
        EXPECT_EQ(At(-0.5f, 0), c.west);
    }
}

// An animated bone carries its vertices; the origin moves the whole model.
TEST_F(StudioModelTest, AnimatedBoneMovesTheModel)
{
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0), -0.2f, -0.2f, 0.2f, 0.2f);
    builder.bones[0].scale[0] = 0.01f;
    MdlBuilder::Sequence sequence;
    sequence.frameCount = 3;
    sequence.poses = {MdlBuilder::Pose{XChannel({0, 50, 50})}};
    builder.sequences = {sequence};
    Install("models/box.mdl", builder.build());
    glColor4f(1, 1, 1, 1);
    const struct
    {
        float frame;
        float originY;
        Rgba centre, right, up;
    } cases[] = {
        {0.0f, 0.0f, GREEN, BLACK, BLACK},
        {1.0f, 0.0f, BLACK, GREEN, BLACK},
        {0.0f, 0.5f, BLACK, BLACK, GREEN},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.frame) + " at " + std::to_string(c.originY));
        qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_TEXTURED);
        entity.frame = c.frame;
        RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, origin), Vector(0, c.originY, 0));
        Draw(entity);
        EXPECT_EQ(At(0, 0), c.centre);
        EXPECT_EQ(At(0.5f, 0), c.right);
        EXPECT_EQ(At(0, 0.5f), c.up);
    }
}

// The motion type keeps the motion bone in place along its axes.
TEST_F(StudioModelTest, MotionTypeZeroesTheMotionBone)
{
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0));
    builder.bones.push_back({});
    builder.bones[1].parent = 0;
    for (MdlBuilder::Bone& bone : builder.bones)
        bone.value = {1, 2, 3, 0, 0, 0};
    const struct
    {
        int32_t motionType;
        int32_t motionBone;
        Vector bone1; // its position relative to bone 0
    } cases[] = {{0, 1, Vector(1, 2, 3)},
                 {1, 1, Vector(0, 2, 3)},
                 {2 | 4, 1, Vector(1, 0, 0)},
                 {7, 0, Vector(1, 2, 3)}};
    for (const auto& c : cases)
    {
        MdlBuilder::Sequence sequence;
        sequence.motionType = c.motionType;
        sequence.motionBone = c.motionBone;
        builder.sequences.push_back(sequence);
    }
    Install("models/box.mdl", builder.build());
    RE_StudioModel* model = Load();
    ASSERT_TRUE(model && model->Loaded());
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i)
    {
        SCOPED_TRACE(cases[i].motionType);
        qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_TEXTURED);
        entity.sequence = i;
        model->PoseAndTransform(&entity);
        const StudioMatrix& root = model->BoneTransform(0);
        const StudioMatrix& child = model->BoneTransform(1);
        EXPECT_FLOAT_EQ(child.m[0][3] - root.m[0][3], cases[i].bone1.x);
        EXPECT_FLOAT_EQ(child.m[1][3] - root.m[1][3], cases[i].bone1.y);
        EXPECT_FLOAT_EQ(child.m[2][3] - root.m[2][3], cases[i].bone1.z);
    }
}

// What a draw writes into the record: the sequence within the list, its rate, the frame fixed, the
// bounds, the controllers and blends at rest and body 0.
TEST_F(StudioModelTest, DrawWritesTheRecordBack)
{
    MdlBuilder builder = TwoColourQuad();
    for (int i = 0; i < 7; ++i)
    {
        MdlBuilder::Sequence sequence;
        sequence.frameRate = 10.0f + static_cast<float>(i);
        sequence.flags = i == 0 ? 1 : 0;
        sequence.frameCount = 10;
        sequence.mins = Vector(-1.0f - static_cast<float>(i), -2, -3);
        sequence.maxs = Vector(1, 2, 3.0f + static_cast<float>(i));
        builder.sequences.push_back(sequence);
    }
    builder.sequences[6].frameRate = std::numeric_limits<float>::quiet_NaN();
    Install("models/box.mdl", builder.build());
    const struct
    {
        int32_t sequence;
        float frame;
        int32_t drawn;
        float fixedFrame;
        float rate;
    } cases[] = {
        {7, 12.5f, 0, 3.5f, 10.0f},
        {-1, -2.5f, 0, 6.5f, 10.0f},
        {3, 12.5f, 3, 8.999f, 13.0f},
        {3, -4.0f, 3, 0.0f, 13.0f},
        {0, std::numeric_limits<float>::quiet_NaN(), 0, 0.0f, 10.0f},
        {6, 2.0f, 6, 2.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("sequence " + std::to_string(c.sequence) + " frame " + std::to_string(c.frame));
        qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_TEXTURED);
        entity.sequence = c.sequence;
        entity.frame = c.frame;
        memset(entity.studioState, 9, sizeof(entity.studioState));
        Draw(entity);
        const int32_t sequence = entity.sequence;
        const float frame = entity.frame;
        const float rate = entity.frameRate;
        EXPECT_EQ(sequence, c.drawn);
        EXPECT_NEAR(frame, c.fixedFrame, 1e-5f);
        EXPECT_EQ(rate, c.rate);
        const Vector mins = RE_EntityMins(&entity);
        const Vector maxs = RE_EntityMaxs(&entity);
        EXPECT_EQ(mins.x, -1.0f - static_cast<float>(c.drawn));
        EXPECT_EQ(maxs.z, 3.0f + static_cast<float>(c.drawn));
        const uint8_t state[10] = {127, 127, 127, 127, 127, 127, 0, 0, 0, 0};
        EXPECT_EQ(memcmp(entity.studioState, state, sizeof(state)), 0);
    }
}

// A model without sequences stands in its rest pose, still, and leaves the record's bounds alone.
TEST_F(StudioModelTest, ModelWithoutSequencesDrawsTheRestPose)
{
    Install("models/box.mdl", TwoColourQuad().build());
    glColor4f(1, 1, 1, 1);
    qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_TEXTURED);
    entity.sequence = 2;
    entity.frame = 5.0f;
    entity.frameRate = 30.0f;
    Draw(entity);
    const int32_t sequence = entity.sequence;
    const float rate = entity.frameRate;
    EXPECT_EQ(sequence, 0);
    EXPECT_EQ(rate, 0.0f);
    EXPECT_EQ(RE_EntityMins(&entity).x, -0.5f);
    EXPECT_EQ(RE_EntityMaxs(&entity).z, 0.5f);
    EXPECT_EQ(At(-0.25f, -0.25f), GREEN);
}

// A body part without models is passed over; a part of base 0 draws its model 0.
TEST_F(StudioModelTest, BodyPartsAndTheirModels)
{
    MdlBuilder builder;
    builder.bones.push_back({});
    builder.textures = {MdlBuilder::Solid(2, 2, 0, 255, 0), MdlBuilder::Solid(2, 2, 0, 0, 255)};
    builder.bodyParts.push_back({1, {}});
    builder.bodyParts.push_back({0, {QuadModel(-0.5f, 0.0f, 0), QuadModel(0.0f, 0.5f, 1)}});
    Install("models/box.mdl", builder.build());
    glColor4f(1, 1, 1, 1);
    qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_TEXTURED);
    Draw(entity);
    EXPECT_EQ(At(-0.25f, 0), GREEN);
    EXPECT_EQ(At(0.25f, 0), BLACK);
}

// A model with no body parts draws nothing, not even its placeholder, but still fixes the record.
TEST_F(StudioModelTest, NoBodyPartsDrawNothing)
{
    MdlBuilder builder = TwoColourQuad();
    builder.bodyParts.clear();
    MdlBuilder::Sequence sequence;
    sequence.frameRate = 12.0f;
    builder.sequences = {sequence};
    Install("models/box.mdl", builder.build());
    qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_TEXTURED);
    Draw(entity);
    const float rate = entity.frameRate;
    EXPECT_EQ(rate, 12.0f);
    for (const Rgba& pixel : gl.pixels())
        ASSERT_EQ(pixel, BLACK);
}

// A model as they come: two bones, three controllers, a sequence blending four poses and a body part of
// three models.
TEST_F(StudioModelTest, BlendsControllersAndSeveralModels)
{
    MdlBuilder builder = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0), -0.1f, -0.1f, 0.1f, 0.1f);
    builder.bones[0].scale[0] = 0.01f;
    MdlBuilder::Bone child;
    child.parent = 0;
    child.controllers = {2, -1, -1, -1, -1, 1};
    builder.bones.push_back(child);
    builder.controllers = {{0, 8, 0.0f, 90.0f, 0}, {1, 0x8000 | 32, 0.0f, 0.0f, 1}, {1, 1, 0.0f, 0.51f, 2}};
    MdlBuilder::Sequence sequence;
    for (int16_t x : {0, 20, 40, 60})
        sequence.poses.push_back({XChannel({x})});
    builder.sequences = {sequence};
    MdlBuilder::Model model = builder.bodyParts[0].models[0];
    model.vertexBones = {1, 1, 1, 1};
    builder.bodyParts[0].models = {model, model, model};
    Install("models/box.mdl", builder.build());
    RE_StudioModel* loaded = Load();
    ASSERT_TRUE(loaded && loaded->Loaded());

    glColor4f(1, 1, 1, 1);
    qte_entity_render_s entity = Record("models/box.mdl", ENTITY_RENDER_TEXTURED);
    Draw(entity);
    // The blends at 127 / 255 between the poses' 0, 0.2, 0.4 and 0.6.
    const float t = 127.0f / 255.0f;
    const float first = 0.2f * t;
    const float second = 0.4f + 0.2f * t;
    const float rootX = first + (second - first) * t;
    EXPECT_NEAR(loaded->BoneTransform(0).m[0][3], rootX, 1e-5f);
    // The child moves by its controller along x and turns by the other about z.
    const float moved = 0.51f * t;
    const float turn = 127 * 1.40625f * 0.017453293f;
    const StudioMatrix& bone1 = loaded->BoneTransform(1);
    EXPECT_NEAR(bone1.m[0][3], rootX + moved, 1e-5f);
    EXPECT_NEAR(bone1.m[1][0], std::sin(turn), 1e-5f);
    EXPECT_NEAR(bone1.m[0][0], std::cos(turn), 1e-5f);
    EXPECT_EQ(At(rootX + moved, 0), GREEN);
    EXPECT_EQ(At(0, 0.5f), BLACK);
}
