// Writes the fuzz targets' seed inputs, one folder per target below the folder given on the command
// line: files made by the tests' builders, and maps and settings written by the program's own writers
// (its serializers, the map-format plug-ins' exports, the clipboard, the options and configuration
// files), so that no input file is ever kept in the repository.

#include "BuildPaths.h"
#include "core/EditorOptions.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/GameConfig.h"
#include "persistence/ClipboardProxy.h"
#include "persistence/DocumentSnapshot.h"
#include "persistence/RecentFiles.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLoader.h"
#include "plugins/plugin_api/XrawBlock.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/MdlBuilder.h"
#include "tests/support/PackageBuilder.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/RmfBuilder.h"
#include "tests/support/SprBuilder.h"
#include "tests/support/StringClipboard.h"
#include "tests/support/TqmBuilder.h"
#include "tests/support/WadBuilder.h"
#include "tests/support/XfntBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace
{
namespace fs = std::filesystem;

// The absolute folder every seed goes below. main sets it from the command line before any seed is
// written, and fs::absolute resolves it against the working directory at that moment.
fs::path g_root;

// Writes the bytes as the file target/name. It creates the target's folder and any missing parents
// first, and overwrites a file of the same name.
void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    const fs::path folder = g_root / target;
    fs::create_directories(folder);
    // Binary mode keeps every byte as given, with no newline translation, since most seeds are
    // binary formats.
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Reads a whole file as bytes. A file that cannot be opened gives an empty string, because the
// stream's buffer is at its end at once.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The braces give a default-constructed iterator, which stands for the end of the stream.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small room: a box of the world, a door of one brush in a group, a light and a world key.
void BuildRoom(QTE_Document* document)
{
    // The world's floor is 256 by 256 and 16 high, so the door's box below starts on its top at z
    // 16.
    MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(256, 256, 16), "FLOOR");
    // The door's leaf is 8 units thick (x 100 to 108) and rises from the floor's top to 112.
    QTE_BrushObject* leaf =
        MapDocumentFixture::AddBox(document, Vector(100, 0, 16), Vector(108, 64, 112), "{DOOR");
    QTE_Entity* door = MapDocumentFixture::AddEntity(document, "func_door", Vector(0, 0, 0));
    door->AppendKey("targetname", "door1", nullptr);
    door->AddObject(leaf);
    // The brush is added to the entity's objects and given the entity as its parent group, so both
    // sides of the link agree.
    leaf->m_pParentGroup = door;
    QTE_Entity* light = MapDocumentFixture::AddEntity(document, "light", Vector(32, -48, 80));
    // The light goes into a group with no parent, so the seed holds an entity inside a group as
    // well as one holding a brush.
    MapDocumentFixture::AddGroup(document, "room", nullptr, {light});
    document->m_pWorldspawn->AppendKey("skyname", "desert", nullptr);
}

void SeedArchives()
{
    // Three entries of different paths and sizes (15, 64 and 4 bytes) are built once and seeded
    // for both the editor's and the game's archive targets. The empty archive gives the editor's
    // target a directory of no entries.
    const PakBuilder pak = PakBuilder()
                               .add("shaders/glsl/plain.vs", "void main() {}\n")
                               .add("textures/dev/white.png", std::string(64, '\xff'))
                               .add("models/box.mdl", "IDST");
    Seed("pak_editor", "three_files.pak", pak.build());
    Seed("pak_editor", "empty.pak", PakBuilder().build());
    Seed("pak_game", "three_files.pak", pak.build());
    Seed("pak_game", "one_file.pak", PakBuilder().add("maps/c1a0.bsp", "BSP").build());
}

void SeedWads()
{
    // Three textures of three shapes (16 by 16, 32 by 16, 16 by 32) share one WAD, with names as
    // they stand.
    WadBuilder pack;
    pack.add("BRICK", PatternMiptexLump("BRICK", 16, 16));
    pack.add("{GRATE", PatternMiptexLump("{GRATE", 32, 16));
    pack.add("!WATER", PatternMiptexLump("!WATER", 16, 32));
    Seed("wad3", "three_textures.wad", pack.build());
    // A second WAD holds one lump of the picture type rather than the type the other adds use.
    WadBuilder picture;
    picture.add("LOGO", PatternMiptexLump("LOGO", 8, 8), WadBuilder::TYPE_PICTURE);
    Seed("wad3", "picture.wad", picture.build());
}

