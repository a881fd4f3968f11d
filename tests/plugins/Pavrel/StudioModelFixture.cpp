/*
 * Prepares each studio-model test and carries raw file bytes through to pixels. The constructor
 * makes the flat view current and selects the Half-Life game. Install writes the bytes under
 * valve/, and Load and Record both reach the model through RE_LoadModel by name. Draw clears the
 * view and draws a record, and At reads a pixel back from the same -1..1 view.
 */
#include "tests/plugins/Pavrel/StudioModelFixture.h"

#include "engine/GLEntryPoints.h"

#include "plugins/Pavrel/EntityRecord.h"
#include "plugins/Pavrel/GameContexts.h"

#include <cmath>

StudioModelTest::StudioModelTest()
{
    SetUpFlatView(gl);
    const qte_re_game_s record = Game("Half-Life");
    engine->RE_SetGame(&record);
    // Dropping the records here means later checks of the host's prints start from this point, not
    // from game setup.
    host.ClearRecords();
}

void StudioModelTest::Install(const std::string& name, const std::string& bytes) const
{
    game.write("valve/" + name, bytes);
}

RE_StudioModel* StudioModelTest::Load(const std::string& name, const char* path)
{
    const int32_t index = engine->RE_LoadModel(path, name.c_str());
    if (index < 0)
        return nullptr;
    return dynamic_cast<RE_StudioModel*>(RE_CurrentContext()->Model(static_cast<uint32_t>(index)));
}

qte_entity_render_s StudioModelTest::Record(const std::string& name, int32_t renderMode)
{
    qte_entity_render_s entity{};
    entity.modelIndex = engine->RE_LoadModel(nullptr, name.c_str());
    entity.renderMode = renderMode;
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, modelMins), Vector(-0.5f, -0.5f, -0.5f));
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, modelMaxs), Vector(0.5f, 0.5f, 0.5f));
    RE_WriteEntityVector(&entity, offsetof(qte_entity_render_s, colour), Vector(1, 0, 1));
    return entity;
}

void StudioModelTest::Draw(qte_entity_render_s& entity)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine->RE_DrawEntity(&entity);
}

Rgba StudioModelTest::At(float x, float y) const
{
    // Shifts -1..1 onto 0..size and floors it, so with size 64 the point -0.25 gives floor(0.375 *
    // 64) = 24.
    const auto pixel = [this](float v, int size)
    { return static_cast<int>(std::floor((v + 1.0f) * 0.5f * size)); };
    return gl.pixel(pixel(x, gl.width()), pixel(y, gl.height()));
}
