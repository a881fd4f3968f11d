// The world's lump readers: each checks its lump, and every index it keeps, before use.

#include "plugins/Pavrel/HL1Bsp.h"

#include "plugins/mapframe/MapPluginApi.h"

#include <cstring>

namespace
{
// Shared by LoadEdges and LoadFaces, which uses it for a face whose edge names a missing vertex.
const char* const EDGES_DAMAGED = "RE_HL1Bsp::LoadEdges(): поврежеденный лумп в  %s";

// Lumps whose records index others are read after them: a record's range [first, first + count) is
// checked against the array it indexes in 64 bits.
bool RangeInside(int64_t first, int64_t count, size_t size)
{
    // In 64 bits the sum cannot overflow: first 2147483647 with count 3 gives 2147483650, beyond
    // any array, and is refused. An empty range that ends at the array's end, first 10 and count 0
    // against size 10, passes.
    return first >= 0 && count >= 0 && first + count <= int64_t(size);
}

Vector ReadVector(ByteReader& bytes)
{
    // Three floats, x then y then z, 12 bytes. Each read is dereferenced unchecked, so the
    // caller's record size must cover them.
    Vector v;
    v.x = *bytes.read<float>();
    v.y = *bytes.read<float>();
    v.z = *bytes.read<float>();
    return v;
}

void ReadBounds(ByteReader& bytes, int16_t (&mins)[3], int16_t (&maxs)[3])
{
    // Six int16 values, 12 bytes: the three minimums, then the three maximums.
    for (int16_t& value : mins)
        value = *bytes.read<int16_t>();
    for (int16_t& value : maxs)
        value = *bytes.read<int16_t>();
}

} // namespace

bool RE_HL1Bsp::LoadVertexes()
{
    // A vertex record is 12 bytes, one ReadVector.
    size_t count = 0;
    std::optional<ByteReader> bytes =
        Records(LUMP_VERTEXES, 12, &count, "RE_HL1Bsp::LoadVertexes(): поврежеденный лумп в %s", Name());
    if (!bytes)
        return false;
    m_vertexes.resize(count);
    for (Vector& vertex : m_vertexes)
        vertex = ReadVector(*bytes);
    return true;
}

bool RE_HL1Bsp::LoadEdges()
{
    size_t count = 0;
    std::optional<ByteReader> bytes = Records(LUMP_EDGES, 4, &count, EDGES_DAMAGED, Name());
    if (!bytes)
        return false;
    // The vertices are checked for the edges the faces use (LoadFaces): edge 0 is a placeholder that
    // no face uses, and a map of clip hulls only has it as (0, 0) with no vertex at all.
    m_edges.resize(count);
    for (re_bsp_edge_s& edge : m_edges)
    {
        // Each record is two uint16 vertex indices, 4 bytes.
        edge.first = *bytes->read<uint16_t>();
        edge.second = *bytes->read<uint16_t>();
    }
    return true;
}

bool RE_HL1Bsp::FaceEdgesInside(const re_bsp_face_s& face) const
{
    // Relies on LoadFaces having checked the surfedge range and on LoadSurfedges having checked
    // every surfedge's edge, so both lookups stay inside their arrays.
    for (int32_t i = 0; i < face.surfedgeCount; ++i)
    {
        const int32_t surfedge = m_surfedges[size_t(face.firstSurfedge + i)];
        // The edge number is the magnitude: -5 and 5 both name edge 5.
        const re_bsp_edge_s& edge = m_edges[size_t(surfedge < 0 ? -int64_t(surfedge) : int64_t(surfedge))];
        if (edge.first >= m_vertexes.size() || edge.second >= m_vertexes.size())
            return false;
    }
    return true;
}

bool RE_HL1Bsp::LoadSurfedges()
{
    const char* message = "RE_HL1Bsp::LoadSurfedges(): поврежденный лумп в %s";
    size_t count = 0;
    // Each surfedge is a signed int32, 4 bytes, checked against edges already read.
    std::optional<ByteReader> bytes = Records(LUMP_SURFEDGES, 4, &count, message, Name());
    if (!bytes)
        return false;
    m_surfedges.resize(count);
    for (int32_t& surfedge : m_surfedges)
    {
        surfedge = *bytes->read<int32_t>();
        // In 64 bits: the lowest int32 has no negation.
        const int64_t edge = surfedge < 0 ? -int64_t(surfedge) : int64_t(surfedge);
        // With 10 edges, 9 and -9 pass, while 10 and -10 are refused.
        if (edge >= int64_t(m_edges.size()))

            return Refuse(message, Name());
    }
    return true;
}

