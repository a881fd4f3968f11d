/*
 * Saves a document's seven record streams through a serializer, or reads them back into a sink.
 * Both functions call the serializer in the same fixed sequence: start, set the document, then one
 * data call per type, then end.
 */
#include "persistence/RecordStreams.h"

#include "persistence/Serializer.h"

bool QTE_WriteRecordStreams(QTE_Serializer* serializer, const char* path, QTE_Document* document,
                            QTE_RecordStreams& streams)
{
    if (!serializer->StartSerializing(path))
        return false;
    serializer->SetDocument(document);
    for (int type : QTE_SAVE_ORDER)
    {
        serializer->SetDataType(type);
        serializer->WriteData(streams.streams[type].records, streams.streams[type].bytes);
    }
    // The save's result is EndSerializing's. Each WriteData result is ignored here.
    return serializer->EndSerializing();
}

bool QTE_ReadRecordStreams(QTE_Serializer* serializer, const char* path, QTE_Document* document,
                           QTE_SerializerHelperInterface* sink,
                           const std::function<void(int type)>& selectType)
{
    if (!serializer->StartDeSerializing(path))
        return false;
    serializer->SetDocument(document);
    for (int type : QTE_LOAD_ORDER)
    {
        // The type is given to the sink before ReadData, so every OnData call that ReadData makes
        // already knows which type its records are.
        selectType(type);
        serializer->SetDataType(type);
        serializer->ReadData(sink);
    }
    serializer->EndDeSerializing();
    // True whatever ReadData or EndDeSerializing did; a refused stream shows only through the
    // sink's own state.
    return true;
}
