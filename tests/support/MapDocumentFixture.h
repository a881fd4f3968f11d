#pragma once

#include "document/GameConfig.h"
#include "persistence/MapStorageServices.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

class QTE_BrushObject;
class QTE_Document;
class QTE_Entity;
class QTE_ObjectGroup;
class QTE_SelectableObject;

// Documents to save and load: each over a game configuration whose FGD defines "worldspawn", the point
// classes "light" and "info_player_start" and the solid class "func_door"; default options; the map
// storage of the persistence layer installed, the built-in serializers registered and a
// missing-texture record, so that faces can be made without a texture plug-in.
class MapDocumentFixture
{
public:
    MapDocumentFixture();
    ~MapDocumentFixture();
    MapDocumentFixture(const MapDocumentFixture&) = delete;
    MapDocumentFixture& operator=(const MapDocumentFixture&) = delete;

    // A new map, as a document window sets it up.
    std::unique_ptr<QTE_Document> NewDocument();
    // A new map of a game whose FGD holds only "info_player_start" (no "worldspawn" class): the world
    // has the keys "wad", "message" (Windows-1251 text) and "mapversion" 220, and the map one box from
    // (0, 0, 0) to (64, 64, 64) and a player start at (32, 32, 100).
    std::unique_ptr<QTE_Document> NewMapWithoutWorldClass();
    // An axis-aligned box of six four-point faces (clockwise seen from outside) with the texture name,
    // added to the document.
    static QTE_BrushObject* AddBox(QTE_Document* document, const Vector& mins, const Vector& maxs,
                                   const char* texture = "BRICK");
    // Takes a brush whose faces are all in, made with its handles deferred: its planes, its bounds,
    // valid, added to the document, then its handles.
    static QTE_BrushObject* AddBrush(QTE_Document* document, QTE_BrushObject* brush);
    // An entity of the class (its keys as the class gives them) at the point, added to the document.
    static QTE_Entity* AddEntity(QTE_Document* document, const char* className, const Vector& origin);
    // A group of the objects, added to the document; parent may be null.
    static QTE_ObjectGroup* AddGroup(QTE_Document* document, const char* name, QTE_ObjectGroup* parent,
                                     std::initializer_list<QTE_SelectableObject*> members);
    // The document's brushes in the order of its object list.
    static std::vector<QTE_BrushObject*> BrushesOf(QTE_Document* document);

    TempDir dir;
    qte_game_cfg_s config{};
    std::string fgdPath;
    char* fgdFiles[1] = {};
    qte_texture_s emo{};
    QTE_MapStorageServices storage;

private:
    qte_texture_s* m_pSavedEmo;
};