void SeedPictures()
{
    Seed("xraw", "white.xraw", XfntBuilder::WhiteImage());
    // Assembled by hand: the magic, five header bytes as given, then 2 * 3 * 3 = 18 pixel bytes of
    // 0x40.
    std::string rgb = std::string(XRAW_MAGIC, sizeof(XRAW_MAGIC)) + std::string("\x02\x00\x03\x00\x18", 5);
    rgb += std::string(2 * 3 * 3, '\x40');
    Seed("xraw", "rgb_2x3.xraw", rgb);
    // A font with a space advance of 7 and three glyphs, one of them at 0xC6, so a code above 127
    // is seeded.
    Seed("xfnt", "small.xft",
         XfntBuilder()
             .spaceAdvance(7)
             .glyph('A', 2, 8, 10, 8)
             .glyph('o', 0, 6, 11, 7)
             .glyph(0xC6, 0, 10, 10, 12)
             .build());
    // A second font of one glyph with imageOffset(1100) set.
    Seed("xfnt", "image_offset.xft", XfntBuilder().glyph('o', 0, 6, 11, 7).imageOffset(1100).build());
}

void SeedRmf()
{
    // One room covers a world box, a point entity with a key, a group of one textured box, an
    // entity owning a brush, a world key and visgroups.
    RmfBuilder room;
    room.Add(RmfBuilder::Box(Vector(0, 0, 0), Vector(64, 64, 64)));
    room.Add(RmfBuilder::Entity("light", {{"light", "200"}}, {}, Vector(32, 32, 100)));
    room.Add(
        RmfBuilder::Group({RmfBuilder::Box(Vector(128, 0, 0), Vector(192, 64, 64), "BRICK")}, 10, 20, 30));
    room.Add(RmfBuilder::Entity("func_door", {{"speed", "100"}},
                                {RmfBuilder::Box(Vector(0, 128, 0), Vector(8, 192, 96))}));
    room.WorldKey("skyname", "desert").Visgroups(1);
    Seed("rmf", "room.rmf", room.BuildString());
    // AddNested(4, ...) wraps a single box, for the reader's handling of nesting.
    Seed("rmf", "nested.rmf",
         RmfBuilder().AddNested(4, RmfBuilder::Box(Vector(0, 0, 0), Vector(16, 16, 16))).BuildString());
}

// A studio model input: the model, then its companions and their sizes (the target's layout).
std::string ModelWithCompanions(const std::string& model, const std::string& textures,
                                const std::string& group)
{
    // The two companion sizes are written after the bytes in the machine's own byte order. For
    // example, 100 texture bytes and no group give the model, the 100 bytes, then 8 bytes holding
    // 100 and 0. Empty companions leave a trailing pair of zeros.
    const uint32_t sizes[2] = {uint32_t(textures.size()), uint32_t(group.size())};
    return model + textures + group + std::string(reinterpret_cast<const char*>(sizes), sizeof(sizes));
}

// A posed skeleton: a child bone turned and moved by controllers of every kind, and sequences that
// loop, move their root, and blend two and four poses whose channels run out before their frames do.
MdlBuilder SkeletonModel()
{
    // The quad supplies the base bone that the child's parent index 0 refers to.
    MdlBuilder model = MdlBuilder::Quad(MdlBuilder::Solid(2, 2, 0, 255, 0));
    MdlBuilder::Bone child;
    child.parent = 0;
    // Six controller slots, one per channel of a bone, with -1 where no controller drives the
    // slot.
    child.controllers = {0, 1, -1, 2, -1, 3};
    model.bones.push_back(child);
    model.controllers = {{1, 1, -8.0f, 8.0f, 0},
                         {1, 2, 0.0f, 4.0f, 1},
                         {1, 0x8000 | 8, 0.0f, 360.0f, 2},
                         {1, 32, -45.0f, 45.0f, 4}};
    // Only channels 0 and 5 carry runs; the other four keep their defaults. The same set serves
    // both halves of the pose.
    std::array<MdlBuilder::Channel, 6> channels;
    channels[0] = {{2, 3, {4, 8}}, {1, 2, {-4}}};
    channels[5] = {{1, 5, {100}}};
    const MdlBuilder::Pose pose{channels, channels};
    MdlBuilder::Sequence walk;
    walk.name = "walk";
    walk.flags = 1;
    walk.frameCount = 5;
    walk.motionType = 1 | 2 | 4;
    walk.poses = {pose};
    // aim copies walk, then clears flags and motion type, sets a motion bone and takes two poses.
    // look copies aim with four poses, so the three sequences cover one, two and four poses.
    MdlBuilder::Sequence aim = walk;
    aim.name = "aim";
    aim.flags = 0;
    aim.motionType = 0;
    aim.motionBone = 1;
    aim.poses = {pose, pose};
    MdlBuilder::Sequence look = aim;
    look.name = "look";
    look.poses = {pose, pose, pose, pose};
    model.sequences = {walk, aim, look};
    return model;
}

