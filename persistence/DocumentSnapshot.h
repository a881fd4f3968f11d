#pragma once

#include "core/common/Vector.h"

#include <cstddef>
#include <cstdint>

class QTE_Document;

// A snapshot kept in a document's snapshot list: one block of the process heap, the stream's bytes
// right after this header.
struct qteDocumentSnapshot_s
{
    char name[64];
    int32_t size;
};
static_assert(sizeof(qteDocumentSnapshot_s) == 68);

// The one process-wide snapshot stream (GUI thread only, not reentrant): little-endian values without
// gaps; strings end with a zero byte. Writing reserves room first; the buffer doubles as needed.
void DS_Reset();
void DS_Reserve(size_t n);
void DS_WriteByte(uint8_t value);
void DS_WriteShort(int16_t value);
void DS_WriteInt(int32_t value);
void DS_WriteFloat(float value);
void DS_WriteVector(const Vector& value);
void DS_WriteNTString(const char* text);
// The bytes written since the last reset.
const uint8_t* DS_WrittenData();
size_t DS_WrittenSize();

// Reading works on the bytes last handed to DS_SetReadData. A read with too few bytes left leaves its
// target and the position as they were and answers false.
void DS_SetReadData(const void* data, size_t size);
// True when fewer than n bytes remain.
bool DS_AtEnd(size_t n);
bool DS_ReadByte(uint8_t* value);
bool DS_ReadShort(int16_t* value);
bool DS_ReadInt(int32_t* value);
bool DS_ReadFloat(float* value);
bool DS_ReadVector(Vector* value);
// A string of size characters or more, or one that runs to the stream's end, ends the program.
void DS_ReadNTString(char* buffer, size_t size);

// Start-up: the write buffer and the console commands test_qs and test_qsr. Shutdown frees the buffer.
void QTE_InitQuickSerializer();
void QTE_FreeQuickSerializer();

// Appends a snapshot of the document's brushes and entities to its snapshot list.
void QTE_TakeDocumentSnapshot(QTE_Document* document, const char* name);
// Takes the snapshot out of the list and puts its brushes and entities back in place of the
// document's; the world entity, terrain and groups stay. An index outside the list does nothing.
void QTE_RevertDocumentSnapshot(QTE_Document* document, int index);
