/*
 * Renders the lit preview with omni-directional shadow cube maps. While lights are being
 * collected, QTE_LSR_AddGeometry fills the scene buffer and QTE_LSR_AddLight builds the light
 * list. QTE_LSR_Render draws an ambient pass, then for each chosen light it renders six cube faces
 * into a pooled texture set through the shadow buffer and adds that light additively. Finally it
 * draws the entities, clears both buffers and returns to collecting. QTE_LSR_Pass tells other
 * drawing code which pass is running, and all state sits in g_state between QTE_LSR_Init and
 * QTE_LSR_Shutdown.
 */
#include "views/LightPreview.h"

#include "engine/GLEntryPoints.h"
#include "engine/PolygonOffsetScope.h"

#include "core/ActiveDocument.h"
#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/Matrix4.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/RenderQue.h"
#include "document/SelectableObject.h"
#include "document/ViewServices.h"
#include "engine/GLContext.h"
#include "engine/ShaderFactory.h"
#include "engine/ShaderProgram.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "views/FBOBuffers.h"
#include "views/LSRBuffer.h"
#include "views/Viewport.h"

#include <algorithm>
#include <memory>

// Set around each draw in QTE_LSR_Render and its helpers, and left at LIGHT_PASS_OUTSIDE once the
// frame is done.
int QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_OUTSIDE;

