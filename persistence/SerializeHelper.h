#pragma once

#include "persistence/GeomImportOptions.h"
#include "persistence/MapRecordBuilder.h"
#include "persistence/Serializer.h"

#include <cstdint>
#include <vector>

class QTE_BrushObject;
class QTE_DocTexture;
class QTE_Document;
class QTE_MapFace;
class QTE_TerrainFace;
struct ExchangeBrush;
struct ExchangeEntity;
struct ExchangeFace;
struct ExchangeGroup;
struct ExchangeTerrainBrush;
struct ExchangeTerrainFace;

// Turns one document into the seven record streams and back: saving builds the streams from the
// document's lists and hands them to a serializer; loading receives each stream in OnData and builds
// faces, brushes, entities, terrain, groups and the map information from it. Every record is checked
// before it is used: a bad one is skipped with a message, and a stream that is not a whole number of
// records fails the load (the caller then discards the document, which keeps what was added).
class QTE_SerializeHelper : public QTE_SerializerHelperInterface
{
public:
    explicit QTE_SerializeHelper(QTE_Document* document);
    ~QTE_SerializeHelper();
    QTE_SerializeHelper(const QTE_SerializeHelper&) = delete;
    QTE_SerializeHelper& operator=(const QTE_SerializeHelper&) = delete;

    // True when the serializer wrote the whole file.
    bool Serialize(const char* path, QTE_Serializer* serializer) override;
    // True when the file was read and every stream was whole; then the path is a recent file.
    bool DeSerialize(const char* path, QTE_Serializer* serializer) override;
    void OnData(const void* records, uint32_t bytes) override;

    // Every texture name of a record goes through here.
    QTE_DocTexture* UseTexture(const char* name);

    void LoadFaces(const ExchangeFace* records, uint32_t count);
    void LoadBrushes(const ExchangeBrush* records, uint32_t count);
    void LoadEntities(const ExchangeEntity* records, uint32_t count);
    void LoadGroups(const ExchangeGroup* records, uint32_t count);
    void LoadTerrainFaces(const ExchangeTerrainFace* records, uint32_t count);
    void LoadTerrainBrushes(const ExchangeTerrainBrush* records, uint32_t count);
    // Turns the face (a triangle or more, already the brush's) into a pyramid: three more faces to an
    // apex `height` behind it. False, adding nothing, when a point would lie beyond every world.
    bool ExtrudePolygon(QTE_MapFace* face, const qte_geom_import_options_s& options);
    // Selects the render plug-in's first sky of that name, without regard to case; a name the list
    // lacks leaves the sky unchanged.
    void ApplySkyName(const char* name);

private:
    // Deletes the faces of the load that no brush took.
    void FreeUnusedFaces();
    // Group and entity indices of the loaded objects that name no loaded group or entity become none.
    void ClearDanglingIndices();

    QTE_Document* m_pDocument;
    // The records of a save; their storage serves every save of the document.
    QTE_MapRecordBuilder m_Records;
    // The faces and terrain faces of the load under way, in record order; an entry becomes null once
    // a brush takes it (or when its record was bad).
    std::vector<QTE_MapFace*> m_FaceTable;
    std::vector<QTE_TerrainFace*> m_TerrainFaceTable;
    // The brushes of the load under way, in record order, for their entities to take.
    std::vector<QTE_BrushObject*> m_LoadedBrushes;
    int m_iCurrentType = 0;
    // The number of entity records of this load, which brush entity indices must stay below.
    uint32_t m_uEntityRecords = 0;
    // Set by a stream that is not a whole number of records.
    bool m_bStreamBroken = false;
    // The import options are asked at the first single-polygon brush of a load only.
    bool m_bHaveImportOptions = false;
    qte_geom_import_options_s m_ImportOptions = {};
    // The first "worldspawn" record of a load merges into the world entity; later ones do not.
    bool m_bWorldMerged = false;
};
