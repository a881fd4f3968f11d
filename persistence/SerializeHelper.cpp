/*
 * Saves a document through a serializer and loads one back into it. Serialize has the record
 * builder fill its streams and writes them. DeSerialize resets the per-load state and reads the
 * streams with this helper as the sink, with status counting deferred. A lambda records the
 * current type, and OnData sends each stream to the matching loader. After a good read the helper
 * frees faces no brush took, clears dangling indices, records the path as recent and reloads the
 * render plug-in's world. However the load ends, the progress window is closed.
 */
#include "persistence/SerializeHelper.h"

#include "core/ConsoleOutput.h"
#include "core/SafeFileWriter.h"
#include "core/common/BoundedCopy.h"
#include "document/DocLoaderThread.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "document/PluginServices.h"
#include "document/StatManager.h"
#include "document/TerrainFace.h"
#include "persistence/MapFileStamps.h"
#include "persistence/RecentFiles.h"
#include "persistence/SerializerRegistry.h"

namespace
{
// The serializer given, or the one registered for the path's extension; null with the message.
QTE_Serializer* ChooseSerializer(const char* path, QTE_Serializer* serializer)
{
    if (!serializer)
        serializer = QTE_FindSerializerByMask(QTE_SerializerMaskOfPath(path).c_str());
    if (!serializer)
        QTE_Printf("QTE_Serialize(): не найден сериалайзер для файла %s\n", path);
    return serializer;
}

// However a load ends, the progress window goes with it.
class ProgressClosing
{
public:
    ProgressClosing() = default;
    // The guard is built first in DeSerialize, so the window closes on every return, even when no
    // serializer is found.
    ~ProgressClosing() { QTE_RelayProgressClose(); }
    ProgressClosing(const ProgressClosing&) = delete;
    ProgressClosing& operator=(const ProgressClosing&) = delete;
};

// The size of one record of each type.
constexpr uint32_t RECORD_SIZES[EXCHANGE_TYPE_COUNT] = {
    sizeof(ExchangeFace),         sizeof(ExchangeEntity),      sizeof(ExchangeBrush),  sizeof(ExchangeGroup),
    sizeof(ExchangeTerrainBrush), sizeof(ExchangeTerrainFace), sizeof(ExchangeMapInfo)};

// While it lives, adding objects leaves the document's status counts alone; they are counted once
// at its end.
class DeferredStatusCounts
{
public:
    explicit DeferredStatusCounts(QTE_Document* document) : m_pDocument(document)
    {
        // A counter rather than a flag, so deferrals can nest; each helper undoes exactly its own
        // step.
        ++m_pDocument->m_iStatusCountsDeferred;
    }
    ~DeferredStatusCounts()
    {
        // The deferral is lifted before the update, so the single recount sees everything the load
        // added.
        --m_pDocument->m_iStatusCountsDeferred;
        m_pDocument->UpdateStatusCounts();
    }
    DeferredStatusCounts(const DeferredStatusCounts&) = delete;
    DeferredStatusCounts& operator=(const DeferredStatusCounts&) = delete;

private:
    QTE_Document* m_pDocument;
};
} // namespace

QTE_SerializeHelper::QTE_SerializeHelper(QTE_Document* document) : m_pDocument(document) {}

QTE_SerializeHelper::~QTE_SerializeHelper()
{
    FreeUnusedFaces();
}

bool QTE_SerializeHelper::Serialize(const char* path, QTE_Serializer* serializer)
{
    serializer = ChooseSerializer(path, serializer);
    if (!serializer)
        return false;
    if (!(serializer->GetCaps() & QTE_SERIALIZER_CAN_SAVE))
    {
        QTE_Printf("QTE_Serialize(): сохранение в данный формат невозможно!\n");
        return false;
    }
    m_Records.Build(m_pDocument);
    // The streams point into m_Records' storage, which the next save reuses.
    QTE_RecordStreams streams = m_Records.Streams();
    if (!QTE_WriteRecordStreams(serializer, path, m_pDocument, streams))
        return false;
    // The path is remembered only after every step of the write succeeded.
    QTE_RememberMapFile(path);
    return true;
}

