#pragma once

#include "engine/Tokenizer.h"

// The map plug-ins' whole-file sources for the tokenizer, read straight from disk.

// Reads the whole file (binary) into one allocation followed by a zero byte; the cursor stands at the
// first byte and the line counter at 0, so the lines a plug-in reports count from 0. Null when the file
// cannot be opened or read. The tokenizer's open callback.
script_buffer_s* LoadScriptBuffer(const char* name);
// Frees the contents and the record; the tokenizer's close callback.
void FreeScriptBuffer(script_buffer_s* buffer);

// {LoadScriptBuffer, FreeScriptBuffer, PluginPrintf}: what a plug-in's tokenizer is made with.
extern const tk_callbacks_s MAP_SCRIPT_CALLBACKS;
