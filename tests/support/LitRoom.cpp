/*
 * Builds a lit test room in a document. It publishes a white 2 × 2 texture through the fixture,
 * adds a floor slab, a pillar and one light, and makes the document active through a captureless
 * lambda. That lambda reads a file-scope pointer. The destructor withdraws the query and deletes
 * the texture. WindowPixel projects a world point to the window pixel where a frame would show it.
 */
#include "tests/support/LitRoom.h"

#include "engine/GLEntryPoints.h"

#include "core/ActiveDocument.h"
#include "core/TextureImageAccess.h"
#include "document/BrushObject.h"
#include "document/CullTree.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ShaderTestScope.h"

#include <cmath>

namespace
{
// File scope because the query lambda captures nothing; the constructor sets it and the destructor
// clears it.
QTE_Document* g_litDocument = nullptr;
PictavoImage g_whiteImage{};
} // namespace

// The light stands 48 units up at x = 96, to the right of the pillar spanning x −16 to 16.
const Vector LitRoom::LIGHT_ORIGIN(96, 0, 48);
const Vector LitRoom::UNDER_LIGHT(96, 0, 0);
// The ray to the light crosses the pillar's side x = 16 at height 20.
const Vector LitRoom::IN_SHADOW(-40, 0, 0);

LitRoom::LitRoom(MapDocumentFixture& fixture, QTE_Document* doc) : document(doc)
{
    m_uWhiteTexture = MakeSolidTexture({255, 255, 255, 255});
    g_whiteImage = PictavoImage{};
    g_whiteImage.texture = m_uWhiteTexture;
    g_whiteImage.textureWidth = g_whiteImage.textureHeight = 2;
    g_whiteImage.pictureWidth = g_whiteImage.pictureHeight = 2;
    g_whiteImage.internalFormat = GL_RGB;
    QTE_PublishTextureImage(&fixture.emo, &g_whiteImage);

    // The floor's top face lies at z = 0, where UNDER_LIGHT and IN_SHADOW sit; the pillar rises 96
    // units from it.
    MapDocumentFixture::AddBox(document, Vector(-512, -512, -16), Vector(512, 512, 0));
    pillar = MapDocumentFixture::AddBox(document, Vector(-16, -16, 0), Vector(16, 16, 96));
    light = AddLight(document, LIGHT_ORIGIN, "255 255 255 200");
    g_litDocument = document;
    QTE_SetActiveDocumentQuery([] { return g_litDocument; });
}

LitRoom::~LitRoom()
{
    QTE_SetActiveDocumentQuery(nullptr);
    g_litDocument = nullptr;
    glDeleteTextures(1, &m_uWhiteTexture);
}

QTE_Entity* LitRoom::AddLight(QTE_Document* document, const Vector& origin, const char* lightKey)
{
    QTE_Entity* entity = MapDocumentFixture::AddEntity(document, "light", origin);
    // The key is appended, then read back into the entity, then the entity is relinked in the cull
    // tree, in that order.
    entity->AppendKey("_light", lightKey, nullptr);
    entity->ReadKeyValues();
    QTE_CullTreeNode::RelinkObject(document->m_pCullTree, entity);
    return entity;
}

void WindowPixel(const Matrix4& clip, int width, int height, const Vector& world, int& x, int& y)
{
    // Reads m column-major, computing clip = M·(x, y, z, 1), divides by w, and maps −1..1 to the
    // window: clip x/w = 0 on a 64-wide view gives x = 32.
    const float* m = clip.m;
    const float cx = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
    const float cy = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
    const float cw = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
    x = static_cast<int>(std::floor((cx / cw + 1.0f) * 0.5f * static_cast<float>(width)));
    y = static_cast<int>(std::floor((cy / cw + 1.0f) * 0.5f * static_cast<float>(height)));
}