namespace
{
// Made by QTE_LSR_Init, freed by QTE_LSR_Shutdown; the empty state answers outside that time.
std::unique_ptr<QTE_LSRState> g_state;
// Gives QTE_LSR_GetState a reference to return when no state exists.
const QTE_LSRState g_emptyState;

// Caps r_shadow_map_size at init; for example, 2048 becomes 1024.
constexpr int MAX_SHADOW_MAP_SIZE = 1024;
// A set of 512-texel cubes takes about 12.6 MB: the pool stops growing here unless the pool size
// variable asks for more.
constexpr uint32_t POOL_LIMIT = 64;
constexpr float AMBIENT = 0.1f;
// The alpha test discards fragments whose alpha is 0.25 or below.
constexpr float ALPHA_REFERENCE = 0.25f;
constexpr int CUBE_FACES = 6;

// Reports a missing entry point and marks the preview unavailable, but does not stop. Each call in
// QTE_LSR_Init therefore runs, and every missing entry point is printed. Needs g_state to exist.
template <typename Function> void RequireEntryPoint(Function function, const char* name)
{
    QTE_LSRState& lsr = *g_state;
    if (function)
        return;
    lsr.available = false;
    ConPrintf("%sне поддерживается :(", name);
}

// The shadow map size and the pool size are read only in QTE_LSR_Init, so changing them later just
// prints this notice.
void PrintRestartNotice(cvar_s*)
{
    ConPrintf("Для вступления настроек в силу требуется перезапуск редактора");
}

void RegisterVariables()
{
    QTE_LSRState& lsr = *g_state;
    lsr.shadowMapSizeVar = ConRegisterVar("r_shadow_map_size", "Определяет разрешение шадоумап", "512");
    lsr.testVar = ConRegisterVar("r_test", " ", "1");
    lsr.polyOffsetFactorVar = ConRegisterVar(
        "r_shadow_poly_offset_factor",
        "Использовать совместно с r_shadow_poly_offset_value для предотвращения z-fighting у шадоумап", "1");
    lsr.polyOffsetValueVar = ConRegisterVar(
        "r_shadow_poly_offset_value",
        "Использовать совместно с r_shadow_poly_offset_factor для предотвращения z-fighting у шадоумап",
        "11");
    lsr.poolSizeVar =
        ConRegisterVar("r_shadow_map_lights_pool_size", "Определяет размер пула текстур для шадоумап", "8");
    lsr.updateVar = ConRegisterVar("r_shadow_map_update", "Включаетотключает обновление шадоумап", "1");
}

// Caches the uniform locations that RenderShadowMaps and RenderLitPass pass to SetUniform, binding
// each program around its lookups.
void LookUpUniforms()
{
    QTE_LSRState& lsr = *g_state;
    lsr.shadowProgram->Bind();
    lsr.shadowLightPosition = lsr.shadowProgram->GetUniformLocation("uLightPosition");
    lsr.shadowLightRadius = lsr.shadowProgram->GetUniformLocation("uLightRadius");
    lsr.shadowProgram->Unbind();
    lsr.diffuseProgram->Bind();
    lsr.diffuseLightPos = lsr.diffuseProgram->GetUniformLocation("uLightPos");
    lsr.diffuseLightRadius = lsr.diffuseProgram->GetUniformLocation("uLightRadius");
    lsr.diffuseLightColor = lsr.diffuseProgram->GetUniformLocation("uLightColor");
    lsr.diffuseProgram->Unbind();
}

// Squared distances keep the same order as distances, which is all the sort needs.
float DistanceSquared(const Vector& a, const Vector& b)
{
    const Vector d = a - b;
    return d.Dot(d);
}

// With more lights than render-target sets, the nearest to the camera come first and get the sets;
// the map's first such frame says so once. Answers how many lights get shadows.
uint32_t ChooseShadowedLights(QTE_Document* document, const Vector& camera)
{
    QTE_LSRState& lsr = *g_state;
    MiniVector<QTE_Entity*>& lights = lsr.lights;
    const uint32_t sets = lsr.pool.count;
    // When every light has a set, all lights are shadowed in the order they were collected.
    if (lights.count <= sets)
        return lights.count;
    // Only the first sets entries end up sorted, nearest first; lights[i] is paired with pool[i].
    // Example: 10 lights and 8 sets shadow the 8 nearest, and the other two add no light.
    std::partial_sort(
        lights.begin(), lights.begin() + sets, lights.end(),
        [&camera](const QTE_Entity* a, const QTE_Entity* b)
        { return DistanceSquared(a->RenderOrigin(), camera) < DistanceSquared(b->RenderOrigin(), camera); });
    // The flag lives on the document, so each document logs this line only once.
    if (!document->m_bShadowLightsCapLogged)
    {
        QTE_Printf("QTE_LSR_Render(): в кадре %u источников света, тени получат %u ближайших к камере",
                   lights.count, sets);
        document->m_bShadowLightsCapLogged = true;
    }
    return sets;
}

// Walks only entities and flushes the render queue, so they draw at once under the current
// QTE_LSR_Pass.
void DrawEntities(QTE_Document* document, QTE_Frustum& frustum)
{
    ++document->m_uFrameCounter;
    document->RenderCullTree(document->m_pCullTree, &frustum, SO_ENTITY);
    document->m_pRenderQue->Flush();
}

// The six faces of one light's cube maps, seen from the light.
void RenderShadowMaps(QTE_Document* document, QTE_Viewport* viewport, const Matrix4& projection,
                      QTE_Entity* light, const QTE_FBOBuffers* set, uint32_t framebuffer)
{
    QTE_LSRState& lsr = *g_state;
    QTE_Frustum& frustum = viewport->ViewFrustum();
    const Vector origin = light->RenderOrigin();
    // Culls the walks against the light's bounds; QTE_LSR_Render clears this box after the last
    // light.
    frustum.SetClipBox(true, &light->m_Bounds);
    glViewport(0, 0, lsr.shadowMapSize, lsr.shadowMapSize);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
    // The viewport's own framebuffer object receives the set's faces, one after another, in the
    // loop below.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // A direction in which nothing was drawn reads as the farthest distance.
    GLfloat viewClearColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, viewClearColor);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_SHADOW;
    lsr.shadowProgram->Bind();
    // The light's intensity is used as the shadow program's radius; RenderLitPass does the same
    // for the diffuse program.
    lsr.shadowProgram->SetUniform1f(lsr.shadowLightRadius, light->m_Render.lightIntensity);
    lsr.shadowProgram->SetUniform3f(lsr.shadowLightPosition, origin.x, origin.y, origin.z);
    for (int face = 0; face < CUBE_FACES; ++face)
    {
        // Each face is attached and then cleared, so it starts at the far value.
        set->AttachCubeFace(face);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        LoadCubeFaceMatrix(face, origin);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, ALPHA_REFERENCE);
        // Brushes fill the shadow buffer; models draw themselves.
        ++document->m_uFrameCounter;
        // The brushes reach QTE_LSR_AddGeometry while currentBuffer points at the shadow buffer.
        // Each face then uploads, draws and clears only what its own walk collected.
        document->RenderCullTree(document->m_pCullTree, &frustum, SO_GENERIC);
        document->m_pRenderQue->Flush();
        lsr.shadowBuffer->Upload();
        lsr.shadowBuffer->Draw(true);
        lsr.shadowBuffer->Clear();
        glDisable(GL_ALPHA_TEST);
    }
    glClearColor(viewClearColor[0], viewClearColor[1], viewClearColor[2], viewClearColor[3]);
    lsr.shadowProgram->Unbind();
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_SCENE;
    // Puts the camera's view back and binds the default framebuffer before the lit pass draws into
    // the view.
    viewport->m_Camera.SetupView(*viewport);
    qe_gl_bind_default_framebuffer();
}

