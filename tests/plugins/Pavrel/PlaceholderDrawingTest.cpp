// What a model with nothing to draw shows, in a real GL context: the record's box in the record's
// colour, wire in render mode 0 and solid in the others.

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/EntityRecord.h"
#include "tests/plugins/Pavrel/PavrelFixture.h"
#include "tests/support/GLTestContext.h"

namespace
{
// Pixel i of 64 has its centre at this coordinate of the -1..1 view.
constexpr float PIXEL_16 = 16.5f / 32.0f - 1.0f;

class PlaceholderTest : public PavrelTest
{
protected:
    PlaceholderTest()
    {
        SetUpFlatView(gl);
        const qte_re_game_s record = Game("Half-Life");
        engine->RE_SetGame(&record);
    }

    // A red record of the model at the origin, its box reaching from pixel 16 to pixel 47 of the view
    // on both axes.
    static qte_entity_render_s Record(int32_t modelIndex, int32_t renderMode)
    {
        qte_entity_render_s entity{};
        entity.modelIndex = modelIndex;
        entity.renderMode = renderMode;
        RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, origin), Vector(0, 0, 0));
        RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, modelMins),
                             Vector(PIXEL_16, PIXEL_16, -0.5f));
        RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, modelMaxs),
                             Vector(-PIXEL_16, -PIXEL_16, 0.5f));
        RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, colour), Vector(1, 0, 0));
        return entity;
    }

    GLTestContext gl;
};
} // namespace

TEST_F(PlaceholderTest, WireBoxInModeZeroSolidOtherwise)
{
    const struct
    {
        const char* model;
        int32_t mode;
        Rgba centre;
    } cases[] = {
        {"models/barney.mdl", 0, BLACK}, {"models/barney.mdl", 3, RED}, {"models/barney.mdl", 1, RED},
        {"sprites/glow.spr", 0, BLACK},  {"sprites/glow.spr", 2, RED},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.model) + " in mode " + std::to_string(c.mode));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        qte_entity_render_s entity = Record(engine->RE_LoadModel(nullptr, c.model), c.mode);
        ASSERT_GE(entity.modelIndex, 0);
        EXPECT_EQ(engine->RE_DrawEntity(&entity), 0);
        // The lines run through pixel centres; a face's edge pixels may fall either side.
        if (c.mode == 0)
        {
            EXPECT_EQ(gl.pixel(16, 32), RED);
            EXPECT_EQ(gl.pixel(47, 20), RED);
        }
        else
        {
            EXPECT_EQ(gl.pixel(18, 32), RED);
            EXPECT_EQ(gl.pixel(45, 20), RED);
        }
        EXPECT_EQ(gl.pixel(32, 32), c.centre);
        EXPECT_EQ(gl.pixel(8, 32), BLACK);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(PlaceholderTest, BoxFollowsTheOrigin)
{
    qte_entity_render_s entity = Record(engine->RE_LoadModel(nullptr, "models/barney.mdl"), 3);
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, origin), Vector(-0.5f, 0, 0));
    engine->RE_DrawEntity(&entity);
    EXPECT_EQ(gl.pixel(16, 32), RED);
    EXPECT_EQ(gl.pixel(40, 32), BLACK);
}

// A record naming a world submodel draws nothing while the cache holds no model, nor one past the end.
TEST_F(PlaceholderTest, NothingForSubmodelsOrIndicesOutsideTheCache)
{
    for (int32_t index : {-1, -2, -5, 0, 3})
    {
        qte_entity_render_s entity = Record(index, 3);
        engine->RE_DrawEntity(&entity);
    }
    ASSERT_EQ(engine->RE_LoadModel(nullptr, "models/barney.mdl"), 0);
    qte_entity_render_s past = Record(1, 3);
    engine->RE_DrawEntity(&past);
    for (const Rgba& pixel : gl.pixels())
        ASSERT_EQ(pixel, BLACK);
}
