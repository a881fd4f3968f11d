#pragma once

#include "plugins/plugin_api/ConsoleRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// Console variables and commands. Anything may register them (plug-ins through the host table); the
// console window runs the lines the user types. Values survive restarts in vars.cfg in the program
// folder.

// One value saved in vars.cfg: the name's hash and its text.
struct cfgvars_s
{
    uint32_t hash;
    char value[256];
};
static_assert(sizeof(cfgvars_s) == 260);

// Empties the lists, makes the argument buffer and loads vars.cfg. The first call of start-up.
void ConInit();
// Replaces the saved values with the pairs of words read from vars.cfg; none when it is missing.
void ConLoadVarsCfg();
// Frees everything after writing vars.cfg. Near the end of shutdown.
void ConShutdown();
// Writes every variable, in registration order, as "name value" lines, when at least one exists.
void ConSaveVarsCfg();

// A new variable (value from vars.cfg when it was saved, otherwise the default), or the record already
// registered under the same name hash, unchanged. Callers that want a change callback set onChange.
cvar_s* ConRegisterVar(const char* name, const char* description, const char* defaultText);
// A new command, or the one already registered under the same name hash, unchanged.
con_cmd_s* ConRegisterCommand(const char* name, const char* description, void (*function)());

// Word n (from 0) of the line being run; an empty text past the last word.
const char* ConArgv(int n);

// Runs a typed line: a command by its first word, or a variable shown ("name") or set ("name value").
void ConExecuteLine(const char* line);
// The last line run, for recall; empty at start.
std::string ConLastLine();

// The help command: every variable and every command with its description.
void ConCmdHelp();

// One line of the completion list: the text shown and the name it completes to.
struct ConCompletion
{
    std::string text;
    std::string name;
};
// Every variable whose name contains the typed text (shown as "name = value"), then every such
// command (shown by name); case-sensitive, each group in registration order.
std::vector<ConCompletion> ConFindCompletions(const char* typed);
