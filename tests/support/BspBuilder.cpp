/*
 * Serializes the builder's public records into a compiled map. lumpBytes turns one lump's records
 * into bytes, or returns bytes set in their place. build lays the lumps after the header in
 * storedOrder, padding each start to 4 bytes, then writes the directory in lump-enum order. The
 * add helpers append vertices, edges, surfedges, faces and texture infos so that indices line up
 * across those vectors, and the three map factories compose them into small maps. Stated places,
 * bytes, texture count and texture offsets override only what they name; everything else is
 * computed.
 */
#include "tests/support/BspBuilder.h"

#include "core/common/ByteWriter.h"

namespace
{
// 4 bytes of version plus 15 directory entries of offset and length, 8 bytes each: 4 + 15 × 8 =
// 124.
constexpr size_t HEADER_SIZE = 124;

std::string Bytes(const ByteWriter& out)
{
    return std::string(out.bytes().begin(), out.bytes().end());
}

void WriteVector(ByteWriter& out, const Vector& v)
{
    out.write(v.x);
    out.write(v.y);
    out.write(v.z);
}

template <typename T, size_t N> void WriteArray(ByteWriter& out, const std::array<T, N>& values)
{
    for (T value : values)
        out.write(value);
}
} // namespace

int32_t BspBuilder::addPolygon(const std::vector<Vector>& corners, uint16_t plane, int16_t texinfo,
                               int32_t lightOffset)
{
    // Each corner becomes a new vertex, even when an equal one exists, so indices run on from the
    // current vertex count and must stay below 65536 to fit uint16_t.
    std::vector<uint16_t> indices;
    for (const Vector& corner : corners)
    {
        indices.push_back(static_cast<uint16_t>(vertexes.size()));
        vertexes.push_back(corner);
    }
    return addPolygonOf(indices, plane, texinfo, lightOffset);
}

int32_t BspBuilder::addPolygonOf(const std::vector<uint16_t>& corners, uint16_t plane, int16_t texinfo,
                                 int32_t lightOffset)
{
    // The face's surfedges are contiguous from here, one new edge per side.
    const auto firstSurfedge = static_cast<int32_t>(surfedges.size());
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i)
    {
        const uint16_t from = corners[i];
        // The last side wraps to the first corner, closing the polygon.
        const uint16_t to = corners[(i + 1) % n];
        const auto edge = static_cast<int32_t>(edges.size());
        // Directions alternate so both surfedge signs occur. Example for corners {5, 6, 7} with 10
        // edges already: edge 10 = (5, 6) as 10, edge 11 = (7, 6) as -11, edge 12 = (7, 5) as 12,
        // so walking each by its sign gives 5, 6, 7, back to 5.
        if (i % 2 == 0)
        {
            edges.push_back({from, to});
            surfedges.push_back(edge);
        }
        else
        {
            edges.push_back({to, from});
            surfedges.push_back(-edge);
        }
    }
    // Side 0 faces the plane's front; a caller needing the back changes side on the returned face.
    faces.push_back({plane, 0, firstSurfedge, static_cast<int16_t>(n), texinfo, lightOffset});
    return static_cast<int32_t>(faces.size() - 1);
}

int32_t BspBuilder::addTexinfo(const Vector& s, const Vector& t, int32_t texture, int32_t flags)
{
    // The fourth component of each axis is the texture offset, left 0.
    texinfos.push_back({{s.x, s.y, s.z, 0.0f}, {t.x, t.y, t.z, 0.0f}, texture, flags});
    return static_cast<int32_t>(texinfos.size() - 1);
}

std::string BspBuilder::textureLump() const
{
    ByteWriter out;
    // A stated count replaces only the count field; one offset is still written per record.
    out.write(m_textureCount.value_or(static_cast<int32_t>(miptex.size())));
    // Offsets count from the lump's start, past the count and the offset table: two 40-byte
    // headers get offsets 12 and 52.
    auto offset = static_cast<int32_t>(4 + 4 * miptex.size());
    for (size_t i = 0; i < miptex.size(); ++i)
    {
        const auto stated = m_textureOffsets.find(i);
        // A stated offset replaces the entry, but the running offset still advances, so later
        // textures keep their real places. An absent record writes -1 and takes no space.
        out.write(stated != m_textureOffsets.end() ? stated->second : miptex[i] ? offset : -1);
        if (miptex[i])
            offset += static_cast<int32_t>(miptex[i]->size());
    }
    for (const std::optional<std::string>& record : miptex)
    {
        if (record)
            out.writeBytes(record->data(), record->size());
    }
    return Bytes(out);
}

