#include "bench/pavrel/BspBenchSupport.h"

#include "engine/GLEntryPoints.h"

#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <vector>

BenchContext::BenchContext()
{
    qe_gl_context_params_s request{};
    descriptor = qe_gl_create_surfaceless_context(&request);
    qe_gl_load_entry_points();
}

BenchContext::~BenchContext()
{
    qe_gl_destroy_context(descriptor);
}

void BenchLoadTexture(qte_texture_s* texture)
{
    static PictavoImage image = []
    {
        PictavoImage made{};
        const std::vector<uint8_t> grey(16 * 16 * 4, 200);
        glGenTextures(1, &made.texture);
        glBindTexture(GL_TEXTURE_2D, made.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey.data());
        made.textureWidth = made.textureHeight = 16;
        return made;
    }();
    texture->image = &image;
}