// Adds the light's contribution to the view.
void RenderLitPass(QTE_Document* document, QTE_Viewport* viewport, QTE_Entity* light,
                   const QTE_FBOBuffers* set)
{
    QTE_LSRState& lsr = *g_state;
    const Vector origin = light->RenderOrigin();
    // Colour bytes become 0..1; for example, (255, 0, 0) becomes (1, 0, 0).
    const Vector colour = LoadRenderVector(light->m_Render.lightColour) / 255.0f;
    const QTE_PolygonOffsetScope offset;
    glEnable(GL_CULL_FACE);
    // Depth writes are off and blending is one plus one, so each light adds onto the ambient pass.
    // The negative polygon offset, by default (-1, -11), draws the same surfaces closer to the
    // viewer so they pass the depth test again.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-lsr.polyOffsetFactorVar->fvalue, -lsr.polyOffsetValueVar->fvalue);
    glEnable(GL_DEPTH_TEST);
    // Binds the colour cube of the light's set on unit 1; face textures stay on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, set->m_uFirstTexture);
    glActiveTexture(GL_TEXTURE0);
    lsr.diffuseProgram->Bind();
    lsr.diffuseProgram->SetUniform1f(lsr.diffuseLightRadius, light->m_Render.lightIntensity);
    lsr.diffuseProgram->SetUniform3f(lsr.diffuseLightPos, origin.x, origin.y, origin.z);
    lsr.diffuseProgram->SetUniform3f(lsr.diffuseLightColor, colour.x, colour.y, colour.z);
    glEnable(GL_ALPHA_TEST);
    // The scene buffer, filled before QTE_LSR_Render, is uploaded and drawn again for every light.
    lsr.sceneBuffer->Upload();
    lsr.sceneBuffer->Draw(true);
    glDisable(GL_ALPHA_TEST);
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_SCENE;
    DrawEntities(document, viewport->ViewFrustum());
    // Returns to the shadow pass for the next light's maps.
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_SHADOW;
    lsr.diffuseProgram->Unbind();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}
} // namespace

