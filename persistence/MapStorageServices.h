#pragma once

#include "document/DocumentServices.h"
#include "persistence/WireframeColours.h"

#include <cstdint>
#include <vector>

// The document services with the map storage of this layer: saving and loading go through a
// serialize helper of the document, and the map file reaches the document's wireframe colours. The
// layers above derive from it for their editor-only objects. While one is installed (see
// QTE_SetDocumentServices) it is also the map file's colour access.
class QTE_MapStorageServices : public QTE_DocumentServices, public QTE_WireframeColourAccess
{
public:
    QTE_MapStorageServices();
    ~QTE_MapStorageServices() override;
    QTE_MapStorageServices(const QTE_MapStorageServices&) = delete;
    QTE_MapStorageServices& operator=(const QTE_MapStorageServices&) = delete;

    bool Serialize(QTE_Document* document, const char* path, QTE_Serializer* serializer) override;
    bool DeSerialize(QTE_Document* document, const char* path, QTE_Serializer* serializer) override;
    QTE_Serializer* FindSerializerByUID(uint32_t uid) override;
    bool IsOwnFormat(const char* path, QTE_Serializer* serializer) override;

    std::vector<QTE_WireframeColour> Collect(QTE_Document* document) override;
    void Apply(QTE_Document* document, const std::vector<QTE_WireframeColour>& colours) override;
};
