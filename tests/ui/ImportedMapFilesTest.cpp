// Maps of other formats imported through Файл > Импорт: a damaged file never loads in part, and the
// imported file is never written over by Сохранить or by the close question.
#include "BuildPaths.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/GeneratedValveMap.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/RmfBuilder.h"
#include "tests/support/RoomSolids.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/ValveCubeMap.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ProgramMapPlugins.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* HALF_LIFE_MAP = "Half-Life v.220 Map ( *.map )";
constexpr const char* QUAKE_MAP = "Quake 1/2/3 Map ( *.map )";
constexpr const char* VMF = "HL2 Valve Map File (*.vmf, только браши и сущности)";
constexpr const char* RMF = "VHE Rich Map File ( *.rmf )";
constexpr const char* OBJ = "Wavefront object ( *.obj )";
constexpr const char* BSP = "HL1 Bsp ( *.bsp )";

// The text with its first `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string RoomRmf()
{
    RmfBuilder rmf;
    for (RmfBuilder::Object& solid : RoomSolids())
        rmf.Add(std::move(solid));
    return rmf.BuildString();
}

// The box room with two brush entities whose models are the map's submodels, a light and a start.
std::string TriggerRoomBsp()
{
    BspBuilder bsp = BoxRoomBsp();
    bsp.models.push_back({Vector(16, 16, 0), Vector(48, 48, 32), Vector(), {0, 0, 0, 0}, 1, 0, 1});
    bsp.models.push_back({Vector(64, 16, 0), Vector(96, 48, 32), Vector(), {0, 0, 0, 0}, 1, 1, 1});
    bsp.entities = "{\n\"classname\" \"worldspawn\"\n}\n"
                   "{\n\"classname\" \"info_player_start\"\n\"origin\" \"32 32 8\"\n}\n"
                   "{\n\"classname\" \"light\"\n\"origin\" \"64 64 96\"\n}\n"
                   "{\n\"classname\" \"trigger_once\"\n\"model\" \"*1\"\n\"target\" \"a\"\n}\n"
                   "{\n\"classname\" \"trigger_once\"\n\"model\" \"*2\"\n\"target\" \"b\"\n}\n" +
                   std::string(1, '\0');
    return bsp.build();
}

// The game's classes as a game's FGD gives them: base classes, choices and flags, and default values.
constexpr const char* GAME_CLASSES =
    "@BaseClass = Targetname [ targetname(target_source) : \"Name\" ]\n"
    "@BaseClass = Target [ target(target_destination) : \"Target\" ]\n"
    "@BaseClass = Angles [ angles(string) : \"Pitch Yaw Roll\" : \"0 0 0\" ]\n"
    "@BaseClass = Sequence [ sequence(integer) : \"Sequence\" ]\n"
    "@BaseClass base(Angles) size(-16 -16 -36, 16 16 36) color(0 255 0) = PlayerClass []\n"
    "@SolidClass = worldspawn : \"World\" [ message(string) : \"Title\" sounds(integer) : \"CD track\" : 1 "
    "MaxRange(string) : \"Range\" : \"4096\" startdark(choices) : \"Fade In\" : 0 = [ 0 : \"No\" 1 : \"Yes\" "
    "] ]\n"
    "@PointClass base(PlayerClass, Sequence) = info_player_start : \"Start\" []\n"
    "@BaseClass = Light [ _light(color255) : \"Brightness\" : \"255 255 128 200\" ]\n"
    "@PointClass base(Target, Targetname, Light) = light : \"Light\" [ spawnflags(Flags) = [ 1 : \"Dark\" : "
    "0 ] "
    "style(choices) : \"Appearance\" : 0 = [ 0 : \"Normal\" 10 : \"Flicker\" ] pattern(string) : \"Custom\" "
    "]\n"
    "@SolidClass base(Target, Targetname) = trigger_once : \"Trigger\" [ killtarget(target_destination) : "
    "\"Kill\" "
    "master(string) : \"Master\" sounds(choices) : \"Sound\" : 0 = [ 0 : \"None\" ] delay(string) : "
    "\"Delay\" : "
    "\"0\" spawnflags(flags) = [ 2 : \"No clients\" : 0 ] ]\n";

