/*
 * Builds the map model whole in its constructor. The .dlit file beside the map is read first, then
 * the map's own bytes, and both are held with free() as their deleter. Load refuses a wrong
 * version or a file shorter than the lump directory. It then runs the lump readers, each after the
 * lumps whose indices it checks, and allocates every face's atlas blocks and polygon before one
 * upload per atlas.
 */
#include "plugins/Pavrel/HL1Bsp.h"

#include "plugins/Pavrel/BspShared.h"
#include "plugins/Pavrel/ModelFile.h"
#include "plugins/mapframe/MapPluginApi.h"
#include "plugins/plugin_api/PluginApi.h"

#include <string>

namespace
{
// A .dlit file starts with 8 bytes of its own before the luxels.
constexpr size_t DELUXE_HEADER_SIZE = 8;
} // namespace

RE_HL1Bsp::RE_HL1Bsp(const char* path, const char* name) : RE_Model(path, name)
{
    // Read before the map so that Load can see m_deluxeSize and decide whether a deluxe atlas is
    // made.
    ReadDeluxeFile();
    void* bytes = nullptr;
    int32_t size = 0;
    ReadModelFile(path, name, &bytes, &size);
    if (!bytes)
        return;
    m_file.reset(static_cast<uint8_t*>(bytes));
    m_fileSize = static_cast<size_t>(size);
    // The shared BSP state is set up only after a load that passed every check.
    m_loaded = Load();
    if (m_loaded)
        RE_LoadBspShared();
}

RE_HL1Bsp::~RE_HL1Bsp()
{
    PluginApi* api = MapPlugin_Api();
    // Without the host API or its free function, no image is handed back.
    if (!api || !api->pApi_FreeImage)
        return;
    for (const re_bsp_texture_s& texture : m_textures)
    {
        if (texture.image)
            api->pApi_FreeImage(texture.image);
    }
}

void RE_HL1Bsp::ReadDeluxeFile()
{
    // The map's own text with its last three characters replaced: maps/c1a0.bsp gives maps/c1a0.dlit.
    std::string deluxe = Path();
    deluxe.resize(deluxe.size() >= 3 ? deluxe.size() - 3 : 0);
    deluxe += "dlit";
    void* bytes = nullptr;
    int32_t size = 0;
    ReadModelFile(deluxe.c_str(), deluxe.c_str(), &bytes, &size);
    m_deluxeFile.reset(static_cast<uint8_t*>(bytes));
    m_deluxeSize = static_cast<size_t>(size);
}

std::optional<ByteReader> RE_HL1Bsp::LumpBytes(Lump lump) const
{
    // Entry n follows the 4-byte version and takes 8 bytes, offset then length. LUMP_FACES, 7,
    // sits at bytes 60 to 67, and the 15th entry ends at HEADER_SIZE, 124, which Load checks
    // before any lump is read.
    ByteReader directory(m_file.get() + 4 + 8 * size_t(lump), 8);
    const int32_t offset = *directory.read<int32_t>();
    const int32_t length = *directory.read<int32_t>();
    if (length == 0)
        return ByteReader();
    if (offset < 0 || length < 0)
        return std::nullopt;
    return ByteReader(m_file.get(), m_fileSize).sub(uint64_t(offset), uint64_t(length));
}

std::optional<ByteReader> RE_HL1Bsp::Records(Lump lump, size_t size, size_t* count, const char* message,
                                             const char* text) const
{
    std::optional<ByteReader> bytes = LumpBytes(lump);
    // An empty lump divides evenly by any size and passes with count 0.
    if (!bytes || bytes->size() % size != 0)
    {
        Refuse(message, text);
        return std::nullopt;
    }
    *count = bytes->size() / size;
    return bytes;
}

bool RE_HL1Bsp::Refuse(const char* message, const char* text) const
{
    PluginPrintf(message, text);
    return false;
}

bool RE_HL1Bsp::Load()
{
    ByteReader file(m_file.get(), m_fileSize);
    // A file under 4 bytes has no version, skips this test and fails the size check next: a 2-byte
    // file gives no version, and 2 < 124.
    const std::optional<int32_t> version = file.read<int32_t>();
    if (version && *version != VERSION)
    {
        PluginPrintf("RE_HL1Bsp(): неподдерживаемая версия %d !", *version);
        return false;
    }
    if (m_fileSize < HEADER_SIZE)
        return Refuse("RE_HL1Bsp(): поврежденный заголовок в %s", Name());
    // The order matters: surfedges are checked against edges, texinfos against textures, faces
    // against planes, texinfos and surfedges, mark surfaces against faces, leafs against mark
    // surfaces, nodes against leafs, and submodels against faces. The && chain stops at the first
    // refusal.
    if (!(LoadVertexes() && LoadEdges() && LoadSurfedges() && LoadTextures() && LoadLighting() &&
          LoadPlanes() && LoadTexinfo() && LoadFaces() && LoadMarkSurfaces() && LoadVisibility() &&
          LoadLeafs() && LoadNodes() && LoadClipnodes() && LoadSubmodels()))
        return false;

    // No lighting gives a null pointer with size 0.
    m_lightmaps = std::make_unique<CLightDataLoader>(m_lighting.empty() ? nullptr : m_lighting.data(),
                                                     m_lighting.size());
    // The deluxe luxels start past the file's own header.
    if (m_deluxeSize >= DELUXE_HEADER_SIZE)
        m_deluxemaps = std::make_unique<CLightDataLoader>(m_deluxeFile.get() + DELUXE_HEADER_SIZE,
                                                          m_deluxeSize - DELUXE_HEADER_SIZE);
    // Every block is allocated before a single upload per atlas.
    for (re_bsp_face_s& face : m_faces)
    {
        m_lightmaps->AllocBlock(face, &face.lightmapPage);
        if (m_deluxemaps)
            m_deluxemaps->AllocBlock(face, &face.deluxePage);
        BuildSurfacePolygon(face);
    }
    m_lightmaps->UploadBlock();
    if (m_deluxemaps)
        m_deluxemaps->UploadBlock();
    return true;
}