bool RE_HL1Bsp::LoadLighting()
{
    // Kept as raw bytes of any length; a missing lighting lump gives an empty copy.
    return CopyLump(LUMP_LIGHTING, m_lighting, "RE_HL1Bsp::LoadLighting(): поврежденный лумп в %s");
}

bool RE_HL1Bsp::LoadPlanes()
{
    size_t count = 0;
    // A plane record is 20 bytes: normal (12), distance (4) and type as an int32 (4).
    std::optional<ByteReader> bytes =
        Records(LUMP_PLANES, 20, &count, "RE_HL1Bsp::LoadPlanes(): поврежденный лумп в %s", Path());
    if (!bytes)
        return false;
    m_planes.resize(count);
    for (re_bsp_plane_s& plane : m_planes)
    {
        plane.normal = ReadVector(*bytes);
        plane.distance = *bytes->read<float>();
        // Only the low byte of the type is kept.
        plane.type = static_cast<uint8_t>(*bytes->read<int32_t>());
        // Bit i is set when normal component i is negative: normal (-1, 0, -0.5) sets bits 0 and
        // 2, which gives 5.
        for (int i = 0; i < 3; ++i)
        {
            if (plane.normal[i] < 0.0f)
                plane.signBits |= uint8_t(1 << i);
        }
    }
    return true;
}

bool RE_HL1Bsp::LoadTexinfo()
{
    size_t count = 0;
    // 40 bytes: the s and t axes take the first 32 bytes as floats, then come the texture index
    // and flags as int32s.
    std::optional<ByteReader> bytes =
        Records(LUMP_TEXINFO, 40, &count, "RE_HL1Bsp::LoadTexinfo: поврежденный лумп в %s", Name());
    if (!bytes)
        return false;
    m_texinfos.resize(count);
    for (re_bsp_texinfo_s& info : m_texinfos)
    {
        for (float& value : info.s)
            value = *bytes->read<float>();
        for (float& value : info.t)
            value = *bytes->read<float>();
        const int32_t texture = *bytes->read<int32_t>();
        const int32_t flags = *bytes->read<int32_t>();
        info.texture = &m_blankTexture;
        // With no textures in the map, every info keeps the blank texture, and its texture index
        // and flags are neither checked nor kept.
        if (m_textures.empty())
            continue;
        // Textures are loaded first, so the index is checked against their count.
        if (texture < 0 || size_t(texture) >= m_textures.size())
            return Refuse("miptex >= numtextures");
        info.texture = &m_textures[size_t(texture)];
        info.flags = flags;
    }
    return true;
}

bool RE_HL1Bsp::LoadFaces()
{
    const char* message = "RE_HL1Bsp::LoadFaces: поврежденный лумп в %s";
    size_t count = 0;
    // 20 bytes: plane uint16, side int16, first surfedge int32, surfedge count int16, texinfo
    // int16, four style bytes and light offset int32.
    std::optional<ByteReader> bytes = Records(LUMP_FACES, 20, &count, message, Name());
    if (!bytes)
        return false;
    m_faces.resize(count);
    for (re_bsp_face_s& face : m_faces)
    {
        const uint16_t plane = *bytes->read<uint16_t>();
        const int16_t side = *bytes->read<int16_t>();
        face.firstSurfedge = *bytes->read<int32_t>();
        face.surfedgeCount = *bytes->read<int16_t>();
        const int16_t texinfo = *bytes->read<int16_t>();
        uint8_t styles[4];
        // The styles are read only to step over them.
        bytes->readBytes(styles, sizeof(styles));
        face.lightOffset = *bytes->read<int32_t>();
        // These checks come first because FaceEdgesInside indexes the surfedges by this range;
        // fewer than three surfedges make no polygon.
        if (plane >= m_planes.size() || texinfo < 0 || size_t(texinfo) >= m_texinfos.size() ||
            face.surfedgeCount < 3 ||
            !RangeInside(face.firstSurfedge, face.surfedgeCount, m_surfedges.size()))

            return Refuse(message, Name());
        // A vertex index past the vertices is the edges' damage, reported as such.
        if (!FaceEdgesInside(face))
            return Refuse(EDGES_DAMAGED, Name());
        face.plane = &m_planes[plane];
        face.texinfo = &m_texinfos[size_t(texinfo)];
        // A nonzero side marks the face as seen from the back of its plane.
        face.flags = side != 0 ? RE_BSP_FACE_BACK : 0;
        // The texture pointer always exists, real or blank. A sky texture replaces every flag with
        // the sky flag alone, the back flag included. LoadLeafs later clears the flags of faces
        // that leafs of contents other than -1 list.
        if (strncmp(face.texinfo->texture->name, "sky", 3) == 0)
            face.flags = RE_BSP_FACE_SKY;
        // Runs only after the face's plane and texinfo pointers are set.
        if (!CalcSurfaceExtents(face))

            return Refuse(message, Name());
    }
    return true;
}

