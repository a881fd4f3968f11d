// The drawing slots of entities; they draw in the current viewport's GL context.
#include "engine/GLEntryPoints.h"

#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/DrawingUtilities.h"
#include "document/Entity.h"
#include "document/PluginServices.h"
#include "document/ViewServices.h"

namespace
{
// Colour of a selected entity's box when it is drawn without a model.
const Vector SELECTED_BOX_COLOR(0.0f, 0.4f, 0.0f);
// Colour set before a model or box is drawn in the lighted scene pass.
const Vector LIGHTED_MODEL_COLOR(0.1f, 0.1f, 0.1f);
} // namespace

// A model is drawn only when all of these hold: the document has a render plugin, the render
// record names a model (index other than -1), and the plugin services provide drawEntity.
bool QTE_Entity::ModelAvailable() const
{
    return m_pDocument && m_pDocument->m_pRenderPlugin && m_Render.modelIndex != -1 &&
           QTE_GetPluginServices().drawEntity;
}

void QTE_Entity::DrawEntity(int renderMode)
{
    m_Render.renderMode = renderMode;
    // drawEntity is called without a null check, so callers first test ModelAvailable.
    QTE_GetPluginServices().drawEntity(m_pDocument->m_pRenderPlugin, &m_Render);
}

Vector QTE_Entity::FallbackColor() const
{
    // Used only by the box fallbacks: a selected entity's box is green, any other box takes the
    // entity's colour.
    return m_bSelected ? SELECTED_BOX_COLOR : m_vColor;
}

void QTE_Entity::DrawTexturedModel()
{
    // The centre is taken before drawing, because for non-lights the bounds are replaced after the
    // draw.
    const Vector centre = BoundsCentre();
    // A light sends its class box, which is already relative to the light's centre. Any other
    // entity sends its bounds shifted so that the centre is at zero.
    if (IsLight() && m_pClass)
    {
        StoreRenderVector(m_Render.modelMins, m_pClass->m_Box.mins);
        StoreRenderVector(m_Render.modelMaxs, m_pClass->m_Box.maxs);
    }
    else
    {
        StoreRenderVector(m_Render.modelMins, m_Bounds.mins - centre);
        StoreRenderVector(m_Render.modelMaxs, m_Bounds.maxs - centre);
    }
    // The plugin may write the model's own extent back into modelMins and modelMaxs.
    DrawEntity(ENTITY_RENDER_TEXTURED);
    // A light keeps its bounds, since its box is not the model's.
    if (IsLight())
        return;
    // The model's own bounds become the entity's box, around the render origin.
    m_Bounds = {3, LoadRenderVector(m_Render.modelMins), LoadRenderVector(m_Render.modelMaxs)};
    // The model extent, read back from the plugin, becomes the bounds and is then centred on the
    // render origin.
    CentreBoundsOn(RenderOrigin());
}

void QTE_Entity::DrawTextured()
{
    // An entity with member objects draws nothing itself in this view; its members draw their own
    // shapes.
    if (m_Objects.count)
        return;
    m_Render.selected = m_bSelected;
    if (ModelAvailable())
    {
        // White, so that the model's texture is drawn unmodulated.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        DrawTexturedModel();
        return;
    }
    // The render mode is recorded even for the box fallback, so the record always names the last
    // pass drawn.
    m_Render.renderMode = ENTITY_RENDER_TEXTURED;
    // Texturing is turned off for the plain-coloured box and turned back on afterwards for the
    // drawing that follows.
    glDisable(GL_TEXTURE_2D);
    DrawShadedBox(m_Bounds.mins, m_Bounds.maxs, FallbackColor());
    glEnable(GL_TEXTURE_2D);
}

void QTE_Entity::DrawWireframe()
{
    if (m_Objects.count)
        return;
    m_Render.selected = m_bSelected;
    if (ModelAvailable())
        DrawEntity(ENTITY_RENDER_WIREFRAME);
    else
    {
        m_Render.renderMode = ENTITY_RENDER_WIREFRAME;
        DrawBoxOutline(m_Bounds.mins, m_Bounds.maxs, FallbackColor());
    }
}

void QTE_Entity::DrawFlat()
{
    if (m_Objects.count)
        return;
    m_Render.selected = m_bSelected;
    if (ModelAvailable())
        DrawEntity(ENTITY_RENDER_FLAT);
    else
    {
        m_Render.renderMode = ENTITY_RENDER_FLAT;
        DrawShadedBox(m_Bounds.mins, m_Bounds.maxs, FallbackColor());
    }
}

void QTE_Entity::DrawLighted()
{
    QTE_ViewServices* views = QTE_GetViewServices();
    // Lighted views draw in passes; each entity is asked once per pass and acts by the pass
    // number.
    const int pass = views->LightPreviewPass();
    if (IsLight())
    {
        // In the scene pass a light draws as it does in the textured view. In any other pass it is
        // only handed to the view services as a preview light.
        if (pass == QTE_ViewServices::LIGHT_PASS_SCENE)
            DrawTextured();
        else
            views->AddPreviewLight(this);
        return;
    }
    // In the shadow pass an entity without a model draws nothing and only records the mode.
    if (pass == QTE_ViewServices::LIGHT_PASS_SHADOW)
    {
        // Only models cast shadows.
        if (ModelAvailable())
            DrawEntity(ENTITY_RENDER_SHADOW_PASS);
        else
            m_Render.renderMode = ENTITY_RENDER_SHADOW_PASS;
    }
    else if (pass == QTE_ViewServices::LIGHT_PASS_SCENE)
    {
        // The same dark colour is used for models and for box fallbacks in the lit scene.
        glColor3f(LIGHTED_MODEL_COLOR.x, LIGHTED_MODEL_COLOR.y, LIGHTED_MODEL_COLOR.z);
        if (ModelAvailable())
            DrawEntity(ENTITY_RENDER_LIGHTED_PASS);
        else
        {
            m_Render.renderMode = ENTITY_RENDER_LIGHTED_PASS;
            glDisable(GL_TEXTURE_2D);
            // In this pass the box uses the entity's own colour, not FallbackColor, so selection
            // does not tint it.
            DrawShadedBox(m_Bounds.mins, m_Bounds.maxs, m_vColor);
            glEnable(GL_TEXTURE_2D);
        }
    }
}

void QTE_Entity::DrawShape()
{
    // A brush entity's shape is the union of its members' shapes.
    if (m_Objects.count)
    {
        for (QTE_SelectableObject* member : m_Objects)
            member->DrawShape();
        return;
    }
    // A light's solid box is its class box around the bounds' centre, matching the box
    // DrawTexturedModel sends.
    if (IsLight() && m_pClass)
    {
        const Vector centre = BoundsCentre();
        DrawSolidBox(centre + m_pClass->m_Box.mins, centre + m_pClass->m_Box.maxs);
        return;
    }
    DrawSolidBox(m_Bounds.mins, m_Bounds.maxs);
}
