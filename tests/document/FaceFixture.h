#pragma once

#include "core/DocTexture.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/MapFace.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <initializer_list>
#include <memory>

// A catalogue texture whose image reports the given size, and the document's reference to it.
struct SizedTexture
{
    qte_texture_s record{};
    PictavoImage image{};
    QTE_DocTexture texture{&record};

    SizedTexture(const char* name, int width, int height, uint32_t glTexture = 0);
};

// Faces read the default texture scale and the grid size from the active document's configuration;
// this makes a document with such a configuration the active one for its lifetime. Both texture
// locks are off while it lives and afterwards.
class ActiveDocumentScope
{
public:
    explicit ActiveDocumentScope(float defaultTextureScale, int gridSize = 4096);
    ~ActiveDocumentScope();

    qte_game_cfg_s config{};
    std::unique_ptr<QTE_Document> document;
};

// A face over the points, in order, with its plane computed from the first three.
std::unique_ptr<QTE_MapFace> MakeFace(QTE_DocTexture* texture, std::initializer_list<Vector> points,
                                      QTE_SelectableObject* owner = nullptr);
