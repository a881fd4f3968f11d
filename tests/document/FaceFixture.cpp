/*
 * Test helpers for face code. SizedTexture fills an image of the given size and publishes it for
 * its catalogue record. ActiveDocumentScope makes a freshly built document, tied to the scope's
 * own configuration, the answer to the active-document query, and clears both texture locks on
 * entry and exit. MakeFace builds a face from the given points and computes its plane. Build the
 * scope before any face that reads the configuration.
 */
#include "tests/document/FaceFixture.h"

#include "core/ActiveDocument.h"
#include "core/TextureImageAccess.h"
#include "core/common/BoundedCopy.h"

#include <vector>

namespace
{
// The query lambda captures nothing, so it reads the document from here; the scope's destructor
// sets it back to null.
QTE_Document* g_faceFixtureDocument = nullptr;
}

SizedTexture::SizedTexture(const char* name, int width, int height, uint32_t glTexture)
{
    QTE_BoundedCopy(record.name, sizeof(record.name), name);
    image.texture = glTexture;
    image.textureWidth = width;
    image.textureHeight = height;
    image.pictureWidth = width;
    image.pictureHeight = height;
    // Published only after every image field is filled, so the record never appears with a partial
    // image.
    QTE_PublishTextureImage(&record, &image);
}

ActiveDocumentScope::ActiveDocumentScope(float defaultTextureScale, int gridSize)
    : document(std::make_unique<QTE_Document>())
{
    config.m_fDefaultTextureScale = defaultTextureScale;
    config.m_iGridSize = gridSize;
    // The document keeps the address of this scope's config member, so the values set above are
    // the ones it reports.
    document->m_pGameConfig = &config;
    g_faceFixtureDocument = document.get();
    QTE_SetActiveDocumentQuery([] { return g_faceFixtureDocument; });
    g_bTextureULock = false;
    g_bTextureVLock = false;
}

ActiveDocumentScope::~ActiveDocumentScope()
{
    QTE_SetActiveDocumentQuery(nullptr);
    g_faceFixtureDocument = nullptr;
    g_bTextureULock = false;
    g_bTextureVLock = false;
}

std::unique_ptr<QTE_MapFace> MakeFace(QTE_DocTexture* texture, std::initializer_list<Vector> points,
                                      QTE_SelectableObject* owner)
{
    auto face = std::make_unique<QTE_MapFace>(static_cast<int>(points.size()), texture, owner);
    std::vector<Vector> list(points);
    face->SetVertices(list.data(), true);
    // The plane is computed after SetVertices, since it is derived from the stored vertices.
    face->CalcPlane();
    return face;
}
