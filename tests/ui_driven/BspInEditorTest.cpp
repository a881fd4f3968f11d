// A compiled map imported into the running editor through the render plug-in's File > Import item, its
// views checked on a picture of the main window, then exported and imported again; and its camera flown
// after the threads' menus were opened and closed with Escape and the threads resumed.
#include "tests/driven/BspScenarios.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/EditorProgramFolder.h"
#include "tests/support/WadBuilder.h"
#include "tests/ui_driven/DrivenEditor.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t FOLDER_TEXTURE_PLUGIN_UID = 191975177;
constexpr uint32_t WAD3_PLUGIN_UID = 60337561;

const WadColour FLOOR_COLOUR = {200, 100, 40};
const WadColour WALL_COLOUR = {40, 60, 220};
const WadColour FLOOR_LIGHT = {128, 192, 255};
const WadColour WALL_LIGHT = {255, 255, 255};

const char GAME_CLASSES[] =
    "@SolidClass = worldspawn : \"World entity\" [ message(string) : \"Map title\" ]\n"
    "@SolidClass = func_wall : \"Wall\" [ rendercolor(color255) : \"Colour\" : \"0 0 0\" ]\n"
    "@PointClass size(-16 -16 -36, 16 16 36) = info_player_start : \"Player start\" "
    "[ angles(string) : \"Angles\" : \"0 0 0\" ]\n";

const char ENTITIES[] = "{\n\"classname\" \"worldspawn\"\n\"message\" \"floor\"\n\"origin\" \"0 0 0\"\n}\n"
                        "{\n\"classname\" \"func_wall\"\n\"model\" \"*1\"\n\"origin\" \"0 0 0\"\n"
                        "\"rendercolor\" \"0 0 0\"\n}\n"
                        "{\n\"classname\" \"info_player_start\"\n\"origin\" \"-128 0 -28\"\n"
                        "\"angles\" \"0 0 0\"\n}\n";

// A pack of two uniform 16 x 16 pictures, FLOOR and WALL.
std::string TexturePack()
{
    WadBuilder pack;
    for (const auto& [name, colour] : {std::pair{"FLOOR", FLOOR_COLOUR}, std::pair{"WALL", WALL_COLOUR}})
        pack.add(name, MiptexLump(name, 16, 16, std::vector<uint8_t>(256, 0), {colour}));
    return pack.build();
}

// One square face facing up, its corners clockwise as seen from above as compiled maps wind them, its
// texture's s along x and t along -y, lit all over by one colour: a luxel every 16 units, edges included.
void AddLitSquare(BspBuilder& bsp, float x0, float y0, float x1, float y1, float z, int32_t texture,
                  const WadColour& light)
{
    const auto plane = static_cast<uint16_t>(bsp.planes.size());
    bsp.planes.push_back({Vector(0, 0, 1), z, 2});
    const auto info = static_cast<int16_t>(bsp.addTexinfo(Vector(1, 0, 0), Vector(0, -1, 0), texture));
    bsp.addPolygon({{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}}, plane, info,
                   static_cast<int32_t>(bsp.lighting.size()));
    const int luxels = (static_cast<int>(x1 - x0) / 16 + 1) * (static_cast<int>(y1 - y0) / 16 + 1);
    for (int i = 0; i < luxels; ++i)
        bsp.lighting += std::string{char(light[0]), char(light[1]), char(light[2])};
}

// The floor as the world (model 0) and the brush entity's face as model 1, their textures kept in the
// pack.
std::string FloorMap()
{
    using namespace BspScene;
    BspBuilder bsp;
    bsp.entities = ENTITIES;
    bsp.miptex = {MiptexHeader("FLOOR", 16, 16), MiptexHeader("WALL", 16, 16)};
    const float s = FLOOR_HALF;
    AddLitSquare(bsp, -s, -s, s, s, FLOOR_Z, 0, FLOOR_LIGHT);
    AddLitSquare(bsp, SUBMODEL_MINS[0], SUBMODEL_MINS[1], SUBMODEL_MAXS[0], SUBMODEL_MAXS[1],
                 SUBMODEL_MINS[2], 1, WALL_LIGHT);
    bsp.markSurfaces = {0};
    const auto top = static_cast<int16_t>(s);
    bsp.leafs.push_back({-2, -1, {}, {}, 0, 0});
    bsp.leafs.push_back({-1, -1, {int16_t(-top), int16_t(-top), int16_t(FLOOR_Z)}, {top, top, 0}, 0, 1});
    bsp.nodes.push_back({0, {-2, -1}, {int16_t(-top), int16_t(-top), int16_t(FLOOR_Z)}, {top, top, 0}, 0, 1});
    bsp.models.push_back({Vector(-s, -s, FLOOR_Z), Vector(s, s, FLOOR_Z), Vector(), {0, 0, 0, 0}, 1, 0, 1});
    bsp.models.push_back({Vector(SUBMODEL_MINS[0], SUBMODEL_MINS[1], SUBMODEL_MINS[2]),
                          Vector(SUBMODEL_MAXS[0], SUBMODEL_MAXS[1], SUBMODEL_MAXS[2]),
                          Vector(),
                          {0, 0, 0, 0},
                          1,
                          1,
                          1});
    return bsp.build();
}

