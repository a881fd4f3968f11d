#include "plugins/Pavrel/HL1Bsp.h"

RE_HL1Bsp::RE_HL1Bsp(const char* path, const char* name) : RE_Model(path, name) {}
