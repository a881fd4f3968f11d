#pragma once

#include "plugins/plugin_api/ExchangeRecords.h"

#include <cstdint>
#include <functional>

class QTE_Document;
class QTE_Serializer;
class QTE_SerializerHelperInterface;

// The record types in the order a save hands them over: faces, brushes, entities, terrain brushes,
// terrain faces, groups, map information.
inline constexpr int QTE_SAVE_ORDER[EXCHANGE_TYPE_COUNT] = {0, 2, 1, 4, 5, 3, 6};
// The order a load asks for them: terrain faces come before the terrain brushes that take them.
inline constexpr int QTE_LOAD_ORDER[EXCHANGE_TYPE_COUNT] = {0, 2, 1, 5, 4, 3, 6};

// One stream of records of one type: record count times record size bytes.
struct QTE_RecordStream
{
    void* records = nullptr;
    uint32_t bytes = 0;
};

// The seven streams of one map, indexed by record type. They belong to the caller.
struct QTE_RecordStreams
{
    QTE_RecordStream streams[EXCHANGE_TYPE_COUNT];
};

// Saves the streams through the serializer: StartSerializing (false ends the save), SetDocument, then
// per type in the save order SetDataType and one WriteData (also with 0 bytes), then EndSerializing.
// True when the serializer started and wrote everything.
bool QTE_WriteRecordStreams(QTE_Serializer* serializer, const char* path, QTE_Document* document,
                            QTE_RecordStreams& streams);

// Loads through the serializer: StartDeSerializing (false ends the load), SetDocument, then per type in
// the load order: the sink is told the type (its OnData calls carry records of that type), SetDataType,
// ReadData with the sink; then EndDeSerializing. False when the load did not start.
bool QTE_ReadRecordStreams(QTE_Serializer* serializer, const char* path, QTE_Document* document,
                           QTE_SerializerHelperInterface* sink,
                           const std::function<void(int type)>& selectType);
