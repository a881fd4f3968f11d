// Damaged compiled maps: each is the box room with one thing wrong, refused with its message, leaving
// no world and no image behind.

#include "tests/plugins/Pavrel/BspWorldFixture.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

namespace
{
using Lump = BspBuilder::Lump;

// 0x7ffffff0 is positive as an int32_t, but adding 16 or 124 passes INT32_MAX: 0x7ffffff0 + 16 is
// 0x80000000. Cases using it are refused only if offset and length are checked without that sum
// wrapping.
constexpr int32_t FAR = 0x7ffffff0;

// Messages are compared after formatting exactly as printed, spelling and spacing included, so
// each must match its loader's text byte for byte; the two spaces before %s in EDGES are part of
// it.
const char* const VERTEXES = "RE_HL1Bsp::LoadVertexes(): поврежеденный лумп в %s";
const char* const EDGES = "RE_HL1Bsp::LoadEdges(): поврежеденный лумп в  %s";
const char* const SURFEDGES = "RE_HL1Bsp::LoadSurfedges(): поврежденный лумп в %s";
const char* const TEXTURES = "RE_HL1Bsp::LoadTextures(): поврежденный лумп в %s";
const char* const LIGHTING = "RE_HL1Bsp::LoadLighting(): поврежденный лумп в %s";
const char* const PLANES = "RE_HL1Bsp::LoadPlanes(): поврежденный лумп в %s";
const char* const TEXINFO = "RE_HL1Bsp::LoadTexinfo: поврежденный лумп в %s";
const char* const FACES = "RE_HL1Bsp::LoadFaces: поврежденный лумп в %s";
const char* const MARKSURFACES = "RE_HL1Bsp::LoadMarkSurfaces(): поврежденный лумп в %s";
const char* const VISIBILITY = "RE_HL1Bsp::LoadVisibility(): поврежденный лумп в %s";
const char* const LEAFS = "RE_HL1Bsp::LoadLeafs(): поврежденный лумп в %s";
const char* const NODES = "RE_HL1Bsp::LoadNodes(): поврежденный лумп в %s";
const char* const CLIPNODES = "RE_HL1Bsp::LoadClipnodes(): поврежденный лумп в %s";
const char* const MODELS = "RE_HL1Bsp::LoadSubmodels(): поврежденный лумп в %s";

// The lump's records with one byte too many.
void OneByteMore(BspBuilder& bsp, Lump lump)
{
    // Appending one zero byte leaves the lump one byte past a whole number of records. For
    // example, a mark-surface lump of 2-byte uint16_t records becomes odd in length.
    bsp.setLumpBytes(lump, bsp.lumpBytes(lump) + '\0');
}

// One damaged map: records changes the builder before build() and file changes the built bytes
// afterwards. Either may be empty, and the test runs only the ones that are set.
struct Damage
{
    const char* name;
    std::function<void(BspBuilder&)> records; // before the build
    std::function<void(std::string&)> file;   // after it
    const char* message;                      // %s: the map's name (the path for planes)
};

// Each case starts from the box room and changes one thing. Messages without %s, such as the
// version and texture ones, are matched as written, because snprintf ignores the unused argument.
const Damage DAMAGES[] = {
    {"Version29", [](BspBuilder& bsp) { bsp.version = 29; }, {}, "RE_HL1Bsp(): неподдерживаемая версия 29 !"},
    {"FileShorterThanItsHeader",
     {},
     [](std::string& file) { file.resize(100); },
     "RE_HL1Bsp(): поврежденный заголовок в %s"},
    {"PlanesLumpOf21Bytes",
     [](BspBuilder& bsp) { bsp.setLumpBytes(Lump::PLANES, bsp.lumpBytes(Lump::PLANES).substr(0, 21)); },
     {},
     PLANES},
    {"LumpPastTheFileEnd", [](BspBuilder& bsp) { bsp.setLumpPlace(Lump::FACES, 124, FAR); }, {}, FACES},
    {"LumpAtANegativeOffset",
     [](BspBuilder& bsp) { bsp.setLumpPlace(Lump::VERTEXES, -4, 12); },
     {},
     VERTEXES},
    {"LumpOfNegativeLength", [](BspBuilder& bsp) { bsp.setLumpPlace(Lump::LEAFS, 124, -28); }, {}, LEAFS},
    {"LightingOutsideTheFile",
     [](BspBuilder& bsp) { bsp.setLumpPlace(Lump::LIGHTING, FAR, 16); },
     {},
     LIGHTING},
    {"VisibilityOutsideTheFile",
     [](BspBuilder& bsp) { bsp.setLumpPlace(Lump::VISIBILITY, FAR, 16); },
     {},
     VISIBILITY},
    {"TexturesOutsideTheFile",
     [](BspBuilder& bsp) { bsp.setLumpPlace(Lump::TEXTURES, FAR, 16); },
     {},
     TEXTURES},
    {"VertexesNotWhole", [](BspBuilder& bsp) { OneByteMore(bsp, Lump::VERTEXES); }, {}, VERTEXES},
    {"EdgesNotWhole", [](BspBuilder& bsp) { OneByteMore(bsp, Lump::EDGES); }, {}, EDGES},
    {"EdgeVertexPastTheVertexes",
     [](BspBuilder& bsp) { bsp.edges[3][1] = uint16_t(bsp.vertexes.size()); },
     {},
     EDGES},
    {"EdgeStartPastTheVertexes",
     [](BspBuilder& bsp) { bsp.edges[2][0] = uint16_t(bsp.vertexes.size()); },
     {},
     EDGES},
    {"SurfedgesNotWhole", [](BspBuilder& bsp) { OneByteMore(bsp, Lump::SURFEDGES); }, {}, SURFEDGES},
    {"SurfedgePastTheEdges",
     [](BspBuilder& bsp) { bsp.surfedges[0] = int32_t(bsp.edges.size()); },
     {},
     SURFEDGES},
    {"NegativeSurfedgePastTheEdges",
     [](BspBuilder& bsp) { bsp.surfedges[1] = -int32_t(bsp.edges.size()); },
     {},
     SURFEDGES},
    {"SurfedgeWithoutNegation",
     [](BspBuilder& bsp) { bsp.surfedges[1] = std::numeric_limits<int32_t>::min(); },
     {},
     SURFEDGES},
    {"TextureCountNegative", [](BspBuilder& bsp) { bsp.setTextureCount(-1); }, {}, TEXTURES},
    {"TextureOffsetsPastTheLump", [](BspBuilder& bsp) { bsp.setTextureCount(1000); }, {}, TEXTURES},
    {"MiptexHeaderPastTheLump", [](BspBuilder& bsp) { bsp.setTextureOffset(0, 20); }, {}, TEXTURES},
    {"MiptexAtANegativeOffset", [](BspBuilder& bsp) { bsp.setTextureOffset(0, -2); }, {}, TEXTURES},
    {"MiptexWidthZero", [](BspBuilder& bsp) { bsp.miptex[0] = MiptexHeader("brick", 0, 64); }, {}, TEXTURES},
    {"MiptexHeightNegative",
     [](BspBuilder& bsp) { bsp.miptex[0] = MiptexHeader("brick", 64, -16); },
     {},
     TEXTURES},
    {"MiptexWidth24",
     [](BspBuilder& bsp) { bsp.miptex[0] = MiptexHeader("brick", 24, 64); },
     {},
     "Текстура brick не кратна 16"},
    {"AnimationFrameNotADigitOrLetter",
     [](BspBuilder& bsp) { bsp.miptex.push_back(MiptexHeader("+xlava", 16, 16)); },
     {},
     "Плохая анимированная текстура +xlava, очень плохая"},
    {"AnimationFrameMissing",
     [](BspBuilder& bsp)
     {
         // Frames +0 and +2 with no +1 leave a gap in the sequence, and the expected message names
         // the first frame.
         bsp.miptex.push_back(MiptexHeader("+0lava", 16, 16));
         bsp.miptex.push_back(MiptexHeader("+2lava", 16, 16));
     },
     {},
     "Плохая анимированная текстура +0lava, очень плохая"},
    {"TexinfosNotWhole", [](BspBuilder& bsp) { OneByteMore(bsp, Lump::TEXINFO); }, {}, TEXINFO},
    {"TexinfoTexturePastTheTextures",
     [](BspBuilder& bsp) { bsp.texinfos[1].texture = 1; },
     {},
     "miptex >= numtextures"},
    {"TexinfoTextureNegative",
     [](BspBuilder& bsp) { bsp.texinfos[1].texture = -1; },
     {},
     "miptex >= numtextures"},
    {"FacesNotWhole", [](BspBuilder& bsp) { OneByteMore(bsp, Lump::FACES); }, {}, FACES},
    {"FacePlanePastThePlanes",
     [](BspBuilder& bsp) { bsp.faces[4].plane = uint16_t(bsp.planes.size()); },
     {},
     FACES},
    {"FaceTexinfoPastTheTexinfos",
     [](BspBuilder& bsp) { bsp.faces[4].texinfo = int16_t(bsp.texinfos.size()); },
     {},
     FACES},
    {"FaceTexinfoNegative", [](BspBuilder& bsp) { bsp.faces[4].texinfo = -1; }, {}, FACES},
    {"FaceOfTwoSurfedges", [](BspBuilder& bsp) { bsp.faces[4].surfedgeCount = 2; }, {}, FACES},
    {"FaceSurfedgesPastTheSurfedges", [](BspBuilder& bsp) { bsp.faces[5].surfedgeCount = 5; }, {}, FACES},
    {"FaceFirstSurfedgeNegative", [](BspBuilder& bsp) { bsp.faces[0].firstSurfedge = -1; }, {}, FACES},
    {"FaceExtentNotFinite",
     [](BspBuilder& bsp) { bsp.texinfos[0].s[3] = std::numeric_limits<float>::infinity(); },
     {},
     FACES},
    {"FaceExtentNotANumber",
     [](BspBuilder& bsp) { bsp.texinfos[0].t[3] = std::numeric_limits<float>::quiet_NaN(); },
     {},
     FACES},
    {"FaceExtentPast32Bits", [](BspBuilder& bsp) { bsp.texinfos[0].s[0] = 1e9f; }, {}, FACES},
    {"FaceTextureMinimumPast32Bits", [](BspBuilder& bsp) { bsp.texinfos[0].s[3] = -3e9f; }, {}, FACES},
    {"MarkSurfacesOfOddLength",
     [](BspBuilder& bsp) { OneByteMore(bsp, Lump::MARKSURFACES); },
     {},
     MARKSURFACES},
    {"MarkSurfaceEqualToTheFaceCount",
     [](BspBuilder& bsp) { bsp.markSurfaces[5] = uint16_t(bsp.faces.size()); },
     {},
     "RE_HL1Bsp::LoadMarkSurfaces(): недопустимый номер сурфейса"},
    {"LeafsNotWhole", [](BspBuilder& bsp) { OneByteMore(bsp, Lump::LEAFS); }, {}, LEAFS},
    {"LeafMarkSurfacesPastTheArray", [](BspBuilder& bsp) { bsp.leafs[1].markSurfaceCount = 7; }, {}, LEAFS},
    {"NodesNotWhole", [](BspBuilder& bsp) { OneByteMore(bsp, Lump::NODES); }, {}, NODES},
    {"NodePlanePastThePlanes",
     [](BspBuilder& bsp) { bsp.nodes[0].plane = int32_t(bsp.planes.size()); },
     {},
     NODES},
    {"NodeChildPastTheNodes", [](BspBuilder& bsp) { bsp.nodes[0].children[0] = 1; }, {}, NODES},
    {"NodeChildPastTheLeafs", [](BspBuilder& bsp) { bsp.nodes[0].children[1] = -3; }, {}, NODES},
    {"NodeFacesPastTheFaces", [](BspBuilder& bsp) { bsp.nodes[0].firstFace = 1; }, {}, NODES},
    {"NodeItsOwnChild", [](BspBuilder& bsp) { bsp.nodes[0].children[1] = 0; }, {}, NODES},
    {"NodeWithTwoParents",
     [](BspBuilder& bsp)
     {
         // Node 1 becomes a copy of node 0, and node 0 then points at node 1 through both
         // children, so node 1 is reached twice.
         bsp.nodes.push_back(bsp.nodes[0]);
         bsp.nodes[0].children = {1, 1};
     },
     {},
     NODES},
    {"ClipnodesNotWhole", [](BspBuilder& bsp) { OneByteMore(bsp, Lump::CLIPNODES); }, {}, CLIPNODES},
    {"ClipnodePlanePastThePlanes",
     [](BspBuilder& bsp) {
         // The appended clipnode names plane 6, past the box room's planes, while its children
         // stay negative.
         bsp.clipnodes.push_back({6, {-1, -2}});
     },
     {},
     CLIPNODES},
    {"ClipnodeChildPastTheClipnodes",
     [](BspBuilder& bsp) {
         // The appended clipnode's child 1 names a clipnode the file does not have.
         bsp.clipnodes.push_back({0, {1, -2}});
     },
     {},
     CLIPNODES},
    {"ModelsNotWhole", [](BspBuilder& bsp) { OneByteMore(bsp, Lump::MODELS); }, {}, MODELS},
    {"NoModels", [](BspBuilder& bsp) { bsp.models.clear(); }, {}, MODELS},
    {"ModelFacesPastTheFaces", [](BspBuilder& bsp) { bsp.models[0].faceCount = 7; }, {}, MODELS},
    {"ModelFirstFaceNegative", [](BspBuilder& bsp) { bsp.models[0].firstFace = -1; }, {}, MODELS},
};

// Fills the message's %s with the text in a 512-byte line; snprintf cuts anything longer.
std::string Format(const char* message, const std::string& text)
{
    char line[512];
    snprintf(line, sizeof(line), message, text.c_str());
    return line;
}
} // namespace

