// The map files of the program's map-format plug-ins and of its own TQM format, each loaded into a new
// document through the serializer as the editor opens or imports it. One executable per format: the
// build names the plug-in, its identity and the file name the input is written under.

#include "fuzz/support/FuzzMaps.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
#ifdef FUZZ_PLUGIN
    static FuzzMaps maps(FUZZ_PLUGIN, FUZZ_PLUGIN_UID);
#else
    static FuzzMaps maps;
#endif
    maps.Load(data, size, FUZZ_FILE_NAME);
    return 0;
}
