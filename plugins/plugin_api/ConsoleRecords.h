#pragma once

#include <cstddef>
#include <cstdint>

// Console variables and commands, as the host table hands them to plug-ins. The records keep their
// field order; the pointer at the end of each is 8 bytes here, so each record grows by its padding.

struct cvar_s
{
    char name[256];
    char description[256];
    uint32_t hash;                 // ElfHash of the name
    int32_t ivalue;                // the string value through atol
    float fvalue;                  // the string value through atof
    char svalue[260];              // the string value
    void (*onChange)(cvar_s* var); // called after the console sets the value; null for none
};

struct con_cmd_s
{
    char name[256];
    char description[256];
    uint32_t hash;      // ElfHash of the name
    void (*function)(); // reads its words through ConArgv
};

static_assert(offsetof(cvar_s, description) == 256);
static_assert(offsetof(cvar_s, hash) == 512);
static_assert(offsetof(cvar_s, ivalue) == 516);
static_assert(offsetof(cvar_s, fvalue) == 520);
static_assert(offsetof(cvar_s, svalue) == 524);
static_assert(offsetof(cvar_s, onChange) == 784);
static_assert(sizeof(cvar_s) == 792);

static_assert(offsetof(con_cmd_s, description) == 256);
static_assert(offsetof(con_cmd_s, hash) == 512);
static_assert(offsetof(con_cmd_s, function) == 520);
static_assert(sizeof(con_cmd_s) == 528);
