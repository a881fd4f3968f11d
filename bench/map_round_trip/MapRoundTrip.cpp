// Reads a .map through a map-format plug-in and writes it back, as a designer's Import then Export
// does, in a process of its own: the plug-in is loaded by its exports and nothing of the editor is
// linked, so the process's time, peak memory and page faults are the plug-in's.
//   map_round_trip <plugin.so> <in.map> <out.map>
//   map_round_trip --benchmark-map <out.map>   writes the benchmarks' generated Valve-220 map
// Exit status 0 when the map was read and written.

#include "bench/plugins/ValveMapText.h"
#include "plugins/plugin_api/PluginApi.h"
#include "plugins/plugin_api/PluginExports.h"
#include "plugins/plugin_api/SerializerInterface.h"

#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <string_view>

namespace
{
void Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
}
void ProgressBegin(const char*, int32_t) {}
void ProgressStep(int32_t) {}
void ProgressEnd() {}

// The types in the order the host asks for them and hands them over.
constexpr int32_t LOAD_ORDER[] = {0, 2, 1, 5, 4, 3, 6};
constexpr int32_t SAVE_ORDER[] = {0, 2, 1, 4, 5, 3, 6};

int Fail(const char* what)
{
    fprintf(stderr, "map_round_trip: %s\n", what);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--benchmark-map")
    {
        std::string text = ValveMapText();
        FILE* file = fopen(argv[2], "wb");
        bool written = file && fwrite(text.data(), 1, text.size(), file) == text.size();
        written = file && fclose(file) == 0 && written;
        return written ? 0 : Fail("the benchmark map was not written");
    }
    if (argc != 4)
        return Fail("usage: map_round_trip <plugin.so> <in.map> <out.map>");
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return Fail(dlerror());
    auto copyApi = reinterpret_cast<Plugin_CopyApiFn>(dlsym(library, "Plugin_CopyApi"));
    auto getSI = reinterpret_cast<Plugin_GetSIFn>(dlsym(library, "Plugin_GetSI"));
    if (!copyApi || !getSI)
        return Fail("the library is no map-format plug-in");
    PluginApi api{};
    api.pApi_Print = Print;
    api.pApi_ProgressBegin = ProgressBegin;
    api.pApi_ProgressStep = ProgressStep;
    api.pApi_ProgressEnd = ProgressEnd;
    copyApi(&api);
    SerializerInterface* table = nullptr;
    getSI(&table);
    if (!table || !table->SI_Load || !table->SI_OpenWrite)
        return Fail("the plug-in cannot both read and write");

    // Import: the records stay in the plug-in until its next load.
    if (!table->SI_Load(argv[2]))
        return Fail("the map was not read");
    if (table->SI_SetDocument)
        table->SI_SetDocument(nullptr);
    DataBlock blocks[EXCHANGE_TYPE_COUNT] = {};
    for (int32_t type : LOAD_ORDER)
    {
        table->SI_SetDataType(type);
        table->SI_GetData(&blocks[type]);
        table->SI_ReleaseData(&blocks[type]);
    }
    table->SI_EndLoad();

    // A face read from a .map is a plane face whose full-precision points the writer writes back.
    // Export, with the records as the import handed them out.
    if (!table->SI_OpenWrite(argv[3]))
        return Fail("the output file cannot be made");
    if (table->SI_SetDocument)
        table->SI_SetDocument(nullptr);
    for (int32_t type : SAVE_ORDER)
    {
        table->SI_SetDataType(type);
        table->SI_PutData(blocks[type].data, blocks[type].bytes);
    }
    table->SI_CloseWrite();
    dlclose(library);
    return 0;
}