std::string BspBuilder::lumpBytes(Lump lump) const
{
    // Bytes set with setLumpBytes win for every lump, even ones with no records.
    if (const auto stated = m_bytes.find(lump); stated != m_bytes.end())
        return stated->second;
    ByteWriter out;
    switch (lump)
    {
    case ENTITIES:
        return entities;
    case LIGHTING:
        return lighting;
    case VISIBILITY:
        return visibility;
    case TEXTURES:
        // With no miptex records the lump is empty, and any stated texture count or offset is not
        // written.
        return miptex.empty() ? std::string() : textureLump();
    case PLANES:
        for (const Plane& plane : planes)
        {
            WriteVector(out, plane.normal);
            out.write(plane.distance);
            out.write(plane.type);
        }
        break;
    case VERTEXES:
        for (const Vector& vertex : vertexes)
            WriteVector(out, vertex);
        break;
    case EDGES:
        for (const std::array<uint16_t, 2>& edge : edges)
            WriteArray(out, edge);
        break;
    case SURFEDGES:
        for (int32_t surfedge : surfedges)
            out.write(surfedge);
        break;
    case TEXINFO:
        for (const Texinfo& info : texinfos)
        {
            WriteArray(out, info.s);
            WriteArray(out, info.t);
            out.write(info.texture);
            out.write(info.flags);
        }
        break;
    case FACES:
        for (const Face& face : faces)
        {
            out.write(face.plane);
            out.write(face.side);
            out.write(face.firstSurfedge);
            out.write(face.surfedgeCount);
            out.write(face.texinfo);
            out.write(uint32_t(0)); // light styles
            out.write(face.lightOffset);
        }
        break;
    case MARKSURFACES:
        for (uint16_t face : markSurfaces)
            out.write(face);
        break;
    case LEAFS:
        for (const Leaf& leaf : leafs)
        {
            out.write(leaf.contents);
            out.write(leaf.visibilityOffset);
            WriteArray(out, leaf.mins);
            WriteArray(out, leaf.maxs);
            out.write(leaf.firstMarkSurface);
            out.write(leaf.markSurfaceCount);
            out.write(uint32_t(0)); // ambient sound levels
        }
        break;
    case NODES:
        for (const Node& node : nodes)
        {
            out.write(node.plane);
            WriteArray(out, node.children);
            WriteArray(out, node.mins);
            WriteArray(out, node.maxs);
            out.write(node.firstFace);
            out.write(node.faceCount);
        }
        break;
    case CLIPNODES:
        for (const Clipnode& clipnode : clipnodes)
        {
            out.write(clipnode.plane);
            WriteArray(out, clipnode.children);
        }
        break;
    case MODELS:
        for (const Model& model : models)
        {
            WriteVector(out, model.mins);
            WriteVector(out, model.maxs);
            WriteVector(out, model.origin);
            WriteArray(out, model.headNodes);
            out.write(model.visibleLeafs);
            out.write(model.firstFace);
            out.write(model.faceCount);
        }
        break;
    // Not a real lump; yields empty bytes.
    case LUMP_COUNT:
        break;
    }
    return Bytes(out);
}

std::string BspBuilder::build() const
{
    std::string body;
    std::array<std::pair<int32_t, int32_t>, LUMP_COUNT> directory = {};
    // Bytes go into the body in storedOrder, but the directory is indexed by lump, so reordering
    // moves bytes without changing the header's entry order.
    for (int lump : storedOrder)
    {
        // Pads the body to a multiple of 4 before each lump. Because the 124-byte header is itself
        // a multiple of 4, every lump offset is aligned: 5 bytes of body grow to 8, and the next
        // lump starts at 132. Nothing pads after the last lump.
        body.resize((body.size() + 3) / 4 * 4, '\0');
        const std::string bytes = lumpBytes(static_cast<Lump>(lump));
        directory[lump] = {static_cast<int32_t>(HEADER_SIZE + body.size()),
                           static_cast<int32_t>(bytes.size())};
        body += bytes;
    }
    ByteWriter header;
    header.write(version);
    for (int lump = 0; lump < LUMP_COUNT; ++lump)
    {
        // A stated place replaces only the directory entry; the lump's bytes stay in the body
        // where they were laid out.
        const auto stated = m_places.find(lump);
        const auto [offset, length] = stated != m_places.end() ? stated->second : directory[lump];
        header.write(offset);
        header.write(length);
    }
    return Bytes(header) + body;
}