// The box room's entities as a compiler writes them: each entity's class after its other keys.
std::string CompiledTriggerRoomBsp()
{
    BspBuilder bsp = BoxRoomBsp();
    bsp.models.push_back({Vector(16, 16, 0), Vector(48, 48, 32), Vector(), {0, 0, 0, 0}, 1, 0, 1});
    bsp.entities = "{\n\"sounds\" \"1\"\n\"MaxRange\" \"4096\"\n\"mapversion\" \"220\"\n\"classname\" "
                   "\"worldspawn\"\n}\n"
                   "{\n\"origin\" \"32 32 8\"\n\"angles\" \"0 0 0\"\n\"classname\" \"info_player_start\"\n}\n"
                   "{\n\"origin\" \"64 64 96\"\n\"_light\" \"255 255 128 200\"\n\"classname\" \"light\"\n}\n"
                   "{\n\"model\" \"*1\"\n\"target\" \"a\"\n\"classname\" \"trigger_once\"\n}\n" +
                   std::string(1, '\0');
    return bsp.build();
}

// The cube map with a start, a light and a trigger of one brush after its world.
std::string TriggerRoomMap(const std::string& cube)
{
    std::string trigger = cube.substr(cube.find("\n{\n") + 1);
    trigger = trigger.substr(0, trigger.size() - 2);
    return cube + "{\n\"classname\" \"info_player_start\"\n\"origin\" \"32 32 8\"\n}\n" +
           "{\n\"classname\" \"light\"\n\"origin\" \"64 64 96\"\n}\n" +
           "{\n\"classname\" \"trigger_once\"\n\"target\" \"a\"\n" +
           Replaced(trigger, "BRICK", "AAATRIGGER") + "}\n";
}

// An axis-aligned box of BRICK as a Valve 220 map brush, each plane through three of its corners.
std::string ValveBox(const Vector& mins, const Vector& maxs)
{
    const Vector a = mins;
    const Vector b = maxs;
    const Vector faces[6][3] = {
        {{a.x, b.y, b.z}, {b.x, b.y, b.z}, {b.x, a.y, b.z}},
        {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}},
        {{a.x, b.y, b.z}, {a.x, a.y, b.z}, {a.x, a.y, a.z}},
        {{b.x, b.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}},
        {{b.x, b.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}},
        {{b.x, a.y, a.z}, {a.x, a.y, a.z}, {a.x, a.y, b.z}},
    };
    const char* axes[6] = {"[ 1 0 0 0 ] [ 0 -1 0 0 ]", "[ 1 0 0 0 ] [ 0 -1 0 0 ]",
                           "[ 0 1 0 0 ] [ 0 0 -1 0 ]", "[ 0 1 0 0 ] [ 0 0 -1 0 ]",
                           "[ 1 0 0 0 ] [ 0 0 -1 0 ]", "[ 1 0 0 0 ] [ 0 0 -1 0 ]"};
    std::string text = "{\n";
    for (int f = 0; f < 6; ++f)
    {
        for (const Vector& point : faces[f])
            text += "( " + std::to_string(static_cast<int>(point.x)) + " " +
                    std::to_string(static_cast<int>(point.y)) + " " +
                    std::to_string(static_cast<int>(point.z)) + " ) ";
        text += std::string("BRICK ") + axes[f] + " 0 1 1\n";
    }
    return text + "}\n";
}

const std::string TRIANGLE_OBJ = "v 0 0 0\nv 64 0 0\nv 0 64 0\nf 1 2 3\n";

std::string FirstHalf(const std::string& text)
{
    return text.substr(0, text.size() / 2);
}

