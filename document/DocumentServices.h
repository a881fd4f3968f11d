#pragma once

#include <cstdint>

class QTE_Document;
class QTE_Serializer;

// What a document needs from the layers above it: the map storage of the persistence layer. The editor
// fills it at start-up with QTE_SetDocumentServices; until then, and in tests, storage fails.
class QTE_DocumentServices
{
public:
    virtual ~QTE_DocumentServices() = default;

    // Writes the document with the serializer (null: chosen by the path's extension); true when the
    // file was written completely.
    virtual bool Serialize(QTE_Document* document, const char* path, QTE_Serializer* serializer);
    // Reads the file into the document; true when it was read.
    virtual bool DeSerialize(QTE_Document* document, const char* path, QTE_Serializer* serializer);
    // The registered serializer with the identity; null when none has it. Asked by the document loader
    // thread.
    virtual QTE_Serializer* FindSerializerByUID(uint32_t uid);
    // Whether the serializer (null: the one the path's extension names) is the editor's own map format.
    // The base knows no serializers: a file named by its path alone counts as the editor's own.
    virtual bool IsOwnFormat(const char* path, QTE_Serializer* serializer);
};

// Null restores the base services.
void QTE_SetDocumentServices(QTE_DocumentServices* services);
QTE_DocumentServices* QTE_GetDocumentServices();
