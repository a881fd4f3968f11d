#pragma once

#include <cstdint>

// The editor's data files are read through one ordered list of sources: the program folder, then
// zzzeditor.pak (required), then credits.pak (when present). The first source that has a file with
// data supplies it, so a loose file beside the executable overrides the archived one. Nothing is
// written through the list.

// Builds the list; a missing or damaged zzzeditor.pak ends the process.
void QTE_FS_Init();
// Destroys the providers and empties the list.
void QTE_FS_Shutdown();

// The whole file from the first source with a non-empty copy, in a buffer of size + 1 bytes whose
// last byte is zero; release it with QTE_FS_FreeFile. When no source has data, the last source's
// answer: null, or a one-byte buffer for a file the last source holds empty; size is 0 then.
// size must not be null.
char* QTE_FS_LoadFile(const char* name, int32_t* size);
void QTE_FS_FreeFile(void* buffer);
// True when any source has the file (an empty file counts).
bool QTE_FS_FileExists(const char* name);

// 1 once credits.pak has been added to the list.
extern uint8_t g_bCreditsPakPresent;
