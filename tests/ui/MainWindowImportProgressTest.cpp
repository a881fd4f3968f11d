// Every way a map comes in through the main window ends the progress window's runs: once the map's
// window shows, the progress window is gone.
#include "BuildPaths.h"
#include "document/Document.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLoader.h"
#include "tests/support/BspBuilder.h"
#include "tests/support/GeneratedValveMap.h"
#include "tests/support/RoomSolids.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/ValveCubeMap.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/QteProgressForm.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
// A caption no load writes. It is set before each load, so a load that reports progress is seen by
// its caption being replaced.
constexpr const char* UNUSED_CAPTION = "Текущее действие:";

// The Valve cube map with one info_player_start entity at the origin appended after it.
const std::string VALVE_ROOM =
    std::string(VALVE_CUBE_MAP) + "{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 0\"\n}\n";

// A closed tetrahedron with 64-unit legs. It has four vertices and four triangles, using the
// format's 1-based vertex indices.
const char OBJ_PYRAMID[] = "v 0 0 0\nv 64 0 0\nv 0 64 0\nv 0 0 64\n"
                           "f 1 3 2\nf 1 2 4\nf 2 3 4\nf 3 1 4\n";

std::string RmfRoom()
{
    RmfBuilder builder;
    // The range-for keeps the temporary vector from RoomSolids alive through the loop, so each
    // solid can be moved out of it into the builder.
    for (RmfBuilder::Object& solid : RoomSolids())
        builder.Add(std::move(solid));
    builder.Add(RmfBuilder::Entity("info_player_start", {}, {}, Vector(0, 0, 16)));
    return builder.BuildString();
}

std::string BspRoom()
{
    BspBuilder bsp = BoxRoomBsp();
    // Empties the first entry of the builder's miptex list before the BSP is built.
    bsp.miptex[0] = std::nullopt;
    // The entity text must end in a NUL byte. A "\0" inside the literal would end the string when
    // it is joined, so the byte is appended as a one-character std::string.
    bsp.entities = "{\n\"classname\" \"worldspawn\"\n}\n"
                   "{\n\"classname\" \"info_player_start\"\n\"origin\" \"32 32 8\"\n}\n" +
                   std::string(1, '\0');
    return bsp.build();
}

class MainWindowImportProgress : public MainWindowFixture
{
protected:
    MainWindowImportProgress()
    {
        AddGame("Half-Life");
        progress = std::make_unique<TQteProgressForm>(window.get());
    }
    // The form is destroyed here, in the destructor body, before the base fixture and its window
    // are torn down.
    ~MainWindowImportProgress() override { progress.reset(); }

    // Links each named library from the program's plugins folder into the test folder, then loads
    // plug-ins as the editor does. create_symlink throws if the link exists, so this runs once per
    // test.
    void UsePlugins(std::initializer_list<const char*> names)
    {
        std::filesystem::create_directories(app.dir().file("plugins"));
        for (const char* name : names)
            std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/" + name + ".so",
                                            app.dir().file(std::string("plugins/") + name + ".so"));
        QTE_FillPluginApi();
        QTE_LoadAllPlugins();
    }

    // Matches the exact menu caption. A miss records a non-fatal failure and returns null.
    QAction* ImportItem(const std::string& caption) const
    {
        for (QAction* item : window->miImport->actions())
            if (item->text().toStdString() == caption)
                return item;
        ADD_FAILURE() << "no import item " << caption;
        return nullptr;
    }

    ScriptedQuestions prompts;
    std::unique_ptr<TQteProgressForm> progress;
};