void QTE_LSR_Init()
{
    // Replaces any earlier state. An unavailable state keeps no variables, buffers or pool.
    g_state = std::make_unique<QTE_LSRState>();
    QTE_LSRState& lsr = *g_state;
    lsr.available = true;
    // The factory owns both programs.
    lsr.shadowProgram =
        g_ShaderFactory->CreateProgram("ShadowMapOmni/shadow_pass", "ShadowMapOmni/shadow_pass");
    lsr.diffuseProgram =
        g_ShaderFactory->CreateProgram("ShadowMapOmni/diffuse_pass", "ShadowMapOmni/diffuse_pass");

    RequireEntryPoint(glGenFramebuffers, "glGenFramebuffers");
    RequireEntryPoint(glGenBuffers, "glGenBuffers");
    RequireEntryPoint(glBufferData, "glBufferData");
    RequireEntryPoint(glMapBuffer, "glMapBuffer");
    RequireEntryPoint(glUnmapBuffer, "glUnmapBuffer");
    // Both programs must be GLSL, or the preview stays off.
    if (lsr.shadowProgram->GetKind() != SHADER_KIND_GLSL || lsr.diffuseProgram->GetKind() != SHADER_KIND_GLSL)
        lsr.available = false;
    if (!lsr.available)
        return;

    RegisterVariables();
    lsr.shadowMapSize = std::min(lsr.shadowMapSizeVar->ivalue, MAX_SHADOW_MAP_SIZE);
    lsr.shadowMapSizeVar->onChange = PrintRestartNotice;
    lsr.poolSizeVar->onChange = PrintRestartNotice;
    lsr.sceneBuffer = new QTE_LSRBuffer;
    lsr.shadowBuffer = new QTE_LSRBuffer;
    lsr.lights.clear();
    // A negative pool size in vars.cfg would ask for billions of slots.
    const int poolSize = lsr.poolSizeVar->ivalue;
    // Reserves only when the pool size reaches the list's current capacity; EnsurePool sizes the
    // pool from that capacity.
    if (poolSize > 0 && static_cast<uint32_t>(poolSize) >= lsr.lights.capacity)
        lsr.lights.reserve(static_cast<uint32_t>(poolSize));
    // The limit is the larger of 64 and the pool size; for example, 8 gives 64 and 100 gives 100.
    lsr.poolLimit = std::max(POOL_LIMIT, static_cast<uint32_t>(std::max(poolSize, 0)));
    lsr.pool.clear();
    EnsurePool();
    lsr.currentBuffer = lsr.sceneBuffer;
    lsr.collectingLights = true;
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_OUTSIDE;
    LookUpUniforms();
}

void QTE_LSR_Shutdown()
{
    // An unavailable state never made buffers or sets, so only the state is freed.
    if (!QTE_LSR_IsAvailable())
    {
        g_state.reset();
        return;
    }
    delete g_state->sceneBuffer;
    delete g_state->shadowBuffer;
    for (QTE_FBOBuffers* set : g_state->pool)
        delete set;
    // The lists go with the state; the programs are the factory's, the variables the console's.
    g_state.reset();
}

bool QTE_LSR_IsAvailable()
{
    return g_state && g_state->available;
}

const QTE_LSRState& QTE_LSR_GetState()
{
    return g_state ? *g_state : g_emptyState;
}

void QTE_LSR_AddLight(QTE_Entity* light)
{
    // Lights reached during the shadow and lit walks, and any light of intensity 1 or less, are
    // not collected.
    if (!QTE_LSR_IsAvailable() || !g_state->collectingLights || light->m_Render.lightIntensity <= 1.0f)
        return;
    g_state->lights.push_back(light);
}

void QTE_LSR_AddGeometry(QTE_DocTexture* texture, const Vector* positions, const Vector2D* texCoords,
                         int count)
{
    if (!QTE_LSR_IsAvailable())
        return;
    const PictavoImage* image = texture ? texture->Image() : nullptr;
    // A null texture, or a texture without an image, gives name 0. The polygon goes to the scene
    // buffer while lights are collected and to the shadow buffer during shadow faces.
    g_state->currentBuffer->AddPolygon(image ? image->texture : 0, positions, texCoords, count);
}