std::string MiptexHeader(const std::string& name, int32_t width, int32_t height)
{
    ByteWriter out;
    // Longer names are cut to 16 bytes and shorter ones zero-padded, for a record of 16 + 4 + 4 +
    // 16 = 40 bytes.
    const std::string field = name.substr(0, 16);
    out.writeBytes(field.data(), field.size());
    out.writeZeros(16 - field.size());
    out.write(width);
    out.write(height);
    out.writeZeros(16);
    return Bytes(out);
}

std::string DeluxeFile(const std::string& luxels)
{
    return std::string(8, '\0') + luxels;
}

BspBuilder BoxRoomBsp(float size)
{
    BspBuilder bsp;
    bsp.miptex.push_back(MiptexHeader("brick", 64, 64));
    const Vector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const int16_t floorInfo = static_cast<int16_t>(bsp.addTexinfo(x, -y, 0));
    const int16_t xWallInfo = static_cast<int16_t>(bsp.addTexinfo(y, -z, 0));
    const int16_t yWallInfo = static_cast<int16_t>(bsp.addTexinfo(x, -z, 0));
    // Planes 0-2 are the axes through the origin and 3-5 the same normals at distance size; face i
    // lies on plane i.
    for (const Vector& normal : {x, y, z})
        bsp.planes.push_back({normal, 0.0f, 0});
    for (const Vector& normal : {x, y, z})
        bsp.planes.push_back({normal, size, 0});
    const float s = size;
    // Near walls on planes 0-2, far walls on planes 3-5 seen from their back.
    const std::vector<std::vector<Vector>> corners = {
        {{0, 0, 0}, {0, s, 0}, {0, s, s}, {0, 0, s}}, {{0, 0, 0}, {0, 0, s}, {s, 0, s}, {s, 0, 0}},
        {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}}, {{s, 0, 0}, {s, 0, s}, {s, s, s}, {s, s, 0}},
        {{0, s, 0}, {s, s, 0}, {s, s, s}, {0, s, s}}, {{0, 0, s}, {0, s, s}, {s, s, s}, {s, 0, s}},
    };
    // infos[i % 3] gives faces on x planes the (y, -z) wall info, faces on y planes the (x, -z)
    // one, and faces on z planes the floor info.
    const int16_t infos[3] = {xWallInfo, yWallInfo, floorInfo};
    // One luxel per 16 units plus one along each axis: a size of 64 gives (64 / 16 + 1)² = 25
    // luxels, or 75 bytes per face, so face i's light starts at 75 i.
    const int32_t luxels = (static_cast<int32_t>(size) / 16 + 1) * (static_cast<int32_t>(size) / 16 + 1);
    for (int i = 0; i < 6; ++i)
    {
        const int32_t face = bsp.addPolygon(corners[size_t(i)], static_cast<uint16_t>(i), infos[i % 3],
                                            static_cast<int32_t>(bsp.lighting.size()));
        // The far walls lie on planes whose normals point out of the room, so they face their
        // plane's back.
        bsp.faces[size_t(face)].side = i < 3 ? 0 : 1;
        for (int32_t l = 0; l < luxels; ++l)
            bsp.lighting += std::string{char(10 * i), char(20 * i), char(30 * i)};
        bsp.markSurfaces.push_back(static_cast<uint16_t>(face));
    }
    const auto top = static_cast<int16_t>(size);
    // Leaf 0 has contents -2 and no faces; leaf 1, with contents -1, lists all six mark surfaces
    // and spans the box in 16-bit coordinates.
    bsp.leafs.push_back({-2, -1, {}, {}, 0, 0});
    bsp.leafs.push_back({-1, -1, {0, 0, 0}, {top, top, top}, 0, 6});
    // Negative children name leafs as -(child + 1), so -2 is leaf 1 and -1 is leaf 0.
    bsp.nodes.push_back({0, {-2, -1}, {0, 0, 0}, {top, top, top}, 0, 6});
    bsp.models.push_back({Vector(0, 0, 0), Vector(s, s, s), Vector(), {0, 0, 0, 0}, 1, 0, 6});
    return bsp;
}

