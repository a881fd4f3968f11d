// Drawing a loaded world: its faces with two texture units (or four through the bump program), its
// outlines in the wireframe render mode, the map as an entity's model, and brush entities' submodels.

#include "plugins/Pavrel/HL1Bsp.h"

#include "engine/GLEntryPoints.h"
#include "plugins/Pavrel/BspShared.h"
#include "plugins/Pavrel/EntityRecord.h"
#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/ModelDrawing.h"
#include "plugins/Pavrel/ShaderProgram.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/RenderRecords.h"

#include <algorithm>
#include <array>

namespace
{
// The viewport render type that draws outlines.
constexpr int32_t RENDER_WIREFRAME = 5;
constexpr int32_t RENDER_FLAT = 2;
constexpr int32_t RENDER_TEXTURED = 1;
// The record's smooth-shading mode, drawn like flat shading.
constexpr int32_t ENTITY_RENDER_SMOOTH = 2;

const Vector SUBMODEL_BOX_COLOUR(1, 0, 1);

// The viewport render type a map drawn as an entity's model uses for the record's render mode; other
// modes keep the frame's.
int32_t WorldRenderMode(int32_t entityMode, int32_t frameMode)
{
    switch (entityMode)
    {
    case ENTITY_RENDER_WIREFRAME:
        return RENDER_WIREFRAME;
    case ENTITY_RENDER_FLAT:
    case ENTITY_RENDER_SMOOTH:
        return RENDER_FLAT;
    case ENTITY_RENDER_TEXTURED:
        return RENDER_TEXTURED;
    default:
        return frameMode;
    }
}

bool IsSky(const re_bsp_face_s& face)
{
    return face.flags & RE_BSP_FACE_SKY;
}

void Vertex(const Vector& v)
{
    glVertex3f(v.x, v.y, v.z);
}

void Translate(const Vector& v)
{
    glTranslatef(v.x, v.y, v.z);
}

// The face's outline and, with a camera, a cross of one unit each way at its centre, in the view's
// plane.
void DrawOutline(const re_bsp_polygon_s& polygon, const re_camera_s* camera)
{
    glBegin(GL_LINE_LOOP);
    Vector centre;
    for (const re_bsp_vertex_s& vertex : polygon.vertices)
    {
        Vertex(vertex.position);
        centre += vertex.position;
    }
    glEnd();
    if (camera && !polygon.vertices.empty())
    {
        centre /= static_cast<float>(polygon.vertices.size());
        const Vector& u = camera->up;
        const Vector& r = camera->right;
        glBegin(GL_LINES);
        Vertex(centre + u - r);
        Vertex(centre - u + r);
        Vertex(centre + u + r);
        Vertex(centre - u - r);
        glEnd();
    }
}

// The polygon with the texture coordinates on unit 0 and the lightmap's on unit 1; the normal with
// each vertex when given.
void DrawPolygon(const re_bsp_polygon_s& polygon, const Vector* normal = nullptr)
{
    glBegin(GL_POLYGON);
    for (const re_bsp_vertex_s& vertex : polygon.vertices)
    {
        glMultiTexCoord2f(GL_TEXTURE0, vertex.textureS, vertex.textureT);
        glMultiTexCoord2f(GL_TEXTURE1, vertex.lightmapS, vertex.lightmapT);
        if (normal)
            glNormal3f(normal->x, normal->y, normal->z);
        Vertex(vertex.position);
    }
    glEnd();
}

// The fixed pipeline again (also without a program to use).
void UseNoProgram()
{
    if (glUseProgram)
        glUseProgram(0);
}

void BindOnUnit(GLenum unit, GLuint texture)
{
    glActiveTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// The textures a face draws with, one per unit from unit 0. Faces in a row that share them are drawn
// without binding again: each state change makes the driver start a new batch of polygons.
template <size_t N> class UnitBinds
{
public:
    // Enables and binds every unit for the first face; later only the units whose texture changes.
    void Bind(const std::array<GLuint, N>& textures)
    {
        for (size_t unit = 0; unit < N; ++unit)
        {
            if (!m_bound)
                BindOnUnit(GLenum(GL_TEXTURE0 + unit), textures[unit]);
            else if (textures[unit] != m_textures[unit])
            {
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                glBindTexture(GL_TEXTURE_2D, textures[unit]);
            }
        }
        m_textures = textures;
        m_bound = true;
    }
    bool Bound() const { return m_bound; }
    // Every unit but 0 disabled, unit 0 active.
    void Release() const
    {
        for (size_t unit = N - 1; unit > 0; --unit)
        {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glDisable(GL_TEXTURE_2D);
        }
        glActiveTexture(GL_TEXTURE0);
    }

private:
    std::array<GLuint, N> m_textures = {};
    bool m_bound = false;
};
} // namespace

void RE_HL1Bsp::DrawWorld()
{
    if (!m_loaded)
        return;
    const re_bsp_model_s& world = m_models[0];
    DrawFaces(world.firstFace, world.faceCount);
}

void RE_HL1Bsp::DrawFaces(int32_t first, int32_t count) const
{
    const std::span<const re_bsp_face_s> faces(m_faces.data() + first, size_t(count));
    RE_FindBspProgram();
    if (std::ranges::all_of(faces, IsSky))
        return;
    glColor3f(1, 1, 1);
    const re_frame_state_s& frame = RE_FrameState();
    if (frame.renderMode == RENDER_WIREFRAME)
        DrawOutlines(faces, frame.camera);
    else if (!m_deluxemaps)
        DrawFacesTextured(faces);
    else if (frame.camera) // the program needs the eye: without a camera there is no bumped face
        DrawFacesBumped(faces, *frame.camera);
}

void RE_HL1Bsp::DrawOutlines(std::span<const re_bsp_face_s> faces, const re_camera_s* camera) const
{
    glDisable(GL_TEXTURE_2D);
    for (const re_bsp_face_s& face : faces)
    {
        if (!IsSky(face))
            DrawOutline(face.polygon, camera);
    }
    glEnable(GL_TEXTURE_2D);
}

void RE_HL1Bsp::DrawFacesTextured(std::span<const re_bsp_face_s> faces) const
{
    UnitBinds<2> binds;
    for (const re_bsp_face_s& face : faces)
    {
        if (IsSky(face))
            continue;
        const bool first = !binds.Bound();
        binds.Bind({face.texinfo->texture->glTexture, m_lightmaps->PageName(face.lightmapPage)});
        // Unit 1, active after the first binds, modulates by the lightmap.
        if (first)
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        DrawPolygon(face.polygon);
    }
    binds.Release();
}

void RE_HL1Bsp::DrawFacesBumped(std::span<const re_bsp_face_s> faces, const re_camera_s& camera) const
{
    const RE_ShaderProgram* program = RE_BspProgram();
    if (program)
    {
        program->Use();
        program->SetVector("fvEyePosition", camera.origin);
    }
    else
        UseNoProgram();
    const PictavoImage* bump = RE_BumpImage();
    UnitBinds<4> binds;
    const re_bsp_texinfo_s* axes = nullptr;
    for (const re_bsp_face_s& face : faces)
    {
        if (IsSky(face))
            continue;
        binds.Bind({face.texinfo->texture->glTexture, bump ? bump->texture : 0,
                    m_lightmaps->PageName(face.lightmapPage), m_deluxemaps->PageName(face.deluxePage)});
        if (program && face.texinfo != axes)
        {
            const re_bsp_texinfo_s& info = *face.texinfo;
            program->SetVector("Tangent", Vector(info.s[0], info.s[1], info.s[2]));
            program->SetVector("Binormal", Vector(info.t[0], info.t[1], info.t[2]));
            axes = face.texinfo;
        }
        const Vector normal = face.flags & RE_BSP_FACE_BACK ? -face.plane->normal : face.plane->normal;
        DrawPolygon(face.polygon, &normal);
    }
    binds.Release();
    UseNoProgram();
}

void RE_HL1Bsp::Draw(qte_entity_render_s* entity)
{
    if (!m_loaded)
        return;
    const int32_t frameMode = RE_FrameState().renderMode;
    RE_SetRenderMode(WorldRenderMode(entity->renderMode, frameMode));
    const Vector origin = RE_EntityOrigin(entity);
    Translate(origin);
    DrawWorld();
    Translate(-origin);
    RE_WriteEntityVector(entity, offsetof(qte_entity_render_s, modelMins), m_models[0].mins);
    RE_WriteEntityVector(entity, offsetof(qte_entity_render_s, modelMaxs), m_models[0].maxs);
    RE_SetRenderMode(frameMode);
}

void RE_HL1Bsp::DrawSubmodel(qte_entity_render_s* entity)
{
    // Index -(N + 1) names submodel N; computed in 64 bits, so no index overflows.
    const int64_t number = -(int64_t(entity->modelIndex) + 1);
    if (!m_loaded || number < 0 || number >= int64_t(m_models.size()))
        return;
    const re_bsp_model_s& model = m_models[size_t(number)];
    RE_WriteEntityVector(entity, offsetof(qte_entity_render_s, modelMins), model.mins);
    RE_WriteEntityVector(entity, offsetof(qte_entity_render_s, modelMaxs), model.maxs);
    if (!(entity->flags & ENTITY_RENDER_SUBMODEL_OFFSET))
    {
        entity->flags |= ENTITY_RENDER_SUBMODEL_OFFSET;
        const Vector offset = model.mins + (model.maxs - model.mins) * 0.5f;
        RE_WriteEntityVector(entity, offsetof(qte_entity_render_s, submodelOffset), offset);
        RE_WriteEntityVector(entity, offsetof(qte_entity_render_s, origin), RE_EntityOrigin(entity) + offset);
        entity->pointFlag = 0;
    }
    const Vector t =
        RE_EntityOrigin(entity) - RE_ReadEntityVector(entity, offsetof(qte_entity_render_s, submodelOffset));
    Translate(t);
    DrawFaces(model.firstFace, model.faceCount);
    Translate(-t);
    // Untextured, so the box shows its own colour whatever the faces left bound.
    glDisable(GL_TEXTURE_2D);
    DrawWireBox(model.mins + t, model.maxs + t, SUBMODEL_BOX_COLOUR);
    glEnable(GL_TEXTURE_2D);
}
