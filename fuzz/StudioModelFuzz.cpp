// Studio models (MDL version 10) as the render plug-in reads them, with their companions: the input's
// tail names how many of its last bytes are the "T" texture file and the first sequence-group file.
//   [model][T file][group file][T size: uint32][group size: uint32]
// An input too short for the sizes, or whose sizes do not fit, is the model file alone.

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/RenderHost.h"
#include "plugins/Pavrel/StudioModel.h"

#include <cstring>

namespace
{
struct Parts
{
    std::string model, textures, group;
};

Parts Split(const uint8_t* data, size_t size)
{
    Parts parts{FuzzBytes(data, size), {}, {}};
    uint32_t sizes[2] = {};
    if (size < sizeof(sizes))
        return parts;
    memcpy(sizes, data + size - sizeof(sizes), sizeof(sizes));
    const size_t body = size - sizeof(sizes);
    if (uint64_t(sizes[0]) + sizes[1] > body)
        return parts;
    const size_t modelSize = body - sizes[0] - sizes[1];
    parts.model.assign(reinterpret_cast<const char*>(data), modelSize);
    parts.textures.assign(reinterpret_cast<const char*>(data) + modelSize, sizes[0]);
    parts.group.assign(reinterpret_cast<const char*>(data) + modelSize + sizes[0], sizes[1]);
    return parts;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool hosted = (FuzzUseRenderHost(), true);
    (void)hosted;
    const Parts parts = Split(data, size);
    const std::string path = FuzzGameFile("models/fuzz.mdl", parts.model);
    FuzzGameFile("models/fuzzT.mdl", parts.textures);
    FuzzGameFile("models/fuzz01.mdl", parts.group);
    RE_StudioModel model(path.c_str(), "models/fuzz.mdl");
    return 0;
}