BspBuilder HullOnlyBsp()
{
    BspBuilder bsp;
    bsp.entities =
        "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"info_player_start\"\n\"origin\" \"8 "
        "16 24\"\n}\n";
    bsp.planes.push_back({Vector(0, 0, 1), 0.0f, 2});
    // Compilers write edge 0, which no surfedge may name, even into a map without vertices.
    bsp.edges.push_back({0, 0});
    // A single lighting byte keeps the lump non-empty, though no face points into it.
    bsp.lighting = "\x7f";
    bsp.leafs.push_back({-2, -1, {}, {}, 0, 0});
    bsp.leafs.push_back({-1, -1, {}, {}, 0, 0});
    bsp.nodes.push_back({0, {-2, -1}, {}, {}, 0, 0});
    bsp.clipnodes.push_back({0, {-1, -2}});
    // Three models, each bounding 0 to 8 with no faces, head nodes 0 and one visible leaf.
    for (int i = 0; i < 3; ++i)
        bsp.models.push_back({Vector(0, 0, 0), Vector(8, 8, 8), Vector(), {}, 1, 0, 0});
    return bsp;
}

BspBuilder FloorGridBsp(int32_t count)
{
    BspBuilder bsp;
    bsp.miptex.push_back(MiptexHeader("floor", 32, 32));
    bsp.addTexinfo(Vector(1, 0, 0), Vector(0, -1, 0), 0);
    bsp.planes.push_back({Vector(0, 0, 1), 0.0f, 2});
    // Faces share the corners of one lattice, so that vertex indices stay below 65536.
    const int32_t columns = 256;
    // Rows round up: a count of 300 gives 2 rows over a lattice of 3 × 257 = 771 vertices, with
    // face 299 at column 43 of row 1.
    const int32_t rows = (count + columns - 1) / columns;
    for (int32_t row = 0; row <= rows; ++row)
    {
        for (int32_t column = 0; column <= columns; ++column)
            bsp.vertexes.emplace_back(float(column) * 32.0f, float(row) * 32.0f, 0.0f);
    }
    const auto corner = [&](int32_t column, int32_t row)
    { return static_cast<uint16_t>(row * (columns + 1) + column); };
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t column = i % columns;
        const int32_t row = i / columns;
        bsp.addPolygonOf({corner(column, row), corner(column + 1, row), corner(column + 1, row + 1),
                          corner(column, row + 1)},
                         0, 0, static_cast<int32_t>(bsp.lighting.size()));
        // A 32-unit face gets 32 / 16 + 1 = 3 luxels per side, 9 in all, which is 27 bytes; the
        // next face's light offset starts right after them.
        for (int l = 0; l < 9; ++l)
            bsp.lighting += std::string{char(i % 256), char(7), char(9)};
        bsp.markSurfaces.push_back(static_cast<uint16_t>(i));
    }
    // Face and mark-surface counts are 16-bit here. Vertex indices also limit rows to 254, so that
    // 255 × 257 - 1 = 65534 fits, which means count ≤ 65024.
    const auto faces = static_cast<uint16_t>(count);
    bsp.leafs.push_back({-2, -1, {}, {}, 0, 0});
    bsp.leafs.push_back({-1, -1, {}, {}, 0, faces});
    bsp.nodes.push_back({0, {-2, -1}, {}, {}, 0, faces});
    // The bounds cover whole rows, so a partial last row counts in full, and the grid is flat at z
    // 0.
    bsp.models.push_back(
        {Vector(0, 0, 0), Vector(float(columns) * 32.0f, float(rows) * 32.0f, 0), Vector(), {}, 1, 0, count});
    return bsp;
}