TEST_F(MainWindowImportProgress, EachImporterAndOpenLeaveNoProgressWindowOnceTheMapShows)
{
    UsePlugins({"Dostrel", "Morvi", "Sarvin", "Kelbor", "Tessik", "Pavrel"});
    struct Case
    {
        const char* item; // null: File > Open
        const char* file;
        std::string contents;
    };
    const Case cases[] = {
        {"Half-Life v.220 Map ( *.map )", "valve.map", VALVE_ROOM},
        {"Quake 1/2/3 Map ( *.map )", "quake.map", QUAKE_CUBE_MAP},
        {"VHE Rich Map File ( *.rmf )", "room.rmf", RmfRoom()},
        {"HL2 Valve Map File (*.vmf, только браши и сущности)", "room.vmf", VmfWorldText(RoomSolids())},
        {"Wavefront object ( *.obj )", "pyramid.obj", OBJ_PYRAMID},
        {"HL1 Bsp ( *.bsp )", "room.bsp", BspRoom()},
    };
    // Counts the document windows expected to be open. Each load adds one, and none is closed
    // until the editor's own format is tested.
    size_t windows = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        app.dir().write(c.file, c.contents);
        // Resetting the caption per case makes the check below see this load's report, not the
        // previous one's.
        progress->lbCurrentAction->setText(UNUSED_CAPTION);
        // The scripted answer the open-file question gives.
        prompts.openPaths = {app.dir().file(c.file)};
        QAction* item = ImportItem(c.item);
        ASSERT_NE(item, nullptr);
        item->trigger();
        ASSERT_EQ(window->DocumentWindows().size(), ++windows);
        EXPECT_EQ(window->ActiveDocument()->m_szPath, app.dir().file(c.file));
        // The load reported its progress, and the window went with its end.
        EXPECT_NE(progress->lbCurrentAction->text().toStdString(), UNUSED_CAPTION);
        EXPECT_FALSE(progress->isVisible());
    }

    // The editor's own format through File > Open, saved from the last map first.
    prompts.savePaths = {app.dir().file("room.tqm")};
    window->miSaveAsClick();
    // Closed first: opening a map that is open already only activates its window.
    window->miCloseCurrentDocClick();
    // Closing schedules the document window for deferred deletion. Flushing those events removes
    // it before the count is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(window->DocumentWindows().size(), --windows);
    progress->lbCurrentAction->setText(UNUSED_CAPTION);
    prompts.openPaths = {app.dir().file("room.tqm")};
    window->miOpenClick();
    ASSERT_EQ(window->DocumentWindows().size(), ++windows);
    EXPECT_NE(progress->lbCurrentAction->text().toStdString(), UNUSED_CAPTION);
    EXPECT_FALSE(progress->isVisible());
    // None of the loads raised a message box.
    EXPECT_TRUE(prompts.boxes.empty());
}

// A large map whose brushes are in a few entities: while they load, the bar fills in steps of a tenth or
// so, not in a jump per entity.
TEST_F(MainWindowImportProgress, TheBarMovesWhileTheBrushesOfAFewEntitiesLoad)
{
    UsePlugins({"Dostrel"});
    // A fixed seed makes the same 600 brushes in 3 entities on every run.
    const GeneratedMap map = GenerateValveMap({.brushes = 600, .entities = 3, .seed = 87});
    app.dir().write("large.map", map.text);
    std::vector<int> shown;
    int maximum = 0;
    // Records the bar's value only while the caption shows the entity-loading stage. The maximum
    // is read on each change, so the last stage's range is used.
    QObject::connect(progress->pbProgress, &QProgressBar::valueChanged, progress.get(),
                     [&](int value)
                     {
                         if (!progress->lbCurrentAction->text().endsWith("гружу сущности"))
                             return;
                         shown.push_back(value);
                         maximum = progress->pbProgress->maximum();
                     });
    prompts.openPaths = {app.dir().file("large.map")};
    ImportItem("Half-Life v.220 Map ( *.map )")->trigger();
    ASSERT_EQ(window->DocumentWindows().size(), 1u);
    EXPECT_EQ(window->ActiveDocument()->m_iBrushCount, map.brushes);

    // With a maximum of 1000, maximum / 5 is 200. So the last value recorded must be at least 800,
    // and no step between records may exceed 200.
    ASSERT_GT(shown.size(), 1u);
    // The window shows a step of more than a tenth; the last one may stay unshown.
    EXPECT_GE(shown.back(), maximum - maximum / 5);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i] - shown[i - 1], maximum / 5) << "from " << shown[i - 1] << " to " << shown[i];
}

TEST_F(MainWindowImportProgress, AFailedImportSaysWhyInABoxAndLeavesNoProgressWindow)
{
    UsePlugins({"Sarvin"});
    // A map of an older version than the importer reads.
    RmfBuilder old;
    // Version sets the header to 1.8, and Add takes the first room solid. The chain returns the
    // builder.
    old.Version(1.8f).Add(std::move(RoomSolids()[0]));
    app.dir().write("old.rmf", old.BuildString());
    prompts.openPaths = {app.dir().file("old.rmf")};
    ImportItem("VHE Rich Map File ( *.rmf )")->trigger();
    // A failed load opens no document window, hides the progress window, and raises exactly one
    // box naming the file and the version it could not read.
    EXPECT_TRUE(window->DocumentWindows().empty());
    EXPECT_FALSE(progress->isVisible());
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    const std::string& text = prompts.boxes[0].text;
    EXPECT_NE(text.find(app.dir().file("old.rmf")), std::string::npos) << text;
    EXPECT_NE(text.find("RMF версии 1.8, загрузчик читает только версию 2.2"), std::string::npos) << text;
}
} // namespace
