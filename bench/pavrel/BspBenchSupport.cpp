/*
 * Provides the bench's GL setup. BenchContext creates a surface-less context and loads the GL
 * entry points. BenchLoadTexture uploads one small grey texture per texture name into a file-wide
 * map. The context's destructor deletes those textures before it destroys the context, so textures
 * should be loaded only while a BenchContext exists.
 */
#include "bench/pavrel/BspBenchSupport.h"

#include "engine/GLEntryPoints.h"

#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/TextureRecords.h"

#include <map>
#include <string>
#include <vector>

namespace
{
// The textures BenchLoadTexture made in the current context, by name.
std::map<std::string, PictavoImage> g_images;
} // namespace

BenchContext::BenchContext()
{
    qe_gl_context_params_s request{};
    descriptor = qe_gl_create_surfaceless_context(&request);
    qe_gl_load_entry_points();
}

BenchContext::~BenchContext()
{
    // The textures are deleted while the context still exists, because the GL calls need it.
    for (auto& [name, image] : g_images)
        glDeleteTextures(1, &image.texture);
    // Emptying the map lets the next context upload each name again; image pointers handed out
    // earlier refer to entries that no longer exist.
    g_images.clear();
    qe_gl_destroy_context(descriptor);
}

void BenchLoadTexture(qte_texture_s* texture)
{
    // try_emplace returns the existing entry for a name already seen, so each name is uploaded
    // once, and std::map keeps that entry's address fixed as others are added.
    auto [slot, made] = g_images.try_emplace(texture->name);
    PictavoImage& image = slot->second;
    if (made)
    {
        // The size already counts the new entry: the first name gets 199, the second 198, the
        // 100th 100, and the 101st 199 again.
        const std::vector<uint8_t> grey(16 * 16 * 4, uint8_t(200 - g_images.size() % 100));
        glGenTextures(1, &image.texture);
        glBindTexture(GL_TEXTURE_2D, image.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey.data());
        image.textureWidth = image.textureHeight = 16;
    }
    texture->image = &image;
}
