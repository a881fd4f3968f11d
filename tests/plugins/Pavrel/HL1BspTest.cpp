// Compiled maps read as worlds: what a sound file becomes, the cases real files show, and the images
// a world takes from the host and gives back.

#include "plugins/Pavrel/BspShared.h"
#include "plugins/Pavrel/GameContexts.h"
#include "tests/plugins/Pavrel/BspWorldFixture.h"
#include "tests/support/WadBuilder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using testing::ElementsAre;

namespace
{
// The box room's texture infos, in the order it adds them.
constexpr size_t FLOOR_INFO = 0;
// The floor's position among the box room's six faces; the coordinate, extent and blank-texture
// tests below all read this face.
constexpr size_t FLOOR_FACE = 2;

// Counts how often the host recorded this image as given back: 0 means it is still held, 1 is the
// expected single release, and more would mean a double release.
size_t TimesFreed(const PluginTestHost& host, const PictavoImage* image)
{
    return size_t(std::count(host.freedImages.begin(), host.freedImages.end(), image));
}
} // namespace

// No game is set, so the world loads through the host's files alone and the current context stays
// null.
TEST_F(BspWorldTest, BoxRoomLoadsFromDiskBeforeAnyGame)
{
    BspBuilder bsp = BoxRoomBsp();
    game.write(MAP_NAME, bsp.build());
    auto* world = static_cast<RE_HL1Bsp*>(engine->RE_LoadWorld(MapPath().c_str()));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(RE_CurrentContext(), nullptr);

    EXPECT_EQ(world->Faces().size(), 6u);
    EXPECT_EQ(world->Planes().size(), 6u);
    EXPECT_EQ(world->Leafs().size(), 2u);
    EXPECT_EQ(world->Nodes().size(), 1u);
    ASSERT_EQ(world->Models().size(), 1u);
    // The model box reaches one unit past the room's 0..64 corners on every axis.
    EXPECT_EQ(world->Models()[0].mins, Vector(-1, -1, -1));
    EXPECT_EQ(world->Models()[0].maxs, Vector(65, 65, 65));
    // The single node is the root, marked by parent -1, and the non-empty leaf 1 hangs from it.
    EXPECT_EQ(world->Leafs()[1].parent, 0);
    EXPECT_EQ(world->Nodes()[0].parent, -1);
    EXPECT_EQ(world->Faces()[3].flags, RE_BSP_FACE_BACK) << "an empty leaf keeps its faces' flags";
    // Sign bits 0 say plane 0's normal has no negative component.
    EXPECT_EQ(world->Planes()[0].signBits, 0);
    EXPECT_THAT(host.loadedTextures, ElementsAre("brick"));
    const re_bsp_texture_s& brick = world->Textures()[0];
    ASSERT_NE(brick.image, nullptr);
    // The GL name is taken from the host image, so the image is the one handle that owns it.
    EXPECT_EQ(brick.glTexture, brick.image->texture);
    EXPECT_NE(brick.glTexture, 0u);
    for (const re_bsp_face_s& face : world->Faces())
        EXPECT_EQ(face.polygon.vertices.size(), 4u);
    // The shared bump picture is asked for by name, through the host's files.
    ASSERT_EQ(host.images.size(), 1u);
    EXPECT_EQ(host.images[0].name, "bump.tga");
    // No bytes are handed over: the host has to find the picture from its name.
    EXPECT_TRUE(host.images[0].bytes.empty());
    EXPECT_EQ(RE_BumpImage(), host.images[0].image);
    EXPECT_EQ(RE_BspProgram(), nullptr) << "no game, no program";
    engine->RE_FreeWorld(world);
}