class ImportedMapFiles : public MainWindowFixture
{
protected:
    ImportedMapFiles() : ImportedMapFiles(nullptr) {}
    // The game's entity classes from that FGD text; none without it.
    explicit ImportedMapFiles(const char* classes)
    {
        if (classes)
            AddGameWithClasses("Half-Life", classes, "hl.fgd");
        else
            AddGame("Half-Life");
        // The render plug-in too, which imports compiled maps.
        std::filesystem::create_directories(app.dir().file("plugins"));
        std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/Pavrel.so",
                                        app.dir().file("plugins/Pavrel.so"));
        LoadProgramMapPlugins(app.dir().path());
    }

    // Файл > Импорт > the item, the file chosen in the open dialog.
    void Import(const char* item, const std::string& file)
    {
        prompts.openPaths = {app.dir().file(file)};
        if (QAction* action = MenuItemNamed(window->miImport, item))
            action->trigger();
    }

    // The documents of the open windows, once windows closed are gone.
    std::vector<QTE_Document*> OpenDocuments() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<QTE_Document*> documents;
        for (TQteDocumentWindow* document : window->DocumentWindows())
            documents.push_back(document->m_pDocument.get());
        return documents;
    }

    // Each entity of the document as a line: its class, then its keys in order.
    static std::vector<std::string> EntityKeys(const QTE_Document* document)
    {
        std::vector<std::string> lines;
        for (const QTE_Entity* entity : document->m_Entities)
        {
            std::string line = entity->m_szClassName;
            for (const qteObjectKeyValue_s& key : entity->m_Keys)
                line += std::string(" ") + key.key + "=" + key.value;
            lines.push_back(line);
        }
        return lines;
    }

    // Each brush's box, in the document's order.
    static std::vector<std::pair<Vector, Vector>> BrushBoxes(const QTE_Document* document)
    {
        std::vector<std::pair<Vector, Vector>> boxes;
        for (QTE_SelectableObject* object : document->m_Objects)
            if (object->Classify() == SO_BRUSH)
                boxes.emplace_back(object->m_Bounds.mins, object->m_Bounds.maxs);
        return boxes;
    }

    ScriptedQuestions prompts;
    ConsoleLines console;
};

class ImportedMapFilesWithClasses : public ImportedMapFiles
{
protected:
    ImportedMapFilesWithClasses() : ImportedMapFiles(GAME_CLASSES) {}
};

