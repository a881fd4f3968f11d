#pragma once

#include "core/common/ByteReader.h"
#include "plugins/Pavrel/BspRecords.h"
#include "plugins/Pavrel/LightDataLoader.h"
#include "plugins/Pavrel/Model.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct re_camera_s;

// A compiled Half-Life map (version 30): the world of a document (RE_LoadWorld) or a model of the
// cache. Built whole by its constructor: every lump read and checked, each face given its extents, its
// lightmap block (and deluxe block when a .dlit file lies beside the map) and its polygon. A map that
// is missing or fails a check is not loaded and draws nothing.
class RE_HL1Bsp : public RE_Model
{
public:
    static constexpr int32_t VERSION = 30;
    static constexpr size_t HEADER_SIZE = 124;

    enum Lump
    {
        LUMP_ENTITIES,
        LUMP_PLANES,
        LUMP_TEXTURES,
        LUMP_VERTEXES,
        LUMP_VISIBILITY,
        LUMP_NODES,
        LUMP_TEXINFO,
        LUMP_FACES,
        LUMP_LIGHTING,
        LUMP_CLIPNODES,
        LUMP_LEAFS,
        LUMP_MARKSURFACES,
        LUMP_EDGES,
        LUMP_SURFEDGES,
        LUMP_MODELS,
        LUMP_COUNT
    };

    // Reads the map at the path (or by name through the current game's files when the path is null).
    RE_HL1Bsp(const char* path, const char* name);
    // Gives the texture images back to the host and deletes the atlases' pages.
    ~RE_HL1Bsp() override;

    int32_t GetKind() const override { return RE_MODEL_KIND_SOLID; }
    int32_t GetType() const override { return RE_MODEL_TYPE_BSP; }

    bool IsLoaded() const { return m_loaded; }
    // The faces of model 0, in the frame's render mode: outlines with a cross at each centre in the
    // wireframe mode, otherwise textured and lightmapped (bumped when the map has a deluxe file).
    void DrawWorld();
    // The map as an entity's model: drawn at the record's origin in the record's render mode, its
    // bounds reported back.
    void Draw(qte_entity_render_s* entity) override;
    // The submodel the record's negative model index names, where it lies in the map moved by the
    // record's origin, with a magenta box around it. The first draw moves the origin to the submodel's
    // centre, once.
    void DrawSubmodel(qte_entity_render_s* entity);

    // The bytes of a lump of the file, as the directory places them; nothing when they lie outside
    // the file. Empty whatever its offset when its length is 0.
    std::optional<ByteReader> LumpBytes(Lump lump) const;

    const std::vector<re_bsp_plane_s>& Planes() const { return m_planes; }
    const std::vector<Vector>& Vertexes() const { return m_vertexes; }
    const std::vector<re_bsp_texture_s>& Textures() const { return m_textures; }
    const std::vector<re_bsp_texinfo_s>& Texinfos() const { return m_texinfos; }
    const std::vector<re_bsp_face_s>& Faces() const { return m_faces; }
    const std::vector<uint32_t>& MarkSurfaces() const { return m_markSurfaces; }
    const std::vector<re_bsp_leaf_s>& Leafs() const { return m_leafs; }
    const std::vector<re_bsp_node_s>& Nodes() const { return m_nodes; }
    const std::vector<re_bsp_clipnode_s>& Clipnodes() const { return m_clipnodes; }
    const std::vector<re_bsp_model_s>& Models() const { return m_models; }
    const std::vector<uint8_t>& Lighting() const { return m_lighting; }
    const std::vector<uint8_t>& Visibility() const { return m_visibility; }
    const CLightDataLoader* LightmapAtlas() const { return m_lightmaps.get(); }
    // Null without a deluxe file of at least its 8-byte header.
    const CLightDataLoader* DeluxeAtlas() const { return m_deluxemaps.get(); }

private:
    struct FreeBytes
    {
        void operator()(void* bytes) const { free(bytes); }
    };
    using FileBytes = std::unique_ptr<uint8_t, FreeBytes>;

    // Reads, checks and builds; false after a failed check's message.
    bool Load();
    void ReadDeluxeFile();
    // The lump's bytes when they lie in the file and hold whole records of the size, with *count set;
    // otherwise the message, formatted with the text, and nothing.
    std::optional<ByteReader> Records(Lump lump, size_t size, size_t* count, const char* message,
                                      const char* text) const;

    // Prints the message, formatted with the text, and answers false: the load ends.
    bool Refuse(const char* message, const char* text = nullptr) const;
    // A copy of the lump's bytes; the message when the lump lies outside the file.
    bool CopyLump(Lump lump, std::vector<uint8_t>& copy, const char* message) const;

    bool LoadVertexes();
    bool LoadEdges();
    bool LoadSurfedges();
    bool LoadTextures();
    bool LoadTexture(ByteReader lump, int32_t offset, re_bsp_texture_s& texture);
    bool LinkAnimations();
    bool LoadLighting();
    bool LoadPlanes();
    bool LoadTexinfo();
    bool LoadFaces();
    bool LoadMarkSurfaces();
    bool LoadVisibility();
    bool LoadLeafs();
    bool LoadNodes();
    bool SetParents();
    bool LoadClipnodes();
    bool LoadSubmodels();
    // The face's texture minimums and extents; false when one is not finite or does not fit 32 bits.
    bool CalcSurfaceExtents(re_bsp_face_s& face);
    void BuildSurfacePolygon(re_bsp_face_s& face);
    // Whether both vertices of every edge the face's surfedges name are vertices of the map.
    bool FaceEdgesInside(const re_bsp_face_s& face) const;
    // The vertex a surfedge starts at: the edge's first for e >= 0, else the second of edge -e.
    const Vector& SurfedgeVertex(int32_t surfedge) const;

    // Faces [first, first + count) in the frame's render mode, sky faces left out. The ways of drawing
    // are given at least one face to draw, and leave the state the last face alone would: texturing
    // on, unit 0 active, the other units off, the last face's textures bound, no program.
    void DrawFaces(int32_t first, int32_t count) const;
    void DrawOutlines(std::span<const re_bsp_face_s> faces, const re_camera_s* camera) const;
    void DrawFacesTextured(std::span<const re_bsp_face_s> faces) const;
    void DrawFacesBumped(std::span<const re_bsp_face_s> faces, const re_camera_s& camera) const;

    FileBytes m_file;
    size_t m_fileSize = 0;
    FileBytes m_deluxeFile;
    size_t m_deluxeSize = 0;

    std::vector<re_bsp_plane_s> m_planes;
    std::vector<Vector> m_vertexes;
    std::vector<re_bsp_edge_s> m_edges;
    std::vector<int32_t> m_surfedges;
    std::vector<re_bsp_texture_s> m_textures;
    // Stands in for the texture of an info without one.
    re_bsp_texture_s m_blankTexture;
    std::vector<re_bsp_texinfo_s> m_texinfos;
    std::vector<re_bsp_face_s> m_faces;
    std::vector<uint32_t> m_markSurfaces; // face indices
    std::vector<re_bsp_leaf_s> m_leafs;
    std::vector<re_bsp_node_s> m_nodes;
    std::vector<re_bsp_clipnode_s> m_clipnodes;
    std::vector<re_bsp_model_s> m_models;
    std::vector<uint8_t> m_lighting;
    std::vector<uint8_t> m_visibility;
    std::unique_ptr<CLightDataLoader> m_lightmaps;
    std::unique_ptr<CLightDataLoader> m_deluxemaps;
    bool m_loaded = false;
};
