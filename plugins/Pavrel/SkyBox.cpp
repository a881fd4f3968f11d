/*
 * Draws the current game context's selected sky as a textured cube centred on the camera, loading
 * its six side images the first time the sky is selected. RE_SetSky records the index and loads a
 * sky's sides once. RE_DrawSky moves the cube to the camera, draws it through DrawSkyBox, then
 * clears depth so that everything drawn afterwards covers it.
 */
#include "plugins/Pavrel/SkyBox.h"

#include "engine/GLEntryPoints.h"
#include "plugins/Pavrel/FrameState.h"
#include "plugins/Pavrel/GameContexts.h"
#include "plugins/Pavrel/TextureFile.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/PluginApi.h"

#include <iterator>
#include <string>

namespace
{
// Half the cube's edge in world units, as RE_DrawSky draws it.
constexpr int32_t SKY_HALF_SIZE = 1000;

// The sides in the order of the record's images.
enum Side
{
    SIDE_FT,
    SIDE_BK,
    SIDE_LF,
    SIDE_RT,
    SIDE_UP,
    SIDE_DN,
};
// File suffixes in Side order, appended to the sky's folder and name.
constexpr const char* SIDE_FILES[6] = {"ft.tga", "bk.tga", "lf.tga", "rt.tga", "up.tga", "dn.tga"};

// A face of the cube: its side, then texture coordinates and corners in units of the half size.
struct SkyFace
{
    Side side;
    float coords[4][2];
    float corners[4][3];
};

// The bottom's coordinates keep to 0..1: the textures clamp to their edges.
constexpr SkyFace SKY_FACES[6] = {
    {SIDE_FT, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}}},
    {SIDE_BK, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, {{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}}},
    {SIDE_UP, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}}},
    {SIDE_DN, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}},
    {SIDE_LF, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}}},
    {SIDE_RT, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}}},
};

// The selected sky of the current context, or null when none is selected or the index is outside the
// list.
re_sky_s* SelectedSky()
{
    RE_GameContext* context = RE_CurrentContext();
    if (!context)
        return nullptr;
    const int32_t index = context->SkyIndex();
    // The cast to unsigned makes the comparison also catch an index past the end of the list.
    if (index < 0 || static_cast<uint32_t>(index) >= context->Skies().count)
        return nullptr;
    return &context->Skies()[static_cast<uint32_t>(index)];
}
} // namespace

void RE_SetSky(int32_t index)
{
    RE_GameContext* context = RE_CurrentContext();
    if (!context)
        return;
    context->SetSkyIndex(index);
    re_sky_s* sky = SelectedSky();
    // Sides load once per sky entry; sidesLoaded stays set even when some images failed to load.
    if (!sky || sky->sidesLoaded)
        return;
    for (size_t i = 0; i < std::size(SIDE_FILES); ++i)
        sky->sides[i] = LoadTextureFile((std::string(sky->folder) + sky->name + SIDE_FILES[i]).c_str());
    sky->sidesLoaded = 1;
}

void RE_DrawSky()
{
    ReHostInterface* host = RE_Host();
    if (!SelectedSky() || !host)
        return;
    const re_camera_s* camera = host->reHost_GetCamera();
    if (!camera)
        return;
    glPushMatrix();
    glTranslatef(camera->origin.x, camera->origin.y, camera->origin.z);
    glEnable(GL_TEXTURE_2D);
    DrawSkyBox(SKY_HALF_SIZE);
    // Clearing depth after the sky means the cube never hides geometry drawn later, whatever its
    // size.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glPopMatrix();
}

void DrawSkyBox(int32_t halfSize)
{
    re_sky_s* sky = SelectedSky();
    if (!sky)
        return;
    // A missing front image sends the selection through RE_SetSky again.
    if (!sky->sides[SIDE_FT])
        RE_SetSky(RE_CurrentContext()->SkyIndex());
    const float s = static_cast<float>(halfSize);
    // Culling is off so that each face shows from inside the cube, whatever its winding; it is
    // turned back on at the end.
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    for (const SkyFace& face : SKY_FACES)
    {
        const PictavoImage* side = sky->sides[face.side];
        // A side that failed to load is drawn with texture 0.
        glBindTexture(GL_TEXTURE_2D, side ? side->texture : 0);
        // Clamping to the edge keeps each face from picking up texels from its opposite edge at
        // the seams.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBegin(GL_QUADS);
        for (size_t i = 0; i < 4; ++i)
        {
            glTexCoord2fv(face.coords[i]);
            glVertex3f(face.corners[i][0] * s, face.corners[i][1] * s, face.corners[i][2] * s);
        }
        glEnd();
    }
    glEnable(GL_CULL_FACE);
}