void SeedGameContent()
{
    Seed("bsp", "box_room.bsp", BoxRoomBsp().build());
    Seed("bsp", "large_room.bsp", BoxRoomBsp(1024.0f).build());
    Seed("bsp", "hull_only.bsp", HullOnlyBsp().build());
    // Animated and alternate texture frames, a texture kept in a pack (offset -1), a sky face and
    // visibility data for a leaf.
    BspBuilder dressed = BoxRoomBsp();
    for (const char* name : {"+0lava", "+1lava", "+alava", "sky"})
        dressed.miptex.push_back(MiptexHeader(name, 16, 16));
    dressed.miptex.push_back(std::nullopt);
    // size - 2 is the index of "sky", the header just before the empty entry. With n headers in
    // the box room, the size becomes n + 5 and the index n + 3.
    dressed.texinfos[1].texture = int32_t(dressed.miptex.size() - 2);
    // Leaf 1's offset 0 points at the start of these two visibility bytes.
    dressed.visibility = "\x01\x02";
    dressed.leafs[1].visibilityOffset = 0;
    Seed("bsp", "dressed_room.bsp", dressed.build());

    const MdlBuilder quad = MdlBuilder::Quad(MdlBuilder::Solid(4, 4, 255, 0, 255));
    // No companions, so the input ends with two zero sizes.
    Seed("mdl", "quad.mdl", ModelWithCompanions(quad.build(), "", ""));
    // Textures move to the companion and there are two groups. Sequence 1 lives in group 1 with
    // one channel run, and only that group's bytes are appended.
    MdlBuilder companions = MdlBuilder::Quad(MdlBuilder::TwoColours(8, 4, {255, 0, 0}, {0, 0, 255}));
    companions.texturesInCompanion = true;
    companions.groupCount = 2;
    MdlBuilder::Sequence moving;
    moving.group = 1;
    std::array<MdlBuilder::Channel, 6> channels;
    channels[0] = {{1, 1, {40}}};
    moving.poses = {MdlBuilder::Pose{channels}};
    companions.sequences = {MdlBuilder::Sequence(), moving};
    Seed("mdl", "companions.mdl",
         ModelWithCompanions(companions.build(), companions.buildTextures(), companions.buildGroup(1)));
    Seed("mdl", "skeleton.mdl", ModelWithCompanions(SkeletonModel().build(), "", ""));

    // The frame's fill value 1 matches the first colour call's first argument.
    Seed("spr", "one_frame.spr",
         SprBuilder()
             .colour(1, 255, 255, 0)
             .colour(255, 0, 0, 255)
             .frame(SprBuilder::Filled(4, 4, 1))
             .build());
    // A single frame followed by a group of two frames, one filled with 7 and one with 0, with two
    // float values for the group.
    Seed("spr", "group.spr",
         SprBuilder()
             .textureFormat(3)
             .colour(7, 10, 200, 30)
             .frame(SprBuilder::Filled(2, 2, 7))
             .group({0.1f, 0.25f}, {SprBuilder::Filled(4, 2, 7), SprBuilder::Filled(4, 2, 0)})
             .build());
    Seed("spr", "index_alpha.spr",
         SprBuilder().textureFormat(2).colour(255, 90, 60, 30).frame(SprBuilder::Filled(2, 2, 128)).build());
    // Only the version differs from a plain one-frame sprite.
    Seed("spr", "version_1.spr", SprBuilder().version(1).frame(SprBuilder::Filled(2, 2, 3)).build());
}

