// Studio models (MDL version 10) as the render plug-in reads them, with their companions: the input's
// tail names how many of its last bytes are the "T" texture file and the first sequence-group file.
//   [model][T file][group file][T size: uint32][group size: uint32]
// An input too short for the sizes, or whose sizes do not fit, is the model file alone.
// A model that loads is posed in every sequence at its first, middle and last frame, bones and vertices
// as a draw computes them without GL, so an index the load let through is found without a view.

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/RenderHost.h"
#include "plugins/Pavrel/StudioModel.h"
#include "plugins/plugin_api/EntityRenderRecord.h"

#include <algorithm>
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
    const std::vector<StudioSequence>& sequences = model.Tables().sequences;
    // A model without sequences is drawn in its rest pose.
    const size_t count = std::max<size_t>(sequences.size(), 1);
    for (size_t i = 0; i < count; ++i)
    {
        // The last frame a draw shows of a sequence that does not loop; one that loops wraps there.
        const float last = sequences.empty() ? 0.0f : static_cast<float>(sequences[i].frameCount) - 1.001f;
        for (const float frame : {0.0f, last / 2.0f, last})
        {
            qte_entity_render_s entity{};
            entity.sequence = static_cast<int32_t>(i);
            entity.frame = frame;
            model.PoseAndTransform(&entity);
            if (entity.sequence != static_cast<int32_t>(i))
                FuzzFail("sequence %zu of %zu was not posed", i, sequences.size());
        }
    }
    return 0;
}
