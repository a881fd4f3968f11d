#pragma once

#include "plugins/plugin_api/ExchangeRecords.h"

#include <cstddef>
#include <cstdint>

struct qte_file_filter_s;

// The table a map-format plug-in fills (a static table of its own) and hands out through its export
// Plugin_GetSI. Plain functions in slot order; the host adapter calls them in the serializer protocol:
// saving OpenWrite, SetDocument, then SetDataType and PutData per type, CloseWrite; loading Load,
// SetDocument, then SetDataType, GetData and ReleaseData per type, EndLoad.
struct SerializerInterface
{
    // Starts writing a file; null in a plug-in that cannot save.
    bool (*SI_OpenWrite)(const char* path);
    // Selects the record type of the next SI_PutData or SI_GetData.
    void (*SI_SetDataType)(int32_t type);
    // Receives all records of the selected type (also with 0 bytes); null in a plug-in that cannot save.
    void (*SI_PutData)(void* records, uint32_t bytes);
    // Writes the file from what it was given and closes it; null in a plug-in that cannot save.
    void (*SI_CloseWrite)();
    // Writes the file pattern (at offset 0) and the format's description (at offset 32); the result
    // is not used.
    bool (*SI_GetFilter)(qte_file_filter_s* filter);
    // Parses a file into the plug-in's own arrays.
    bool (*SI_Load)(const char* path);
    // Fills the block with the records of the selected type; the host zeroes it first.
    void (*SI_GetData)(DataBlock* block);
    // Takes the records of SI_GetData back; called after every SI_GetData.
    void (*SI_ReleaseData)(DataBlock* block);
    // Frees what SI_Load built.
    void (*SI_EndLoad)();
    // The host's document, opaque to the plug-in; null slot allowed.
    void (*SI_SetDocument)(void* document);
};

static_assert(offsetof(SerializerInterface, SI_OpenWrite) == 0);
static_assert(offsetof(SerializerInterface, SI_SetDataType) == 8);
static_assert(offsetof(SerializerInterface, SI_PutData) == 16);
static_assert(offsetof(SerializerInterface, SI_CloseWrite) == 24);
static_assert(offsetof(SerializerInterface, SI_GetFilter) == 32);
static_assert(offsetof(SerializerInterface, SI_Load) == 40);
static_assert(offsetof(SerializerInterface, SI_GetData) == 48);
static_assert(offsetof(SerializerInterface, SI_ReleaseData) == 56);
static_assert(offsetof(SerializerInterface, SI_EndLoad) == 64);
static_assert(offsetof(SerializerInterface, SI_SetDocument) == 72);
static_assert(sizeof(SerializerInterface) == 80);