// Adds a second real texture and a missing miptex slot, so the world holds two images and one null
// to release.
TEST_F(BspWorldTest, FreeingTheWorldGivesEachTextureImageBackOnce)
{
    BspBuilder bsp = BoxRoomBsp();
    bsp.miptex.push_back(MiptexHeader("stone", 16, 16));
    bsp.miptex.push_back(std::nullopt);
    game.write(MAP_NAME, bsp.build());
    ReWorldHandle world = engine->RE_LoadWorld(MapPath().c_str());
    ASSERT_NE(world, nullptr);
    // A copy is taken because the world's own vector goes away with RE_FreeWorld.
    const std::vector<re_bsp_texture_s> textures = static_cast<RE_HL1Bsp*>(world)->Textures();
    // Setting a game with this world makes it current, which lets the test check that freeing it
    // clears the current world.
    const qte_re_game_s record = Game("Half-Life", "mod", world);
    engine->RE_SetGame(&record);
    ASSERT_EQ(RE_CurrentWorld(), world);

    engine->RE_FreeWorld(world);
    EXPECT_EQ(RE_CurrentWorld(), nullptr);
    ASSERT_EQ(textures.size(), 3u);
    EXPECT_EQ(TimesFreed(host, textures[0].image), 1u);
    EXPECT_EQ(TimesFreed(host, textures[1].image), 1u);
    // A missing miptex gets no image, so there is nothing to give back for it.
    EXPECT_EQ(textures[2].image, nullptr);
    // Two releases: brick and stone.
    EXPECT_EQ(host.freedImages.size(), 2u) << "the bump picture stays for the next world";
}

// While the program closes the host gives no world back: those still held go with the shutdown, once.
TEST_F(BspWorldTest, WorldsNeverGivenBackGoWithTheShutdown)
{
    game.write(MAP_NAME, BoxRoomBsp().build());
    ReWorldHandle kept = engine->RE_LoadWorld(MapPath().c_str());
    // Two loads of the same file get separate brick images, each released on its own.
    ReWorldHandle freed = engine->RE_LoadWorld(MapPath().c_str());
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(freed, nullptr);
    const PictavoImage* keptBrick = static_cast<RE_HL1Bsp*>(kept)->Textures()[0].image;
    const PictavoImage* freedBrick = static_cast<RE_HL1Bsp*>(freed)->Textures()[0].image;
    const qte_re_game_s record = Game("Half-Life", "mod", kept);
    engine->RE_SetGame(&record);
    engine->RE_FreeWorld(freed);
    // Freeing one world leaves the other world's images alone.
    EXPECT_EQ(TimesFreed(host, keptBrick), 0u);

    engine->RE_Shutdown();
    EXPECT_EQ(TimesFreed(host, keptBrick), 1u);
    // The world freed before the shutdown is not released a second time.
    EXPECT_EQ(TimesFreed(host, freedBrick), 1u);
    EXPECT_EQ(RE_CurrentWorld(), nullptr);
    // A second shutdown has nothing left to release.
    engine->RE_Shutdown();
    EXPECT_EQ(TimesFreed(host, keptBrick), 1u);
}

// Each load asks the host for a fresh bump image and releases the one before it; destroying a
// world does not release it.
TEST_F(BspWorldTest, EachWorldReplacesTheBumpImageAndShutdownGivesTheLastBack)
{
    const std::string bytes = BoxRoomBsp().build();
    std::unique_ptr<RE_HL1Bsp> first = Load(bytes);
    std::unique_ptr<RE_HL1Bsp> second = Load(bytes);
    ASSERT_EQ(host.images.size(), 2u);
    EXPECT_EQ(TimesFreed(host, host.images[0].image), 1u);
    EXPECT_EQ(RE_BumpImage(), host.images[1].image);
    first.reset();
    second.reset();
    // Both worlds are gone, yet the last bump image is still held until the shutdown.
    EXPECT_EQ(TimesFreed(host, host.images[1].image), 0u);
    engine->RE_Shutdown();
    EXPECT_EQ(TimesFreed(host, host.images[1].image), 1u);
    EXPECT_EQ(RE_BumpImage(), nullptr);
}

