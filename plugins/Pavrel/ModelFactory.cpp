/*
 * Turns a model name's extension into a model class through a small table and creates the model,
 * leaving reading and building to that class.
 */
#include "plugins/Pavrel/ModelFactory.h"

#include "core/common/PathFunctions.h"
#include "plugins/Pavrel/HL1Bsp.h"
#include "plugins/Pavrel/HL1SpriteModel.h"
#include "plugins/Pavrel/ImageSpriteModel.h"
#include "plugins/Pavrel/StudioModel.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace
{
struct re_model_type_s
{
    char extension[32];
    int32_t type;
};

const re_model_type_s MODEL_TYPES[] = {
    {"png", RE_MODEL_TYPE_IMAGE_SPRITE}, {"jpg", RE_MODEL_TYPE_IMAGE_SPRITE},
    {"tga", RE_MODEL_TYPE_IMAGE_SPRITE}, {"spr", RE_MODEL_TYPE_SPRITE},
    {"bsp", RE_MODEL_TYPE_BSP},          {"mdl", RE_MODEL_TYPE_STUDIO},
};
} // namespace

RE_Model* RE_CreateModel(const char* path, const char* name)
{
    if (!name || !name[0])
        return nullptr;
    // The buffer is as long as the whole name plus its terminator.
    std::string extension(strlen(name) + 1, '\0');
    qe_path_extension(name, extension.data());
    for (const re_model_type_s& row : MODEL_TYPES)
    {
        // Compared regardless of case, so "MDL" and "mdl" pick the same row.
        if (strcasecmp(row.extension, extension.c_str()) != 0)
            continue;
        switch (row.type)
        {
        case RE_MODEL_TYPE_SPRITE:
            return new RE_HL1SpriteModel(path, name);
        case RE_MODEL_TYPE_STUDIO:
            return new RE_StudioModel(path, name);
        case RE_MODEL_TYPE_IMAGE_SPRITE:
            return new RE_ImageSpriteModel(path, name);
        // The only table rows left for this case are those of type RE_MODEL_TYPE_BSP.
        default:
            return new RE_HL1Bsp(path, name);
        }
    }
    return nullptr;
}
