/*
 * Implements the drawing fixture. The constructor turns on the host's image library and stands the
 * host camera at z = 500 looking down -z. It then sets a 64 x 64 orthographic view and clears to
 * opaque black. The helpers select the game, write and load models from the mod folder, start
 * frames and build entity records for the tests to draw.
 */
#include "tests/plugins/Pavrel/PavrelDrawingFixture.h"

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/EngineTable.h"
#include "plugins/Pavrel/EntityRecord.h"

#include <cstdlib>
#include <utility>

// Compares only red, green and blue, allowing a difference of 1 in each; alpha is ignored. For
// example, (128, 0, 0) and (127, 1, 0) count as near.
bool NearColour(const Rgba& a, const Rgba& b)
{
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

PavrelDrawingTest::PavrelDrawingTest()
{
    host.imageLibrary = true;
    host.camera = re_camera_s{Vector(0, 0, 500), Vector(0, 0, -1), Vector(0, 1, 0), Vector(1, 0, 0)};
    glViewport(0, 0, gl.width(), gl.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // -32..32 spread across the 64-pixel viewport gives one unit per pixel.
    glOrtho(-32, 32, -32, 32, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    Clear({0, 0, 0, 255});
}

PavrelDrawingTest::~PavrelDrawingTest()
{
    RE_ShutdownEngine();
}

void PavrelDrawingTest::SelectGame()
{
    // The name passed is the fixture's own array, so its address stays the same for the whole
    // test.
    const qte_re_game_s record = Game(gameName);
    engine->RE_SetGame(&record);
}

int32_t PavrelDrawingTest::LoadGameModel(const std::string& name, const std::string& bytes)
{
    game.write("mod/" + name, bytes);
    // The file lands under "mod/", but the model is loaded by its bare name.
    return engine->RE_LoadModel(nullptr, name.c_str());
}

void PavrelDrawingTest::BeginFrame(float time)
{
    // The host reports this pair as its view state, which it does before RE_BeginFrame starts the
    // frame.
    host.viewState = std::make_pair(0.02f, time);
    engine->RE_BeginFrame();
}

void PavrelDrawingTest::Clear(const Rgba& colour)
{
    // Converts the 0..255 channels to the 0..1 range glClearColor takes.
    glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

qte_entity_render_s PavrelDrawingTest::Record(int32_t modelIndex)
{
    qte_entity_render_s entity{};
    entity.modelIndex = modelIndex;
    entity.scale = 1.0f;
    entity.renderMode = ENTITY_RENDER_TEXTURED;
    // Vectors are written by field offset through RE_WriteEntityVector rather than assigned to the
    // fields directly.
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, modelMins), Vector(-4, -4, -4));
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, modelMaxs), Vector(4, 4, 4));
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, colour), Vector(0, 1, 0));
    return entity;
}