// Each damaged file fails its import with the box naming the file and the reader's line, which the console
// keeps; the map open before stays the only window.
TEST_F(ImportedMapFiles, ADamagedFileFailsTheImportWithTheFileAndItsLineInABox)
{
    struct Case
    {
        const char* item;
        const char* file;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {HALF_LIFE_MAP, "garbage.map",
         Replaced(VALVE_CUBE_MAP,
                  "( -64 64 64 ) ( -64 -64 64 ) ( -64 -64 -64 ) BRICK [ 0 1 0 0 ] [ 0 0 -1 0 ] 0 1 1",
                  "( 288 12 -244 ) ( 288 -1012 -244 ) garbage here"),
         "LoadMap(): строка 6 ожидалось (, получено g!"},
        {HALF_LIFE_MAP, "half.map", FirstHalf(GenerateValveMap({}).text), ": файл кончился посреди сущности"},
        {QUAKE_MAP, "quake.map", Replaced(std::string(QUAKE_CUBE_MAP), "( 64 64 -64 )", ") 64 64 -64 )"),
         "LoadMap(): строка 4 ожидалось (, получено )!"},
        {VMF, "half.vmf", FirstHalf(VmfWorldText(RoomSolids())), " - файл кончился внутри блока"},
        {RMF, "half.rmf", FirstHalf(RoomRmf()), "остановлено на байте"},
        {OBJ, "index.obj", Replaced(TRIANGLE_OBJ, "f 1 2 3", "f 1 2 7"),
         "ObjImport(): строка 3: многоугольник ссылается на несуществующую вершину 7"},
    };
    window->miCreateNewClick();
    QTE_Document* before = window->ActiveDocument();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        app.dir().write(c.file, c.bytes);
        prompts.boxes.clear();
        Import(c.item, c.file);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        const std::string& text = prompts.boxes[0].text;
        EXPECT_EQ(text.rfind("Не удалось открыть файл " + app.dir().file(c.file), 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
        EXPECT_TRUE(console.Contains(c.reason));
        EXPECT_EQ(OpenDocuments(), std::vector<QTE_Document*>{before});
        EXPECT_EQ(window->ActiveDocument(), before);
        EXPECT_EQ(app.read(c.file), c.bytes);
    }
}

// A file the importer refuses, opened with no map open, leaves no window: no empty new map stands in for
// it.
TEST_F(ImportedMapFiles, ARefusedImportWithNoMapOpenLeavesNoWindow)
{
    RmfBuilder old;
    old.Version(0.8f);
    struct Case
    {
        const char* item;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {RMF, "old.rmf", old.BuildString()},
        {RMF, "half.rmf", FirstHalf(RoomRmf())},
        {HALF_LIFE_MAP, "half.map", FirstHalf(GenerateValveMap({}).text)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        app.dir().write(c.file, c.bytes);
        prompts.boxes.clear();
        Import(c.item, c.file);
        EXPECT_EQ(prompts.boxes.size(), 1u);
        EXPECT_TRUE(OpenDocuments().empty());
        EXPECT_EQ(window->ActiveDocument(), nullptr);
        // The same through Файл > Открыть.
        prompts.boxes.clear();
        prompts.openPaths = {app.dir().file(c.file)};
        window->miOpenClick();
        EXPECT_TRUE(OpenDocuments().empty());
        EXPECT_EQ(window->ActiveDocument(), nullptr);
    }
}

// Сохранить (Ctrl+S) of an imported map, changed or not, offers Save As; cancelled it writes nothing, and
// the TQM chosen becomes the map's file, which the next Ctrl+S writes without a question.
TEST_F(ImportedMapFiles, SaveOfAnImportOffersSaveAsAndLeavesTheImportedFileAlone)
{
    struct Case
    {
        const char* item;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {HALF_LIFE_MAP, "room.map", VALVE_CUBE_MAP},
        {QUAKE_MAP, "quake.map", std::string(QUAKE_CUBE_MAP)},
        {VMF, "room.vmf", VmfWorldText(RoomSolids())},
        {RMF, "room.rmf", RoomRmf()},
        {OBJ, "room.obj", TRIANGLE_OBJ},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        app.dir().write(c.file, c.bytes);
        Import(c.item, c.file);
        QTE_Document* document = window->ActiveDocument();
        ASSERT_NE(document, nullptr);
        ASSERT_GT(document->m_iBrushCount, 0);
        prompts.saveFilters.clear();
        prompts.boxes.clear();

        PressKey(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompts.saveFilters, std::vector<std::string>{"Tovrin Map File|*.tqm"});
        MapDocumentFixture::AddBox(document, Vector(200, 0, 0), Vector(264, 64, 64));
        document->MarkModified();
        PressKey(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompts.saveFilters.size(), 2u);
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_EQ(app.read(c.file), c.bytes);
        EXPECT_EQ(document->m_iModified, DOC_MODIFIED);

        std::string copy = c.file;
        copy[copy.find('.')] = '_';
        prompts.savePaths = {app.dir().file(copy)};
        PressKey(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(window->ActiveDocumentWindow()->windowTitle().toStdString(), copy + ".tqm");
        EXPECT_EQ(app.read(copy + ".tqm").substr(0, 4), "TOVR");
        EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED);
        const std::string saved = app.read(copy + ".tqm");
        MapDocumentFixture::AddBox(document, Vector(400, 0, 0), Vector(464, 64, 64));
        document->MarkModified();
        PressKey(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompts.saveFilters.size(), 3u);
        EXPECT_NE(app.read(copy + ".tqm"), saved);
        EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED);
        EXPECT_EQ(app.read(c.file), c.bytes);
        EXPECT_TRUE(prompts.boxes.empty());
        window->miCloseCurrentDocClick();
    }
}

// Closing a changed import, Yes to the question saves through the save dialog: the imported file stays.
TEST_F(ImportedMapFiles, TheCloseQuestionSavesAnImportUnderANewName)
{
    app.dir().write("room.rmf", RoomRmf());
    Import(RMF, "room.rmf");
    QTE_Document* document = window->ActiveDocument();
    ASSERT_NE(document, nullptr);
    MapDocumentFixture::AddBox(document, Vector(200, 0, 0), Vector(264, 64, 64));
    document->MarkModified();

    // The dialog cancelled keeps the window and its changes.
    prompts.answers = {QTE_PromptService::ANSWER_YES};
    window->miCloseCurrentDocClick();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Сохранить изменения в Файле \"room.rmf\" ?");
    EXPECT_EQ(prompts.saveFilters.size(), 1u);
    EXPECT_EQ(OpenDocuments(), std::vector<QTE_Document*>{document});
    EXPECT_EQ(document->m_iModified, DOC_MODIFIED);
    EXPECT_EQ(app.read("room.rmf"), RoomRmf());

    prompts.answers = {QTE_PromptService::ANSWER_YES};
    prompts.savePaths = {app.dir().file("room")};
    window->miCloseCurrentDocClick();
    EXPECT_EQ(prompts.saveFilters.size(), 2u);
    EXPECT_TRUE(OpenDocuments().empty());
    EXPECT_EQ(app.read("room.tqm").substr(0, 4), "TOVR");
    EXPECT_EQ(app.read("room.rmf"), RoomRmf());
    EXPECT_TRUE(prompts.boxes.empty());
}
// A compiled map's brush entities keep only their own keys through save, reopen and save: their model
// is the map's submodel, so they are never taken for point entities, which the save gives an origin.
TEST_F(ImportedMapFiles, AnImportedBspSavesTheSameBytesAfterReopening)
{
    app.dir().write("room.bsp", TriggerRoomBsp());
    Import(BSP, "room.bsp");
    ASSERT_EQ(OpenDocuments().size(), 1u);
    QTE_Document* reopened = SaveCloseAndReopen(prompts, app.dir().file("room.tqm"));
    ASSERT_NE(reopened, nullptr);
    const std::string first = app.read("room.tqm");
    prompts.savePaths = {app.dir().file("again.tqm")};
    window->miSaveAsClick();
    EXPECT_EQ(app.read("again.tqm"), first);
    EXPECT_TRUE(prompts.boxes.empty());

    int triggers = 0;
    for (const QTE_Entity* entity : reopened->m_Entities)
    {
        const int classname = entity->FindKey("classname");
        if (classname < 0 || std::string(entity->m_Keys[classname].value) != "trigger_once")
            continue;
        ++triggers;
        EXPECT_LT(entity->FindKey("origin"), 0);
        EXPECT_EQ(entity->PointKind(), QTE_Entity::BRUSH_ENTITY);
    }
    EXPECT_EQ(triggers, 2);
}

