/*
 * Forwards each QTE_RePlugin call to the plug-in's engine table. For calls that make or free GL
 * objects, it first chooses which context is current. Model, game and world loads and world frees
 * switch to the shared context. SetSky switches to the textures browser's view. DrawSky only
 * prepares the context, and every other call forwards unchanged in whatever context the caller
 * has.
 */
#include "plugin_host/RePlugin.h"

#include "engine/GLContext.h"
#include "plugin_host/PluginHostShell.h"
#include "plugins/plugin_api/ReEngineInterface.h"

namespace
{
// Slots that make GL objects shared by every view run in the shared context. Without a shared context
// the slot is called all the same, in whatever is current.
void MakeSharedContextCurrent()
{
    qe_gl_prepare_context();
    qe_gl_make_shared_current();
}
} // namespace

int32_t QTE_RePlugin::LoadModel(const char* path, const char* name)
{
    MakeSharedContextCurrent();
    return m_pEngine->RE_LoadModel(path, name);
}

int32_t QTE_RePlugin::DrawEntity(qte_entity_render_s* entity)
{
    // No context switch here: the entity is drawn in whatever context the caller has made current.
    return m_pEngine->RE_DrawEntity(entity);
}

int32_t QTE_RePlugin::GetSkyList(re_sky_s** skies)
{
    return m_pEngine->RE_GetSkyList(skies);
}

void QTE_RePlugin::SetSky(int32_t index)
{
    // The sky's pictures are made in the view the plug-ins were initialised in.
    if (qe_gl_context_descriptor_s* view = QTE_GetPluginHostShell().TexturesBrowserView())
        qe_gl_make_current(view);
    m_pEngine->RE_SetSky(index);
}

void QTE_RePlugin::DrawSky()
{
    // Only prepares the current context without switching, so the sky is drawn into the caller's
    // view.
    qe_gl_prepare_context();
    m_pEngine->RE_DrawSky();
}

uint32_t QTE_RePlugin::GetTextureFlags(const char* textureName)
{
    return m_pEngine->RE_GetTextureFlags(textureName);
}

void QTE_RePlugin::SetGame(const qte_re_game_s* game)
{
    MakeSharedContextCurrent();
    m_pEngine->RE_SetGame(game);
}

void QTE_RePlugin::BeginFrame()
{
    m_pEngine->RE_BeginFrame();
}

int32_t QTE_RePlugin::ListFiles(char** names, const char* pattern)
{
    return m_pEngine->RE_ListFiles(names, pattern);
}

int32_t QTE_RePlugin::ListModels(char** names)
{
    return m_pEngine->RE_ListModels(names);
}

void QTE_RePlugin::FreeList(char* names)
{
    m_pEngine->RE_FreeList(names);
}

void QTE_RePlugin::GetSequences(int32_t modelIndex, re_sequence_s** sequences, int32_t* count)
{
    m_pEngine->RE_GetSequences(modelIndex, sequences, count);
}

ReWorldHandle QTE_RePlugin::LoadWorld(const char* mapPath)
{
    MakeSharedContextCurrent();
    return m_pEngine->RE_LoadWorld(mapPath);
}

void QTE_RePlugin::FreeWorld(ReWorldHandle world)
{
    // After the main window's close event has run, the engine is not called and no context is
    // touched.
    if (!QTE_GetPluginHostShell().IsMainWindowOpen())
        return;
    MakeSharedContextCurrent();
    m_pEngine->RE_FreeWorld(world);
}

void QTE_RePlugin::DrawWorld(ReWorldHandle world)
{
    m_pEngine->RE_DrawWorld(world);
}

void* QTE_RePlugin::LoadFile(const char* name, int32_t* size)
{
    return m_pEngine->RE_LoadFile(name, size);
}