bool RE_HL1Bsp::LoadMarkSurfaces()
{
    size_t count = 0;
    // Each mark surface is a 2-byte uint16 face index, widened to 32 bits and checked against
    // faces already read.
    std::optional<ByteReader> bytes = Records(
        LUMP_MARKSURFACES, 2, &count, "RE_HL1Bsp::LoadMarkSurfaces(): поврежденный лумп в %s", Name());
    if (!bytes)
        return false;
    m_markSurfaces.resize(count);
    for (uint32_t& face : m_markSurfaces)
    {
        face = *bytes->read<uint16_t>();
        if (face >= m_faces.size())
            return Refuse("RE_HL1Bsp::LoadMarkSurfaces(): недопустимый номер сурфейса");
    }
    return true;
}

bool RE_HL1Bsp::LoadVisibility()
{
    return CopyLump(LUMP_VISIBILITY, m_visibility, "RE_HL1Bsp::LoadVisibility(): поврежденный лумп в %s");
}

bool RE_HL1Bsp::CopyLump(Lump lump, std::vector<uint8_t>& copy, const char* message) const
{
    // Unlike Records, this takes a lump of any length whole.
    const std::optional<ByteReader> bytes = LumpBytes(lump);
    if (!bytes)
        return Refuse(message, Name());
    copy.assign(bytes->data(), bytes->data() + bytes->size());
    return true;
}

bool RE_HL1Bsp::LoadLeafs()
{
    const char* message = "RE_HL1Bsp::LoadLeafs(): поврежденный лумп в %s";
    size_t count = 0;
    // 28 bytes: contents and visibility offset as int32s, 12 bytes of bounds, first mark surface
    // and count as uint16s, and four ambient bytes.
    std::optional<ByteReader> bytes = Records(LUMP_LEAFS, 28, &count, message, Name());
    if (!bytes)
        return false;
    m_leafs.resize(count);
    for (re_bsp_leaf_s& leaf : m_leafs)
    {
        leaf.contents = *bytes->read<int32_t>();
        const int32_t visibility = *bytes->read<int32_t>();
        ReadBounds(*bytes, leaf.mins, leaf.maxs);
        leaf.firstMarkSurface = *bytes->read<uint16_t>();
        leaf.markSurfaceCount = *bytes->read<uint16_t>();
        uint8_t ambient[4];
        // The ambient bytes are read only to step over them.
        bytes->readBytes(ambient, sizeof(ambient));
        if (!RangeInside(leaf.firstMarkSurface, leaf.markSurfaceCount, m_markSurfaces.size()))

            return Refuse(message, Name());
        // An offset outside the lump is read as none, like -1.
        if (visibility >= 0 && size_t(visibility) < m_visibility.size())
            leaf.visibility = m_visibility.data() + visibility;
        // Faces listed only by leafs of contents -1 keep the flags LoadFaces gave them; any other
        // leaf that lists a face clears all of its flags.
        if (leaf.contents == -1)
            continue;
        // In range because of the check above and the check LoadMarkSurfaces makes on each face
        // index.
        for (uint32_t i = 0; i < leaf.markSurfaceCount; ++i)
            m_faces[m_markSurfaces[leaf.firstMarkSurface + i]].flags = 0;
    }
    return true;
}