// The pool only grows, up to the smaller of the light list's capacity and poolLimit. Example: a
// capacity of 16 under a limit of 64 gives 16 sets.
void EnsurePool()
{
    QTE_LSRState& lsr = *g_state;
    const uint32_t wanted = std::min(lsr.lights.capacity, lsr.poolLimit);
    while (lsr.pool.count < wanted)
        lsr.pool.push_back(new QTE_FBOBuffers(QTE_FBOBuffers::KIND_COLOR_DEPTH_CUBE, lsr.shadowMapSize));
}

void LoadCubeFaceMatrix(int face, const Vector& lightPosition)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    switch (face)
    {
    case 0:
        glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        break;
    case 1:
        glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        break;
    case 2:
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        break;
    case 3:
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        break;
    case 4:
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        break;
    case 5:
        glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
        break;
    default:
        break;
    }
    glTranslatef(-lightPosition.x, -lightPosition.y, -lightPosition.z);
}

void QTE_LSR_Render()
{
    if (!QTE_LSR_IsAvailable())
        return;
    QTE_LSRState& lsr = *g_state;
    // Runs before the viewport checks, so the pool follows the light list's growth even in frames
    // that are not lit.
    EnsurePool();
    QTE_Document* document = QTE_GetActiveDocument();
    auto* viewport = document ? dynamic_cast<QTE_Viewport*>(document->m_pCurrentViewport) : nullptr;
    if (!viewport || viewport->RenderType() != QTE_DocumentViewport::RENDER_LIGHTED)
        return;
    // Provides the viewport framebuffer objects that m_Framebuffers[i] names for the i-th set.
    viewport->CreateFBOs();
    QTE_Frustum& frustum = viewport->ViewFrustum();

    // Everything dark first.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, ALPHA_REFERENCE);
    glColor3f(AMBIENT, AMBIENT, AMBIENT);
    lsr.sceneBuffer->Upload();
    lsr.sceneBuffer->Draw(true);
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_SCENE;
    DrawEntities(document, frustum);
    glDisable(GL_ALPHA_TEST);

    // From here on, geometry from the shadow walks goes to the shadow buffer and not the scene
    // buffer.
    lsr.currentBuffer = lsr.shadowBuffer;
    Matrix4 projection;
    // A 90-degree, square projection gives each cube face a quarter turn of view; depth runs from
    // 1 to the editor's far plane.
    QTE_PerspectiveMatrix(projection, 90.0f, 1.0f, 1.0f, EditorOptions.m_flZMax);
    // Stops collecting lights, so walks during the passes do not append the same lights again.
    lsr.collectingLights = false;
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_SHADOW;

    const uint32_t shadowed = ChooseShadowedLights(document, viewport->m_Camera.m_vPosition);
    for (uint32_t i = 0; i < shadowed; ++i)
    {
        QTE_Entity* light = lsr.lights[i];
        const QTE_FBOBuffers* set = lsr.pool[i];
        // With r_shadow_map_update set to anything other than 1, the set's earlier maps are reused
        // as they are.
        if (lsr.updateVar->ivalue == 1)
            RenderShadowMaps(document, viewport, projection, light, set,
                             viewport->m_Framebuffers[i].framebuffer);
        RenderLitPass(document, viewport, light, set);
    }

    // The lights themselves and the other entities over the lit scene.
    frustum.SetClipBox(false, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_SCENE;
    DrawEntities(document, frustum);
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_SHADOW;
    // Restored before the pass state goes back to outside, so the camera moves once per frame only.
    viewport->m_Camera.SetupView(*viewport);
    QTE_LSR_Pass = QTE_ViewServices::LIGHT_PASS_OUTSIDE;
    // Resets for the next frame. currentBuffer is still the shadow buffer here, so both buffers
    // are cleared before collection restarts into the scene buffer.
    lsr.sceneBuffer->Clear();
    lsr.lights.clear();
    lsr.currentBuffer->Clear();
    lsr.currentBuffer = lsr.sceneBuffer;
    lsr.collectingLights = true;
}