// The room saved by every serializer that writes it: TQM, and the plug-ins that export.
void SeedMaps(MapDocumentFixture& maps)
{
    std::unique_ptr<QTE_Document> room = maps.NewDocument();
    BuildRoom(room.get());

    // Saved to the fixture's own folder and read back. A failed save leaves the target without
    // this seed.
    const std::string tqm = maps.dir.file("room.tqm");
    if (room->SaveToFile(tqm.c_str(), nullptr))
        Seed("tqm", "room.tqm", ReadFile(tqm));
    // Nine floats make three points. The chunks are written in the order 2, 0, 5, not ascending.
    ByteWriter points;
    TqmBuilder::Floats(points, {0, 0, 0, 64, 0, 0, 0, 64, 0});
    ByteWriter faces;
    TqmBuilder::Face(faces, 0, 3, "AAATRIGGER");
    ByteWriter pairs;
    TqmBuilder::Pair(pairs, "classname", "worldspawn");
    Seed("tqm", "built.tqm", TqmBuilder().Chunk(2, points).Chunk(0, faces).Chunk(5, pairs).BuildString());

    // Each row gives the plug-in's file name, the serializer's identity, the target folder and the
    // seed's file name. Two rows share room.map but go to different targets. The temporary path is
    // prefixed with the plug-in's name so their exports don't collide.
    const struct
    {
        const char* plugin;
        uint32_t uid;
        const char* target;
        const char* file;
    } exports[] = {
        {"Dostrel", 182017184, "map_valve", "room.map"},
        {"Morvi", 197029475, "map_quake", "room.map"},
        {"Tessik", 27518346, "obj", "room.obj"},
    };
    // The API table is filled before the first plug-in is loaded.
    QTE_FillPluginApi();
    for (const auto& format : exports)
    {
        // The load's result is not checked. A plug-in that did not load shows up as no serializer
        // and reaches the message below.
        QTE_LoadPlugin((std::string(QTE_PROGRAM_DIR) + "/plugins/" + format.plugin + ".so").c_str());
        QTE_Serializer* serializer = QTE_FindSerializerByUID(format.uid);
        const std::string path = maps.dir.file(std::string(format.plugin) + "_" + format.file);
        // A missing serializer or a failed export is only reported on stderr. The other formats
        // are still seeded and the program still returns 0.
        if (serializer && room->ExportToFile(path.c_str(), serializer))
            Seed(format.target, format.file, ReadFile(path));
        else
            fprintf(stderr, "qte_fuzz_corpus: %s wrote no %s\n", format.plugin, format.file);
    }

    StringClipboard clipboard;
    QTE_ClipboardProxy proxy(&clipboard);
    // Both the flag and the selection list are set for every object, so Copy takes the whole room.
    for (QTE_SelectableObject* object : room->m_Objects)
    {
        object->m_bSelected = true;
        room->m_Selection.push_back(object);
    }
    proxy.Copy(room.get());
    Seed("clipboard", "room.txt", clipboard.text);

    QTE_TakeDocumentSnapshot(room.get(), "room");
    // The newest snapshot is the last one. Its stream follows the header struct for size bytes,
    // the layout the snapshot target rebuilds with calloc.
    const qteDocumentSnapshot_s* snapshot = room->m_Snapshots[room->m_Snapshots.count - 1];
    Seed("snapshot", "room.bin",
         std::string(reinterpret_cast<const char*>(snapshot + 1), size_t(snapshot->size)));
}