// The first test gets a null program without a game, so here the shaders are installed and the
// game is set before the world loads.
TEST_F(BspWorldTest, ProgramIsFoundInTheCurrentGame)
{
    InstallBspShaders();
    const qte_re_game_s record = Game("Half-Life");
    engine->RE_SetGame(&record);
    std::unique_ptr<RE_HL1Bsp> world = Load(BoxRoomBsp());
    ASSERT_TRUE(world->IsLoaded());
    EXPECT_EQ(RE_BspProgram(), RE_CurrentContext()->FindProgram("normal_mapping_bsp"));
    EXPECT_NE(RE_BspProgram(), nullptr);
}

TEST_F(BspWorldTest, CoordinatesOfAFloorFaceOnKnownAxes)
{
    // The host reports every texture as 64 by 32, which sets the divisors for the texture
    // coordinates below.
    host.textureWidth = 64;
    host.textureHeight = 32;
    std::unique_ptr<RE_HL1Bsp> world = Load(BoxRoomBsp());
    ASSERT_TRUE(world->IsLoaded());
    const re_bsp_face_s& floor = world->Faces()[FLOOR_FACE];
    EXPECT_EQ(floor.textureMins[0], 0);
    // The floor's t axis runs negative over the room, so its minimum lands at -64 while s starts
    // at 0.
    EXPECT_EQ(floor.textureMins[1], -64);
    EXPECT_EQ(floor.extents[0], 64);
    EXPECT_EQ(floor.extents[1], 64);
    // Blocks of 5 x 5 luxels side by side: the floor is the third.
    EXPECT_EQ(floor.atlasS, 10);
    EXPECT_EQ(floor.atlasT, 0);
    EXPECT_EQ(world->Textures()[0].width, 64);
    EXPECT_EQ(world->Textures()[0].height, 32);
    // Corner (64, 64, 0): ds = 64, dt = -64.
    const re_bsp_vertex_s& corner = floor.polygon.vertices[2];
    EXPECT_EQ(corner.position, Vector(64, 64, 0));
    // textureS is ds divided by the width: 64 / 64 = 1.
    EXPECT_FLOAT_EQ(corner.textureS, 64.0f / 64.0f);
    // textureT is flipped: 1 - dt / height = 1 - (-64 / 32) = 3.
    EXPECT_FLOAT_EQ(corner.textureT, 1.0f - -64.0f / 32.0f);
    // (ds - textureMins[0] + atlasS * 16 + 8) / 16384: 64 - 0 + 160 + 8 = 232, where the 8 puts
    // the sample at a luxel's middle.
    EXPECT_FLOAT_EQ(corner.lightmapS, (64.0f - 0.0f + 10 * 16 + 8) / 16384.0f);
    // Same rule on t: -64 - (-64) + 0 + 8 = 8.
    EXPECT_FLOAT_EQ(corner.lightmapT, (-64.0f + 64.0f + 0 * 16 + 8) / 16384.0f);
}

TEST_F(BspWorldTest, ExtentsSnapOutwardsToTheSixteenUnitGrid)
{
    struct Case
    {
        float offset;
        int32_t mins;
        int32_t extent;
    } cases[] = {{0.0f, 0, 64}, {5.0f, 0, 80}, {-3.0f, -16, 80}, {16.0f, 16, 64}, {-16.5f, -32, 80}};
    for (const Case& c : cases)
    {
        BspBuilder bsp = BoxRoomBsp();
        // s[3] is the offset added to every s value on the floor's texture info.
        bsp.texinfos[FLOOR_INFO].s[3] = c.offset;
        std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
        ASSERT_TRUE(world->IsLoaded()) << c.offset;
        EXPECT_EQ(world->Faces()[FLOOR_FACE].textureMins[0], c.mins) << c.offset;
        EXPECT_EQ(world->Faces()[FLOOR_FACE].extents[0], c.extent) << c.offset;
    }
}