bool RE_HL1Bsp::LoadNodes()
{
    const char* message = "RE_HL1Bsp::LoadNodes(): поврежденный лумп в %s";
    size_t count = 0;
    // 24 bytes: plane int32, two int16 children, 12 bytes of bounds, and first face and face count
    // as uint16s.
    std::optional<ByteReader> bytes = Records(LUMP_NODES, 24, &count, message, Name());
    if (!bytes)
        return false;
    m_nodes.resize(count);
    for (re_bsp_node_s& node : m_nodes)
    {
        const int32_t plane = *bytes->read<int32_t>();
        bool childrenInside = true;
        for (int32_t& child : node.children)
        {
            child = *bytes->read<int16_t>();
            // The array is sized before reading, so a child may name a later node. A negative
            // child c names leaf -(c + 1): -1 is leaf 0 and -3 is leaf 2.
            childrenInside &=
                child >= 0 ? size_t(child) < m_nodes.size() : size_t(-(child + 1)) < m_leafs.size();
        }
        ReadBounds(*bytes, node.mins, node.maxs);
        node.firstFace = *bytes->read<uint16_t>();
        node.faceCount = *bytes->read<uint16_t>();
        if (plane < 0 || size_t(plane) >= m_planes.size() || !childrenInside ||
            !RangeInside(node.firstFace, node.faceCount, m_faces.size()))

            return Refuse(message, Name());
        node.plane = &m_planes[size_t(plane)];
    }
    // A failed parent walk is reported with the same message.
    return SetParents() || Refuse(message, Name());
}

bool RE_HL1Bsp::SetParents()
{
    if (m_nodes.empty())
        return true;
    // Walked with a stack of its own: a tree as deep as the file likes cannot exhaust the thread's, and
    // a node met twice (a cycle, or a node with two parents) is refused.
    std::vector<bool> met(m_nodes.size(), false);
    // Node 0 is the root and is given no parent here; only the nodes and leafs reachable from it
    // are given one.
    std::vector<int32_t> pending = {0};
    met[0] = true;
    while (!pending.empty())
    {
        const int32_t parent = pending.back();
        pending.pop_back();
        for (const int32_t child : m_nodes[size_t(parent)].children)
        {
            if (child < 0)
            {
                // Leafs are not marked, so a leaf under two nodes keeps the parent written last.
                m_leafs[size_t(-(child + 1))].parent = parent;
                continue;
            }
            // A child that is node 0 is refused too, because the root is marked before the walk
            // starts.
            if (met[size_t(child)])
                return false;
            met[size_t(child)] = true;
            m_nodes[size_t(child)].parent = parent;
            pending.push_back(child);
        }
    }
    return true;
}

bool RE_HL1Bsp::LoadClipnodes()
{
    const char* message = "RE_HL1Bsp::LoadClipnodes(): поврежденный лумп в %s";
    size_t count = 0;
    // 8 bytes: a plane int32 and two int16 children.
    std::optional<ByteReader> bytes = Records(LUMP_CLIPNODES, 8, &count, message, Name());
    if (!bytes)
        return false;
    m_clipnodes.resize(count);
    for (re_bsp_clipnode_s& clipnode : m_clipnodes)
    {
        clipnode.plane = *bytes->read<int32_t>();
        bool inside = clipnode.plane >= 0 && size_t(clipnode.plane) < m_planes.size();
        for (int16_t& child : clipnode.children)
        {
            // A negative child is a contents value, not an index.
            child = *bytes->read<int16_t>();
            // The count is fixed before reading, so a child may name a later clipnode.
            inside &= child < 0 || size_t(child) < m_clipnodes.size();
        }
        if (!inside)

            return Refuse(message, Name());
    }
    return true;
}

bool RE_HL1Bsp::LoadSubmodels()
{
    const char* message = "RE_HL1Bsp::LoadSubmodels(): поврежденный лумп в %s";
    size_t count = 0;
    // 64 bytes: mins, maxs and origin (12 bytes each), four int32 head nodes, then visible leafs,
    // first face and face count as int32s.
    std::optional<ByteReader> bytes = Records(LUMP_MODELS, 64, &count, message, Name());
    if (!bytes)
        return false;
    // Model 0 is the world drawn.
    if (count == 0)
        return Refuse(message, Name());
    m_models.resize(count);
    for (re_bsp_model_s& model : m_models)
    {
        // The bounds grow by one unit each way: mins (0, 0, 0) and maxs (64, 64, 64) become (-1,
        // -1, -1) and (65, 65, 65).
        model.mins = ReadVector(*bytes) - Vector(1, 1, 1);
        model.maxs = ReadVector(*bytes) + Vector(1, 1, 1);
        model.origin = ReadVector(*bytes);
        for (int32_t& node : model.headNodes)
            node = *bytes->read<int32_t>();
        model.visibleLeafs = *bytes->read<int32_t>();
        model.firstFace = *bytes->read<int32_t>();
        model.faceCount = *bytes->read<int32_t>();
        // The face range must lie inside the faces, since DrawFaces builds a span over it as it
        // stands.
        if (!RangeInside(model.firstFace, model.faceCount, m_faces.size()))

            return Refuse(message, Name());
    }
    return true;
}