// An import completes each entity's keys from its class as opening does: the import shows the keys the
// opened map shows, every key of each class among them, and the map saved after the import is the map saved
// again after opening it.
TEST_F(ImportedMapFilesWithClasses, AnImportCompletesClassKeysAsOpeningDoes)
{
    struct Case
    {
        const char* item;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {BSP, "room.bsp", TriggerRoomBsp()},
        {BSP, "compiled.bsp", CompiledTriggerRoomBsp()},
        {HALF_LIFE_MAP, "room.map", TriggerRoomMap(VALVE_CUBE_MAP)},
        {QUAKE_MAP, "quake.map", TriggerRoomMap(QUAKE_CUBE_MAP)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        app.dir().write(c.file, c.bytes);
        Import(c.item, c.file);
        ASSERT_EQ(OpenDocuments().size(), 1u);
        // The keys after the save, which writes each point entity's origin into its keys.
        prompts.savePaths = {app.dir().file("first.tqm")};
        window->miSaveAsClick();
        const std::vector<std::string> imported = EntityKeys(window->ActiveDocument());
        QTE_Document* reopened = SaveCloseAndReopen(prompts, app.dir().file("first.tqm"));
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(EntityKeys(reopened), imported);
        prompts.savePaths = {app.dir().file("again.tqm")};
        window->miSaveAsClick();
        EXPECT_EQ(app.read("again.tqm"), app.read("first.tqm"));
        EXPECT_TRUE(prompts.boxes.empty());

        int classed = 0;
        for (const QTE_Entity* entity : reopened->m_Entities)
        {
            if (!entity->m_pClass || entity == reopened->m_pWorldspawn)
                continue;
            ++classed;
            for (const QTE_ObjectPropertyDescriptor* property : entity->m_pClass->m_Properties)
                EXPECT_GE(entity->FindKey(property->m_szName), 0)
                    << entity->m_szClassName << " " << property->m_szName;
        }
        EXPECT_GE(classed, 3);
        window->miCloseCurrentDocClick();
    }
}

// A brush wholly outside the world is moved in against its edge, as an entity whose origin lies outside
// is, on every import: each with a console line saying where it was. A brush reaching into the world
// stays where it is.
TEST_F(ImportedMapFiles, AnImportMovesWhatLiesOutsideTheWorldInAgainstItsEdgeAndSaysSo)
{
    // The world is 8192 units: its edges are at 4096.
    const Vector insideMins(-64, -64, -64), insideMaxs(64, 64, 64);
    const Vector crossingMins(4000, -64, -64), crossingMaxs(4200, 64, 64);
    const Vector outsideMins(5000, -64, -64), outsideMaxs(5128, 64, 64);
    const Vector farMins(-64, -9000, -64), farMaxs(64, -8872, 64);
    const std::string valveMap = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n" +
                                 ValveBox(insideMins, insideMaxs) + ValveBox(crossingMins, crossingMaxs) +
                                 ValveBox(outsideMins, outsideMaxs) + "}\n" +
                                 "{\n\"classname\" \"func_wall\"\n" + ValveBox(farMins, farMaxs) + "}\n" +
                                 "{\n\"classname\" \"info_player_start\"\n\"origin\" \"6000 0 0\"\n}\n";
    RmfBuilder rmf;
    rmf.Add(RmfBuilder::Box(insideMins, insideMaxs))
        .Add(RmfBuilder::Box(crossingMins, crossingMaxs))
        .Add(RmfBuilder::Box(outsideMins, outsideMaxs))
        .Add(RmfBuilder::Entity("func_wall", {}, {RmfBuilder::Box(farMins, farMaxs)}))
        .Add(RmfBuilder::Entity("info_player_start", {{"origin", "6000 0 0"}}, {}, Vector(6000, 0, 0)));
    struct Case
    {
        const char* item;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {HALF_LIFE_MAP, "far.map", valveMap},
        {RMF, "far.rmf", rmf.BuildString()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        app.dir().write(c.file, c.bytes);
        console.lines.clear();
        Import(c.item, c.file);
        QTE_Document* document = window->ActiveDocument();
        ASSERT_NE(document, nullptr);

        const std::vector<std::pair<Vector, Vector>> expected = {
            {insideMins, insideMaxs},
            {crossingMins, crossingMaxs},
            {Vector(3968, -64, -64), Vector(4096, 64, 64)},
            {Vector(-64, -4096, -64), Vector(64, -3968, 64)},
        };
        EXPECT_EQ(BrushBoxes(document), expected);

        const QTE_Entity* start = nullptr;
        for (const QTE_Entity* entity : document->m_Entities)
            if (std::string(entity->m_szClassName) == "info_player_start" ||
                (entity->FindKey("classname") >= 0 &&
                 std::string(entity->m_Keys[entity->FindKey("classname")].value) == "info_player_start"))
                start = entity;
        ASSERT_NE(start, nullptr);
        float origin[3] = {};
        ASSERT_GE(start->FindKey("origin"), 0);
        sscanf(start->m_Keys[start->FindKey("origin")].value, "%f %f %f", &origin[0], &origin[1], &origin[2]);
        EXPECT_EQ(Vector(origin[0], origin[1], origin[2]), Vector(4096, 0, 0));

        std::vector<std::string> said;
        for (const std::string& line : console.lines)
            if (line.find("вне мира карты") != std::string::npos)
                said.push_back(line);
        ASSERT_EQ(said.size(), 3u);
        EXPECT_NE(said[0].find("браш"), std::string::npos) << said[0];
        EXPECT_NE(said[0].find("\"5000.000000 -64.000000 -64.000000 5128.000000 64.000000 64.000000\", "
                               "поставлен на его край: "
                               "\"3968.000000 -64.000000 -64.000000 4096.000000 64.000000 64.000000\""),
                  std::string::npos)
            << said[0];
        EXPECT_NE(said[1].find("\"-64.000000 -9000.000000 -64.000000 64.000000 -8872.000000 64.000000\""),
                  std::string::npos)
            << said[1];
        EXPECT_NE(said[2].find("(info_player_start): origin \"6000"), std::string::npos) << said[2];
        // An entity is named by its place in the file, the world being 0, as a .map's brush names its
        // entity.
        EXPECT_EQ(said[2].rfind("Сущность 2 (info_player_start)", 0), 0u) << said[2];
        if (std::string(c.item) == HALF_LIFE_MAP)
            EXPECT_NE(said[1].find("сущность 1, браш 0"), std::string::npos) << said[1];

        // Saved, the map keeps them where they were moved to: opening it moves nothing.
        console.lines.clear();
        QTE_Document* reopened = SaveCloseAndReopen(prompts, app.dir().file("far.tqm"));
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(BrushBoxes(reopened), expected);
        EXPECT_FALSE(console.Contains("вне мира карты"));
        window->miCloseCurrentDocClick();
    }
}
} // namespace