TEST_F(BspWorldTest, DamagedFilesAreRefusedWithTheirMessage)
{
    for (const Damage& damage : DAMAGES)
    {
        // Clears the host's records so the checks below see only what this case's load left.
        host.ClearRecords();
        BspBuilder bsp = BoxRoomBsp();
        if (damage.records)
            damage.records(bsp);
        std::string file = bsp.build();
        if (damage.file)
            damage.file(file);
        // Load hands back a world object even when the file is refused, so IsLoaded carries the
        // result.
        std::unique_ptr<RE_HL1Bsp> world = Load(file);
        EXPECT_FALSE(world->IsLoaded()) << damage.name;
        // Compares pointers, not text. Only cases using the PLANES constant itself expect the full
        // map path, and every other %s takes MAP_NAME.
        const std::string place = damage.message == PLANES ? MapPath() : MAP_NAME;
        EXPECT_TRUE(Printed(Format(damage.message, place))) << damage.name << ": " << host.AllPrints();
        // The world is destroyed before counting, so every texture it loaded must be freed by
        // then; equal counts mean none was kept.
        world.reset();
        EXPECT_EQ(host.freedImages.size(), host.loadedTextures.size()) << damage.name;
        EXPECT_TRUE(host.images.empty()) << damage.name << ": a world that failed asks for no bump picture";
    }
}

// The same damage through the engine's entry point: a refused world comes back as null, and the
// message names the path that was passed.
TEST_F(BspWorldTest, DamagedWorldIsNotReturned)
{
    BspBuilder bsp = BoxRoomBsp();
    // Cut to 21 bytes, not a whole number of plane records.
    bsp.setLumpBytes(Lump::PLANES, bsp.lumpBytes(Lump::PLANES).substr(0, 21));
    game.write(MAP_NAME, bsp.build());
    EXPECT_EQ(engine->RE_LoadWorld(MapPath().c_str()), nullptr);
    EXPECT_TRUE(Printed(Format(PLANES, MapPath())));
}