TEST_F(BspWorldTest, BadSurfaceExtentsOnlyWarnOnFacesWithTheLimit)
{
    for (int32_t flags : {int32_t(0), int32_t(RE_BSP_TEXINFO_NO_EXTENT_LIMIT)})
    {
        // Records are cleared so Printed sees only this pass's output.
        host.ClearRecords();
        // A room 272 units across gives 272-unit extents, large enough to warn unless the texture
        // info carries RE_BSP_TEXINFO_NO_EXTENT_LIMIT.
        BspBuilder bsp = BoxRoomBsp(272.0f);
        for (BspBuilder::Texinfo& info : bsp.texinfos)
            info.flags = flags;
        std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
        ASSERT_TRUE(world->IsLoaded()) << flags;
        EXPECT_EQ(world->Faces()[0].extents[0], 272);
        EXPECT_EQ(Printed("Bad surface extents"), flags == 0) << flags;
    }
}

TEST_F(BspWorldTest, AnimationGroupsLinkTheirFramesAndTheAlternateSequence)
{
    BspBuilder bsp = BoxRoomBsp();
    // The textures take indexes 1..4 after brick: two lava frames, one alternate lava frame, and a
    // one-frame slime group.
    for (const char* name : {"+1lava", "+alava", "+0lava", "+0slime"})
        bsp.miptex.push_back(MiptexHeader(name, 16, 16));
    std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
    ASSERT_TRUE(world->IsLoaded());
    const std::vector<re_bsp_texture_s>& t = world->Textures();
    const re_bsp_texture_s &one = t[1], &alternate = t[2], &zero = t[3], &slime = t[4];
    // Each frame spans 2 of animationTotal, so the two lava frames make 4 with ranges 0..2 and
    // 2..4, and one-frame groups make 2.
    EXPECT_EQ(zero.animationTotal, 4);
    EXPECT_EQ(zero.animationMin, 0);
    EXPECT_EQ(zero.animationMax, 2);
    EXPECT_EQ(one.animationTotal, 4);
    EXPECT_EQ(one.animationMin, 2);
    EXPECT_EQ(one.animationMax, 4);
    EXPECT_EQ(zero.animationNext, &one);
    EXPECT_EQ(one.animationNext, &zero);
    EXPECT_EQ(zero.alternate, &alternate);
    EXPECT_EQ(one.alternate, &alternate);
    EXPECT_EQ(alternate.animationTotal, 2);
    EXPECT_EQ(alternate.animationNext, &alternate);
    // The alternate sequence links back to the group's frame 0, not frame 1.
    EXPECT_EQ(alternate.alternate, &zero);
    EXPECT_EQ(slime.animationTotal, 2);
    EXPECT_EQ(slime.alternate, nullptr);
    // A name without the animation prefix gets no links.
    EXPECT_EQ(t[0].animationNext, nullptr);
}

TEST_F(BspWorldTest, VerticesOnTheLineThroughTheirNeighboursAreDropped)
{
    struct Case
    {
        Vector middle;
        size_t corners;
    } cases[] = {{Vector(32, 0, 0), 4}, {Vector(32, 0.01f, 0), 4}, {Vector(32, 1, 0), 5}};
    for (const Case& c : cases)
    {
        BspBuilder bsp = BoxRoomBsp();
        const int32_t face = bsp.addPolygon({{0, 0, 0}, c.middle, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}}, 2, 0);
        std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
        ASSERT_TRUE(world->IsLoaded());
        const std::vector<re_bsp_vertex_s>& vertices = world->Faces()[size_t(face)].polygon.vertices;
        ASSERT_EQ(vertices.size(), c.corners) << c.middle.y;
        // The first and last corners survive in every case.
        EXPECT_EQ(vertices[0].position, Vector(0, 0, 0));
        EXPECT_EQ(vertices.back().position, Vector(0, 64, 0));
    }
}

