#pragma once

#include "core/common/MiniVector.h"

// Dollar-sign variables in command lines, such as "$map_path$map_name$map_ext".

struct qteCommandVariable_s
{
    // With the leading '$'; matched without regard to case.
    char m_szName[128];
    char m_szValue[512];
};

// Called for a variable word the table lacks, with the output buffer and the word.
using UnknownCommandVariable = void (*)(MiniVector<char>& out, const char* word);

enum class CommandQuoting
{
    // Values are inserted as they are (the export path, the preview text).
    None,
    // For text that /bin/sh runs: each inserted value is quoted for the shell context it lands in, so
    // no value can end a quote, substitute a command or start one.
    Shell,
};

// Appends source to out with every variable word replaced by its value. Words end before '"', '\'', '$',
// '.', '/', '\' and bytes 1 to 32, so "$game_path/maps" is the variable and "/maps". A variable that
// the table lacks goes to the callback, or is dropped without one. out stays zero-terminated after its
// count and has room for at least 1024 bytes.
void ExpandCommandVariables(const char* source, const MiniVector<qteCommandVariable_s>& variables,
                            MiniVector<char>& out, UnknownCommandVariable callback = nullptr,
                            CommandQuoting quoting = CommandQuoting::None);

// Appends the text as one word of /bin/sh, whatever it holds: single-quoted. out stays zero-terminated
// after its count.
void AppendShellWord(MiniVector<char>& out, const char* text, size_t length);

// Appends text up to its zero; out stays zero-terminated after its count.
void AppendToCharVector(MiniVector<char>& out, const char* text);