// The driven editor's program folder with the render plug-in and the WAD3 texture plug-in reading the
// pack, the configuration's textures taken from it.
void UseWadTextures(const EditorProgramFolder& program)
{
    program.write("m2.fgd", GAME_CLASSES);
    program.write("textures.wad", TexturePack());
    program.write("plugins/cfg/ruvick.cfg",
                  "dir \"" + program.file("textures.wad") + "\"\nuse_in_cfg \"*\"\n");
    std::string config = program.read("configs/halflife.cfg");
    const std::string folder = "\"" + std::to_string(FOLDER_TEXTURE_PLUGIN_UID) + "\"";
    const size_t at = config.find(folder);
    ASSERT_NE(at, std::string::npos) << config;
    config.replace(at, folder.size(), "\"" + std::to_string(WAD3_PLUGIN_UID) + "\"");
    program.write("configs/halflife.cfg", config);
}

// The driven editor's program folder with floor.bsp and the texture pack its faces name.
class FloorProgramFolder : public EditorProgramFolder
{
public:
    FloorProgramFolder()
    {
        UseWadTextures(*this);
        write("floor.bsp", FloorMap());
    }
};

// The run got through every step of its scenario, no check failed and the editor ended normally.
void ExpectCleanRun(const DrivenRun& run)
{
    ASSERT_TRUE(run.finished) << run.report;
    EXPECT_EQ(run.failures, "") << run.report;
    EXPECT_EQ(run.status, 0) << run.report;
}

// The run's notes of the kind, each without its first word.
std::vector<std::string> Notes(const DrivenRun& run, const std::string& kind)
{
    std::vector<std::string> found;
    for (const std::string& note : run.notes)
        if (note.rfind(kind + " ", 0) == 0)
            found.push_back(note.substr(kind.size() + 1));
    return found;
}

// "<name> <view>" → the point noted for it.
std::map<std::string, QPoint> Points(const DrivenRun& run)
{
    std::map<std::string, QPoint> points;
    for (const std::string& note : Notes(run, "point"))
    {
        std::istringstream fields(note);
        std::string name, view;
        int x = 0, y = 0;
        fields >> name >> view >> x >> y;
        points[name + " " + view] = QPoint(x, y);
    }
    return points;
}

// Texture times lightmap, as the faces are drawn.
QColor Lit(const WadColour& texture, const WadColour& light)
{
    return QColor(texture[0] * light[0] / 255, texture[1] * light[1] / 255, texture[2] * light[2] / 255);
}

bool Near(QRgb pixel, const QColor& expected, int tolerance)
{
    return abs(qRed(pixel) - expected.red()) <= tolerance &&
           abs(qGreen(pixel) - expected.green()) <= tolerance &&
           abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

std::string ColourText(QRgb pixel)
{
    return std::to_string(qRed(pixel)) + " " + std::to_string(qGreen(pixel)) + " " +
           std::to_string(qBlue(pixel));
}

// Some pixel within a pixel of the point has the colour: a line through the point, whichever way it is
// rounded.
bool LineAt(const QImage& picture, QPoint point, const QColor& colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (picture.valid(point + QPoint(dx, dy)) &&
                Near(picture.pixel(point + QPoint(dx, dy)), colour, 8))
                return true;
    return false;
}
} // namespace

TEST(BspInEditor, AnImportedMapShowsItsLitFloorAndOutlinesAndExportsWithItsEntities)
{
    const FloorProgramFolder program;

    const DrivenRun run = RunDrivenEditor(program, "bsp-import-export");
    ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(run));

    const std::vector<std::string> pictures = Notes(run, "picture");
    ASSERT_EQ(pictures.size(), 1u) << run.report;
    const QImage picture(QString::fromStdString(pictures[0]));
    ASSERT_FALSE(picture.isNull()) << pictures[0];
    const std::map<std::string, QPoint> points = Points(run);
    const auto pixelAt = [&](const std::string& name)
    {
        const auto found = points.find(name);
        return found == points.end() ? QRgb(0) : picture.pixel(found->second);
    };
    const QRgb floor = pixelAt("floor 3D");
    EXPECT_TRUE(Near(floor, Lit(FLOOR_COLOUR, FLOOR_LIGHT), 3))
        << "the floor shows " << ColourText(floor) << "; " << pictures[0] << "\n"
        << run.report;
    // The brush entity's model is not checked: the render plug-in draws an entity's submodel only once
    // some model file is in its cache, and this map's entities use none.
    for (const char* view : {"XY", "XZ", "YZ"})
    {
        const std::string name = std::string("floor-edge ") + view;
        ASSERT_TRUE(points.count(name)) << name << "\n" << run.report;
        EXPECT_TRUE(LineAt(picture, points.at(name), Qt::white))
            << name << " shows " << ColourText(picture.pixel(points.at(name))) << "; " << pictures[0];
    }

    // Exported, then imported again: the same entities; saved, as a new map of the editor's own format.
    EXPECT_TRUE(program.exists("out.bsp"));
    EXPECT_EQ(program.read("saved.tqm").substr(0, 4), "TOVR");
    const std::vector<std::string> imported = Notes(run, "entity");
    EXPECT_EQ(imported.size(), 3u) << run.report;
    EXPECT_EQ(Notes(run, "again"), imported) << run.report;
}

// The menus closed with Escape pressed and let go at once leave no key held: W flies the camera of the
// imported map after "Возобновить потоки", and of a new map.
TEST(BspInEditor, TheCameraFliesAfterThreadsPausedAndResumedThroughMenusClosedWithEscape)
{
    const FloorProgramFolder program;

    const DrivenRun run = RunDrivenEditor(program, "bsp-pause-escape-fly");
    ASSERT_NO_FATAL_FAILURE(ExpectCleanRun(run));
    const std::vector<std::string> expected = {"floor.bsp flies", "новая карта flies"};
    EXPECT_EQ(run.notes, expected) << run.report;
}
