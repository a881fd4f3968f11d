#pragma once

#include <cstdint>

class QTE_Document;
class QTE_SerializerHelperInterface;

// Capability bits of GetCaps.
enum : int
{
    QTE_SERIALIZER_CAN_SAVE = 1,
    QTE_SERIALIZER_CAN_LOAD = 2,
};

// One map format the editor can open, save, import or export. The serializer helper drives it in the
// fixed order of QTE_WriteRecordStreams and QTE_ReadRecordStreams. The base bodies make an incomplete
// serializer harmless: it cannot start a save or a load. Serializers are deleted through this class.
class QTE_Serializer
{
public:
    virtual ~QTE_Serializer() = default;

    // Saving. The records handed to WriteData stay valid until EndSerializing has returned.
    virtual bool StartSerializing(const char* path);
    virtual void SetDataType(int type);
    virtual void WriteData(void* records, uint32_t bytes);
    // True when everything was written and the file is in place.
    virtual bool EndSerializing();

    // Loading. The records handed to the sink's OnData are valid only during that call.
    virtual bool StartDeSerializing(const char* path);
    virtual void ReadData(QTE_SerializerHelperInterface* sink);
    virtual void EndDeSerializing();

    virtual const char* GetFileMask();
    virtual const char* GetFormatName();
    virtual uint32_t GetUID();
    virtual void SetDocument(QTE_Document* document);
    virtual int GetCaps();
};

// The side of the document that drives a serializer and receives the records it reads.
class QTE_SerializerHelperInterface
{
public:
    // Saves the bound document to the path; a null serializer is chosen by the path's extension.
    virtual bool Serialize(const char* path, QTE_Serializer* serializer) = 0;
    // Loads the path into the bound document; a null serializer is chosen by the path's extension.
    virtual bool DeSerialize(const char* path, QTE_Serializer* serializer) = 0;
    // During a ReadData call: the records of the type last selected with SetDataType.
    virtual void OnData(const void* records, uint32_t bytes) = 0;

protected:
    ~QTE_SerializerHelperInterface() = default;
};