TEST_F(BspWorldTest, FacesWithoutATextureAreBlankOneByOne)
{
    // The texture is lost in two ways: no miptex entries at all, or a missing entry at index 0.
    const std::function<void(BspBuilder&)> withoutTexture[] = {
        [](BspBuilder& bsp) { bsp.miptex.clear(); },
        [](BspBuilder& bsp) { bsp.miptex[0] = std::nullopt; },
    };
    for (const auto& change : withoutTexture)
    {
        BspBuilder bsp = BoxRoomBsp();
        change(bsp);
        std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
        ASSERT_TRUE(world->IsLoaded());
        const re_bsp_face_s& floor = world->Faces()[FLOOR_FACE];
        const re_bsp_texture_s& texture = *floor.texinfo->texture;
        EXPECT_STREQ(texture.name, "");
        EXPECT_EQ(texture.width, 1);
        EXPECT_EQ(texture.height, 1);
        EXPECT_EQ(texture.glTexture, 0u);
        // With a blank 1 by 1 texture, ds = 64 divided by width 1 leaves 64.
        EXPECT_FLOAT_EQ(floor.polygon.vertices[2].textureS, 64.0f);
        EXPECT_EQ(floor.flags & RE_BSP_FACE_SKY, 0);
    }
    // Neither case asks the host for any texture.
    EXPECT_TRUE(host.loadedTextures.empty());
}

TEST_F(BspWorldTest, SkyTexturesMarkTheirFaces)
{
    BspBuilder bsp = BoxRoomBsp();
    // Written in upper case here, the name still marks each face as sky.
    bsp.miptex[0] = MiptexHeader("SKY", 16, 16);
    std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
    ASSERT_TRUE(world->IsLoaded());
    for (const re_bsp_face_s& face : world->Faces())
        EXPECT_NE(face.flags & RE_BSP_FACE_SKY, 0);
    EXPECT_EQ(world->Faces()[0].lightmapPage, 0);
}

TEST_F(BspWorldTest, FortyThousandFacesAreListedByUnsignedIndices)
{
    // 40000 is above 32767, so these counts would go negative in a signed 16-bit index.
    std::unique_ptr<RE_HL1Bsp> world = Load(FloorGridBsp(40000));
    ASSERT_TRUE(world->IsLoaded());
    ASSERT_EQ(world->Faces().size(), 40000u);
    EXPECT_EQ(world->MarkSurfaces().back(), 39999u);
    EXPECT_EQ(world->Leafs()[1].markSurfaceCount, 40000u);
    EXPECT_EQ(world->Nodes()[0].faceCount, 40000u);
    // Each grid face is 32 units across, and all of them fit on one lightmap page.
    EXPECT_EQ(world->Faces().back().extents[0], 32);
    EXPECT_EQ(world->LightmapAtlas()->UploadedPages(), 1);
}

TEST_F(BspWorldTest, RealFilesLoad)
{
    struct Case
    {
        const char* name;
        std::function<void(BspBuilder&)> change;
    };
    const Case cases[] = {
        {"LumpsStoredOutOfNumberOrder",
         [](BspBuilder& bsp) { std::reverse(bsp.storedOrder.begin(), bsp.storedOrder.end()); }},
        {"ZeroLengthLumpsSharingAnOffset",
         [](BspBuilder& bsp)
         {
             // Both empty lumps point at the same offset, and the loader must not read them as
             // overlapping.
             bsp.setLumpPlace(BspBuilder::VISIBILITY, 124, 0);
             bsp.setLumpPlace(BspBuilder::CLIPNODES, 124, 0);
         }},
        {"ZeroLengthLumpsAtTheFileEnd",
         [](BspBuilder& bsp) { bsp.storedOrder = {1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 14, 0, 4, 9}; }},
        {"ZeroLengthLumpsAnywhere",
         [](BspBuilder& bsp)
         {
             // With length 0, an offset far past the file or a negative one is never read.
             bsp.setLumpPlace(BspBuilder::VISIBILITY, 0x7fffffff, 0);
             bsp.setLumpPlace(BspBuilder::CLIPNODES, -1, 0);
         }},
        // Only the edges the faces walk are held to the vertices.
        {"UnusedEdgePastTheVertexes",
         [](BspBuilder& bsp) {
             // This edge indexes far past the vertexes, but no face walks it.
             bsp.edges.push_back({65535, 65535});
         }},
        {"MiptexWithPixels", [](BspBuilder& bsp) { bsp.miptex[0] = PatternMiptexLump("brick", 64, 64); }},
        {"VisibilityOffsetOutsideItsLump",
         [](BspBuilder& bsp)
         {
             // Offset 2 lies at the end of a 2-byte lump, so leaf 1 gets no visibility.
             bsp.visibility = "\x01\x02";
             bsp.leafs[1].visibilityOffset = 2;
         }},
    };
    for (const Case& c : cases)
    {
        BspBuilder bsp = BoxRoomBsp();
        c.change(bsp);
        std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
        ASSERT_TRUE(world->IsLoaded()) << c.name;
        EXPECT_EQ(world->Faces().size(), 6u) << c.name;
        EXPECT_EQ(world->Faces()[FLOOR_FACE].polygon.vertices[2].position, Vector(64, 64, 0)) << c.name;
        // None of the changes gives leaf 1 visibility data.
        EXPECT_EQ(world->Leafs()[1].visibility, nullptr) << c.name;
    }
}

