#pragma once

#include <cstdint>

// The PJW/ELF hash over a name's bytes taken as signed chars; every lookup by name compares these.
uint32_t ElfHash(const char* name);
