/*
 * Prepares the global state a document needs under test and builds map content into documents. The
 * constructor sets default options and points g_EmoTexture at the fixture's emo record. It also
 * installs the storage services and serializers and writes an FGD into the temporary folder that
 * config lists. The destructor undoes these steps and restores the saved texture pointer. The
 * static helpers add brushes, point entities and groups straight into a given document.
 */
#include "tests/support/MapDocumentFixture.h"

#include "core/DevTextures.h"
#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/FGDLoader.h"
#include "document/GameClassesLoader.h"
#include "document/MapFace.h"
#include "persistence/SerializerRegistry.h"

namespace
{
// NewMapWithoutWorldClass overwrites this same file with a text that has no worldspawn class.
const char* const FGD_TEXT =
    "@SolidClass = worldspawn : \"World\" [ skyname(string) : \"Sky\" ]\n"
    "@PointClass size(-8 -8 -8, 8 8 8) = light : \"Light\" [ light(integer) : \"Bright\" : 200 ]\n"
    "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Start\" []\n"
    "@SolidClass = func_door : \"Door\" [ speed(integer) : \"Speed\" : 100 ]\n";
} // namespace

// m_pSavedEmo is taken in the initializer list, before g_EmoTexture is redirected, so the
// destructor can put the earlier pointer back.
MapDocumentFixture::MapDocumentFixture() : m_pSavedEmo(g_EmoTexture)
{
    QTE_SetDefaultOptions();
    QTE_BoundedCopy(emo.name, sizeof(emo.name), "EMO");
    g_EmoTexture = &emo;
    QTE_SetDocumentServices(&storage);
    QTE_InitSerializers();
    config.m_iGridSize = 8192;
    dir.write("game.fgd", FGD_TEXT);
    fgdPath = dir.file("game.fgd");
    // fgdFiles points into fgdPath's buffer, so fgdPath must stay unchanged while config is in
    // use.
    fgdFiles[0] = fgdPath.data();
    config.m_iFGDCount = 1;
    config.m_pszFGDFiles = fgdFiles;
}

MapDocumentFixture::~MapDocumentFixture()
{
    // Teardown undoes the constructor's global settings in roughly reverse order, ending with the
    // texture pointer.
    QTE_FreeSerializers();
    QTE_SetDocumentServices(nullptr);
    QTE_FreeGameClassesLoaders();
    g_EmoTexture = m_pSavedEmo;
}

std::unique_ptr<QTE_Document> MapDocumentFixture::NewDocument()
{
    auto document = std::make_unique<QTE_Document>();
    document->m_pGameConfig = &config;
    document->NewMap();
    return document;
}

std::unique_ptr<QTE_Document> MapDocumentFixture::NewMapWithoutWorldClass()
{
    // The FGD is rewritten before NewDocument hands config to the new map.
    dir.write("game.fgd", "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Start\" []\n");
    std::unique_ptr<QTE_Document> document = NewDocument();
    QTE_Entity* world = document->m_pWorldspawn;
    world->AppendKey("wad", "/half-life/valve/halflife.wad", nullptr);
    world->AppendKey("message", "\xD1\xEA\xEB\xE0\xE4", nullptr);
    world->AppendKey("mapversion", "220", nullptr);
    AddBox(document.get(), Vector(0, 0, 0), Vector(64, 64, 64));
    AddEntity(document.get(), "info_player_start", Vector(32, 32, 100));
    return document;
}

QTE_BrushObject* MapDocumentFixture::AddBox(QTE_Document* document, const Vector& mins, const Vector& maxs,
                                            const char* texture)
{
    auto* brush = new QTE_BrushObject;
    brush->m_uRenderFlags |= RF_DEFER_HANDLES;
    const Vector corner[2] = {mins, maxs};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int side = 0; side < 2; ++side)
        {
            // The four corners of the side, around it; turned round when they face inward.
            int u = (axis + 1) % 3;
            int v = (axis + 2) % 3;
            // Example for axis 2 (z), side 1: u is x and v is y. The corners run (min x, min y),
            // (max x, min y), (max x, max y), (min x, max y), all at maxs.z.
            const int around[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Vector points[4];
            for (int i = 0; i < 4; ++i)
            {
                float* p = &points[i].x;
                p[axis] = (&corner[side].x)[axis];
                p[u] = (&corner[around[i][0]].x)[u];
                p[v] = (&corner[around[i][1]].x)[v];
            }
            Vector normal = (points[0] - points[1]).Cross(points[2] - points[1]);
            // outward is true when the (p0−p1)×(p2−p1) normal already points away from the box:
            // positive on the max side, negative on the min side.
            bool outward = side == 1 ? (&normal.x)[axis] > 0 : (&normal.x)[axis] < 0;
            auto* face = new QTE_MapFace(4, document->UseTextureByName(texture), brush);
            face->SetVertices(points, outward);
            QTE_BoundedCopy(face->m_TexInfo.name, sizeof(face->m_TexInfo.name), texture);
            face->ResetTextureAxes(TEXTURE_AXES_WORLD, TEXRESET_ALL);
            brush->AddFace(face);
        }
    }
    return AddBrush(document, brush);
}

QTE_BrushObject* MapDocumentFixture::AddBrush(QTE_Document* document, QTE_BrushObject* brush)
{
    // The deferral flag is cleared first. Handles are built only once planes, bounds and validity
    // are set and the brush is in the document.
    brush->m_uRenderFlags &= ~RF_DEFER_HANDLES;
    brush->CalcPlanes();
    brush->CalcBounds();
    brush->m_bValid = true;
    document->AddObject(brush);
    brush->BuildHandles();
    return brush;
}

QTE_Entity* MapDocumentFixture::AddEntity(QTE_Document* document, const char* className, const Vector& origin)
{
    return document->CreatePointEntity(className, origin);
}

QTE_ObjectGroup* MapDocumentFixture::AddGroup(QTE_Document* document, const char* name,
                                              QTE_ObjectGroup* parent,
                                              std::initializer_list<QTE_SelectableObject*> members)
{
    auto* group = new QTE_ObjectGroup(name);
    document->AddGroup(group);
    for (QTE_SelectableObject* member : members)
    {
        group->AddObject(member);
        // Each member records its group and the group's document index, as well as being listed in
        // the group.
        member->m_pParentGroup = group;
        member->m_iGroupIndex = group->m_iIndexInDocument;
    }
    if (parent)
    {
        // A nested group is linked to its parent the same two ways.
        parent->AddObject(group);
        group->m_pParentGroup = parent;
        group->m_iGroupIndex = parent->m_iIndexInDocument;
    }
    return group;
}

std::vector<QTE_BrushObject*> MapDocumentFixture::BrushesOf(QTE_Document* document)
{
    std::vector<QTE_BrushObject*> brushes;
    for (QTE_SelectableObject* object : document->m_Objects)
        if (object->Classify() == SO_BRUSH)
            brushes.push_back(static_cast<QTE_BrushObject*>(object));
    return brushes;
}
