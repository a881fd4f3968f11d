#pragma once

#include "engine/Tokenizer.h"

// The tokenizer's standard sources: whole files read through the provider list (core/FileSystem.h),
// so a copy beside the executable wins over one in an archive. Errors go to QTE_Printf.

// Null when no provider has the file.
script_buffer_s* QTE_OpenConfigFile(const char* name);
void QTE_CloseConfigFile(script_buffer_s* source);

// { QTE_OpenConfigFile, QTE_CloseConfigFile, QTE_Printf }
extern const tk_callbacks_s g_ConfigFileCallbacks;
