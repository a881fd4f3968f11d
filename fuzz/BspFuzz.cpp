// Compiled maps (BSP version 30) as the render plug-in reads a world: every lump, the textures' names,
// the face extents, the lightmap atlas (its pages checked where they would be uploaded) and polygons.
// Then what drawing reads of a loaded world: every face's polygon with its texture and lightmap
// coordinates, and the face ranges of the models.

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/RenderHost.h"
#include "plugins/Pavrel/HL1Bsp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool hosted = (FuzzUseRenderHost(), true);
    (void)hosted;
    const std::string path = FuzzGameFile("maps/fuzz.bsp", FuzzBytes(data, size));
    RE_HL1Bsp world(path.c_str(), "maps/fuzz.bsp");
    if (!world.IsLoaded())
        return 0;
    const std::vector<re_bsp_face_s>& faces = world.Faces();
    for (const re_bsp_face_s& face : faces)
    {
        const std::vector<re_bsp_vertex_s>& vertices = face.polygon.vertices;
        if (vertices.size() > size_t(face.surfedgeCount))
            FuzzFail("polygon of %zu vertices from %d surfedges", vertices.size(), face.surfedgeCount);
        FuzzTouch(vertices.data(), vertices.size() * sizeof(re_bsp_vertex_s));
        FuzzTouch(face.plane, sizeof(*face.plane));
        FuzzTouch(face.texinfo->texture, sizeof(*face.texinfo->texture));
    }
    for (const re_bsp_model_s& model : world.Models())
    {
        if (model.firstFace < 0 || model.faceCount < 0 || size_t(model.firstFace) > faces.size() ||
            size_t(model.faceCount) > faces.size() - size_t(model.firstFace))
            FuzzFail("model faces %d + %d of %zu", model.firstFace, model.faceCount, faces.size());
    }
    return 0;
}