TEST_F(BspWorldTest, HullOnlyMapLoadsAndHasNothingToDraw)
{
    // The loader prints nothing for a map with only hulls, and the output is shown if loading
    // fails.
    std::unique_ptr<RE_HL1Bsp> world = Load(HullOnlyBsp());
    ASSERT_TRUE(world->IsLoaded()) << host.AllPrints();
    EXPECT_EQ(host.AllPrints(), "");
    EXPECT_TRUE(world->Vertexes().empty());
    EXPECT_TRUE(world->Faces().empty());
    EXPECT_TRUE(world->Textures().empty());
    EXPECT_EQ(world->Models().size(), 3u);
    EXPECT_EQ(world->Lighting().size(), 1u);
    // With no faces there is still one lighting byte, and one lightmap page is uploaded.
    EXPECT_EQ(world->LightmapAtlas()->UploadedPages(), 1);
    EXPECT_TRUE(host.loadedTextures.empty());
}

TEST_F(BspWorldTest, TexturesAreAskedForByTheirMiptexName)
{
    struct Case
    {
        std::string miptex;
        const char* asked;
    };
    const Case cases[] = {
        {PatternMiptexLump("brick", 16, 16), "brick"},
        {MiptexHeader("brick", 16, 16), "brick"},
        {MiptexHeader("BRICK", 16, 16), "BRICK"},
        {MiptexHeader("abcdefghijklmnop", 16, 16), "abcdefghijklmnop"},
        {MiptexHeader(std::string("ab\0cd", 5), 16, 16), "ab"},
    };
    for (const Case& c : cases)
    {
        host.ClearRecords();
        BspBuilder bsp = BoxRoomBsp();
        bsp.miptex[0] = c.miptex;
        std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
        ASSERT_TRUE(world->IsLoaded()) << c.asked;
        EXPECT_THAT(host.loadedTextures, ElementsAre(c.asked));
        EXPECT_STREQ(world->Textures()[0].name, c.asked);
    }
}

TEST_F(BspWorldTest, DeluxeFileBesideTheMapGetsItsOwnAtlas)
{
    BspBuilder bsp = BoxRoomBsp();
    // The .dlit file sits beside the map and holds as many bytes as the map's lighting, all 0x40.
    game.write("maps/test.dlit", DeluxeFile(std::string(bsp.lighting.size(), '\x40')));
    std::unique_ptr<RE_HL1Bsp> world = Load(bsp);
    ASSERT_TRUE(world->IsLoaded());
    ASSERT_NE(world->DeluxeAtlas(), nullptr);
    EXPECT_EQ(world->DeluxeAtlas()->UploadedPages(), 1);
    for (const re_bsp_face_s& face : world->Faces())
        EXPECT_EQ(face.deluxePage, face.lightmapPage);
    // The first atlas byte comes straight from the file's 0x40 data.
    EXPECT_EQ(world->DeluxeAtlas()->Pixels()[0], 0x40);

    // Shorter than its own 8 bytes: no deluxe maps.
    game.write("maps/test.dlit", std::string(7, '\0'));
    // A file shorter than its own 8 bytes is ignored, and the world loads without a deluxe atlas.
    EXPECT_EQ(Load(bsp)->DeluxeAtlas(), nullptr);
}