bool QTE_SerializeHelper::DeSerialize(const char* path, QTE_Serializer* serializer)
{
    const ProgressClosing closing;
    serializer = ChooseSerializer(path, serializer);
    if (!serializer)
        return false;
    // Faces and flags left from an earlier load are cleared, so one helper can load several times.
    FreeUnusedFaces();
    m_iCurrentType = 0;
    m_uEntityRecords = 0;
    m_bStreamBroken = false;
    m_bHaveImportOptions = false;
    m_bWorldMerged = false;
    bool read;
    {
        // This scope ends before the checks below, so the counts are updated once even when the
        // load failed.
        DeferredStatusCounts counts(m_pDocument);
        read = QTE_ReadRecordStreams(serializer, path, m_pDocument, this,
                                     [this](int type) { m_iCurrentType = type; });
        FreeUnusedFaces();
    }
    // The read can return true while OnData refused a stream; m_bStreamBroken catches that case.
    if (!read || m_bStreamBroken)
        return false;
    // This runs only after every stream is in, so indices are checked against the final group and
    // entity counts.
    ClearDanglingIndices();
    // No save of this map is running now: a temporary file beside it is what a killed one left.
    if (QTE_SafeFileWriter::RemoveInterruptedSave(path))
        QTE_Printf("Удалён файл прерванного сохранения %s.tmp\n", path);
    QTE_AddMRU(path, serializer->GetUID());
    QTE_RememberMapFile(path);
    // A path longer than m_szPath is cut short here, and loadWorld below is given the shortened
    // copy.
    QTE_BoundedCopy(m_pDocument->m_szPath, sizeof(m_pDocument->m_szPath), path);
    const QTE_PluginServices& plugins = QTE_GetPluginServices();
    if (m_pDocument->m_pRenderPlugin && plugins.loadWorld)
    {
        // A world of an earlier load into this document would otherwise never be given back.
        if (m_pDocument->m_hWorld && plugins.freeWorld)
            plugins.freeWorld(m_pDocument->m_pRenderPlugin, m_pDocument->m_hWorld);
        m_pDocument->m_hWorld = plugins.loadWorld(m_pDocument->m_pRenderPlugin, m_pDocument->m_szPath);
    }
    return true;
}

void QTE_SerializeHelper::OnData(const void* records, uint32_t bytes)
{
    // A type outside the table is ignored without a message.
    if (m_iCurrentType < 0 || m_iCurrentType >= EXCHANGE_TYPE_COUNT)
        return;
    uint32_t size = RECORD_SIZES[m_iCurrentType];
    // A null pointer fails even with zero bytes. For example, three face records plus one stray
    // byte leave a remainder and break the load.
    if (!records || bytes % size != 0)
    {
        QTE_Printf(
            "QTE_SerializeHelper::OnData(): поток записей типа %d повреждён (%u байт), загрузка прервана\n",
            m_iCurrentType, bytes);
        m_bStreamBroken = true;
        return;
    }
    // Once a stream was refused the load has failed; what follows would only be built to be thrown
    // away with the document.
    if (m_bStreamBroken)
        return;
    uint32_t count = bytes / size;
    switch (m_iCurrentType)
    {
    case EXCHANGE_FACES:
        LoadFaces(static_cast<const ExchangeFace*>(records), count);
        break;
    case EXCHANGE_ENTITIES:
        LoadEntities(static_cast<const ExchangeEntity*>(records), count);
        break;
    case EXCHANGE_BRUSHES:
        LoadBrushes(static_cast<const ExchangeBrush*>(records), count);
        break;
    case EXCHANGE_GROUPS:
        LoadGroups(static_cast<const ExchangeGroup*>(records), count);
        break;
    case EXCHANGE_TERRAIN_BRUSHES:
        LoadTerrainBrushes(static_cast<const ExchangeTerrainBrush*>(records), count);
        break;
    case EXCHANGE_TERRAIN_FACES:
        LoadTerrainFaces(static_cast<const ExchangeTerrainFace*>(records), count);
        break;
    case EXCHANGE_MAP_INFO:
        // Only the first map-information record is used.
        if (count > 0)
            m_pDocument->m_pStatManager->RestoreViews(records);
        break;
    }
}

QTE_DocTexture* QTE_SerializeHelper::UseTexture(const char* name)
{
    char bounded[256];
    QTE_BoundedCopyField(bounded, sizeof(bounded), name, sizeof(bounded));
    return m_pDocument->UseTextureByName(bounded);
}

void QTE_SerializeHelper::FreeUnusedFaces()
{
    // Entries already taken by a brush are null, and deleting null does nothing.
    for (QTE_MapFace* face : m_FaceTable)
        delete face;
    m_FaceTable.clear();
    for (QTE_TerrainFace* face : m_TerrainFaceTable)
        delete face;
    m_TerrainFaceTable.clear();
}