void SeedTexts(const MapDocumentFixture& maps)
{
    // The fixture's own FGD, as its game uses it.
    Seed("fgd", "game.fgd", ReadFile(maps.fgdPath));
    // Base classes with sizes and colours, a class with two bases, choices with a negative value,
    // flags, and colour keys.
    Seed("fgd", "bases.fgd",
         "@BaseClass = Targetname [ targetname(target_source) : \"Name\" ]\n"
         "@BaseClass size(-16 -16 0, 16 16 72) color(0 255 0) = Monster [ health(integer) : \"Health\" : 100 "
         "]\n"
         "@PointClass base(Targetname, Monster) studio(\"models/scientist.mdl\") = monster_scientist : "
         "\"Scientist\" : : \"Help text\"\n[\n\tbody(choices) : \"Body\" : -1 =\n\t[\n\t\t-1 : "
         "\"Random\"\n\t\t0 : "
         "\"Glasses\"\n\t]\n\tspawnflags(flags) =\n\t[\n\t\t1 : \"Wait Till Seen\" : 0\n\t]\n]\n"
         "@SolidClass base(Targetname) = func_wall : \"Wall\" [ rendermode(choices) : \"Mode\" : 0 = [ 0 : "
         "\"Normal\" ] ]\n"
         "@PointClass iconsprite(\"sprites/light.spr\") = light_spot : \"Spot\" [ _light(color255) : "
         "\"Colour\" "
         ": \"255 255 128 200\" ]\n");
    // Covers version info, a world solid with full and partial sides and a displacement, an entity
    // with an editor block, a hidden entity and cameras.
    Seed("vmf", "room.vmf",
         "versioninfo\n{\n\"editorversion\" \"400\"\n\"formatversion\" \"100\"\n}\n"
         "world\n{\n\"id\" \"1\"\n\"classname\" \"worldspawn\"\n\"skyname\" \"sky_day01_01\"\n"
         "solid\n{\n\"id\" \"2\"\n"
         "side\n{\n\"id\" \"1\"\n\"plane\" \"(0 0 64) (64 0 64) (64 -64 64)\"\n\"material\" \"BRICK/WALL\"\n"
         "\"uaxis\" \"[1 0 0 0] 0.25\"\n\"vaxis\" \"[0 -1 0 0] 0.25\"\n\"rotation\" \"0\"\n"
         "\"lightmapscale\" \"16\"\n\"smoothing_groups\" \"0\"\n}\n"
         "side\n{\n\"id\" \"2\"\n\"plane\" \"(0 -64 0) (64 -64 0) (64 0 0)\"\n\"material\" \"DEV/FLOOR\"\n"
         "\"uaxis\" \"[1 0 0 0] 0.25\"\n\"vaxis\" \"[0 -1 0 0] 0.25\"\n}\n"
         "side\n{\n\"id\" \"3\"\n\"plane\" \"(0 0 0) (0 0 64) (0 -64 64)\"\n\"material\" \"DEV/WALL\"\n"
         "dispinfo\n{\n\"power\" \"2\"\n\"startposition\" \"[0 -64 0]\"\n}\n}\n"
         "}\n}\n"
         "entity\n{\n\"id\" \"5\"\n\"classname\" \"light\"\n\"origin\" \"32 -32 48\"\n"
         "editor\n{\n\"color\" \"220 30 220\"\n\"visgroupshown\" \"1\"\n}\n}\n"
         "hidden\n{\nentity\n{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 36\"\n}\n}\n"
         "cameras\n{\n\"activecamera\" \"-1\"\n}\n");
    // Faces given with full index triples, with plain indices, and with negative relative indices.
    Seed("obj", "triangles.obj",
         "# two triangles\nmtllib room.mtl\no floor\nv 0 0 0\nv 64 0 0\nv 64 64 0\nv 0 64 0\n"
         "vt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\nusemtl BRICK\nf 1/1/1 2/2/1 3/3/1\nf 1 3 4\nf -4 -3 -1\n");
    // Two folder entries, one used in every configuration ("*") and one in a named configuration
    // only.
    Seed("config_plugin", "two_folders.cfg",
         "dir \"/games/half-life/valve/halflife.wad\"\nuse_in_cfg \"*\"\n"
         "dir \"/games/half-life/valve/decals.wad\"\nuse_in_cfg \"Half-Life.cfg\"\n");
}

// The options and a game configuration as the program writes them.
void SeedSettings(const AppDirectoryScope& app)
{
    QTE_SetDefaultOptions();
    // Seeded only when the save succeeded, from the program folder the scope provides.
    if (QTE_SaveOptions(false))
        Seed("config_editor", "defaults.cfg", app.read("editor.cfg"));
    qte_game_cfg_s* config = QTE_CreateGameConfig("Half-Life.cfg", "Half-Life");
    if (config)
    {
        // snprintf keeps each value within its fixed field and terminated.
        snprintf(config->m_szGamePath, sizeof(config->m_szGamePath), "/games/half-life");
        snprintf(config->m_szModName, sizeof(config->m_szModName), "valve");
        QTE_UpdateConfig(config);
        Seed("config_game", "half-life.cfg", app.read("configs/Half-Life.cfg"));
    }
    // Game configurations are freed once the file is seeded.
    QTE_FreeGameConfigs();

    // The list is cleared before and after, so the file holds exactly these two entries and
    // nothing is left behind.
    QTE_ClearRecentFiles();
    QTE_AddMRU("/maps/first.tqm", 0);
    // A path with spaces and an ampersand.
    QTE_AddMRU("/maps/Second & third.map", 182017184);
    if (QTE_SaveMRU())
        Seed("mru", "two_maps.dat", app.read("mru.dat"));
    QTE_ClearRecentFiles();

    PackageBuilder package;
    package.description = "update";
    package.add("textures/dev/a.png", "png");
    package.add("plugins/cfg/x.cfg", "dir \"x\"\n");
    Seed("update_package", "two_files.gpup", package.make());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: qte_fuzz_corpus <folder>\n");
        // Exit code 2 for a wrong argument count, with nothing written.
        return 2;
    }
    g_root = fs::absolute(argv[1]);
    // Lives through all of main, since SeedSettings reads the files it writes from this folder.
    AppDirectoryScope app;
    {
        // The inner block destroys the map fixture before QTE_UnloadAllPlugins runs. SeedSettings
        // then runs with no plug-ins loaded.
        MapDocumentFixture maps;
        SeedArchives();
        SeedWads();
        SeedPictures();
        SeedRmf();
        SeedGameContent();
        SeedMaps(maps);
        SeedTexts(maps);
    }
    QTE_UnloadAllPlugins();
    SeedSettings(app);
    return 0;
}
