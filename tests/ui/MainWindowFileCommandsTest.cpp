/*
 * Drives the main window's file commands, and a few others, through MainWindowFixture, with
 * ScriptedQuestions recording the questions, message boxes and file dialogs and answering them
 * from queues the test fills. Each test queues the paths and answers it needs, then calls the
 * window's handlers, triggers its menu items or clicks its buttons. It then checks the windows,
 * captions, status panels, files in the program folder and what was asked. Maps to open come from
 * SavedMap, and a game selection is answered by a callback given to WhenModalShown before the
 * command that shows the form.
 */
#include "core/EditorOptions.h"
#include "core/HotkeyTree.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "persistence/RecentFiles.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QteGameSelectionForm.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace
{
class MainWindowFileCommands : public MainWindowFixture
{
protected:
    // Titles of the document windows in the order DocumentWindows returns them, so a test can
    // compare the whole set of open maps at once.
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (TQteDocumentWindow* document : window->DocumentWindows())
            captions.push_back(document->windowTitle().toStdString());
        return captions;
    }

    // A saved map of one brush-free world, written through the editor's own save.
    std::string SavedMap(const char* name)
    {
        // Queued for the save dialog that miSaveAsClick opens. The name has no extension; the
        // saved path gains ".tqm", as the open test checks.
        prompts.savePaths.push_back(app.dir().file(name));
        window->miCreateNewClick();
        window->miSaveAsClick();
        // Read before the window goes, since the document goes with it.
        const std::string path = window->ActiveDocument()->m_szPath;
        // Deleting the sub-window directly closes the map without the close command, so no
        // question about saving is asked.
        delete window->m_pMdiArea->currentSubWindow();
        return path;
    }

    // Filled with paths and answers before each command that asks; records the questions, boxes
    // and filters that were shown.
    ScriptedQuestions prompts;
};

TEST_F(MainWindowFileCommands, NewWithoutConfigurationAsksAndMakesNoWindow)
{
    // No game configuration has been added, so the command only asks and returns no window.
    EXPECT_EQ(window->miCreateNewClick(), nullptr);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Не найдено ни одной игровой конфигурации, желаете создать её прямо сейчас?");
    EXPECT_EQ(prompts.questions[0].caption, "Ошибка");
    EXPECT_TRUE(window->DocumentWindows().empty());
    // With no document open, the document commands stay disabled.
    EXPECT_FALSE(Item("miSave")->isEnabled());
}

TEST_F(MainWindowFileCommands, NewWithOneConfigurationNumbersTheMapsAndEnablesTheDocumentInterface)
{
    AddGame("Half-Life");
    // The toolbar button and the menu handler both make a map, numbered 1 and 2 in turn.
    QTest::mouseClick(window->findChild<QWidget*>("btNewFile"), Qt::LeftButton);
    window->miCreateNewClick();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"Новая карта 1", "Новая карта 2"}));
    EXPECT_EQ(StatusText(0), "Игра: Half-Life");
    EXPECT_TRUE(Item("miSave")->isEnabled());
    EXPECT_TRUE(window->miExport->menuAction()->isEnabled());
    QTE_Document* document = window->ActiveDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->m_bReady);
    // The only configuration is used without showing the game selection, so nothing is asked.
    EXPECT_EQ(document->m_pGameConfig, g_GameConfigs[0]);
    EXPECT_TRUE(prompts.questions.empty());

    // Closing both windows switches the document interface off again.
    for (int close = 0; close < 2; ++close)
    {
        window->miCloseCurrentDocClick();
        // Lets pending events, the closed window's deletion among them, run before the next close.
        QTest::qWait(20);
    }
    EXPECT_TRUE(window->DocumentWindows().empty());
    EXPECT_FALSE(Item("miSave")->isEnabled());
}

TEST_F(MainWindowFileCommands, NewWithSeveralConfigurationsAsksWhichGame)
{
    AddGame("Half-Life");
    AddGame("Opposing Force");
    AddGame("Blue Shift");
    // The callback is registered before the command, since the selection form is modal and blocks
    // until it is answered.
    WhenModalShown(
        [](QWidget* modal)
        {
            auto* form = static_cast<TQteGameSelectionForm*>(modal);
            EXPECT_EQ(form->lsbGames->count(), 3);
            EXPECT_EQ(form->lsbGames->currentRow(), 0);
            EXPECT_FALSE(form->btCancel->isVisible());
            QListWidget* games = form->lsbGames;
            // Clicks the centre of the third row, so row 2, "Blue Shift", is chosen, as the status
            // panel then shows.
            QTest::mouseClick(games->viewport(), Qt::LeftButton, {},
                              games->visualItemRect(games->item(2)).center());
            QTest::mouseClick(form->btOk, Qt::LeftButton);
        });
    ASSERT_NE(window->miCreateNewClick(), nullptr);
    EXPECT_EQ(StatusText(0), "Игра: Blue Shift");

    // The hidden "Не создавать карту" makes no map.
    WhenModalShown([](QWidget* modal) { static_cast<TQteGameSelectionForm*>(modal)->btCancel->click(); });
    EXPECT_EQ(window->miCreateNewClick(), nullptr);
    EXPECT_EQ(window->DocumentWindows().size(), 1u);
}

TEST_F(MainWindowFileCommands, OpenAddsTheExtensionAndACorruptFileLeavesNoWindow)
{
    AddGame("Half-Life");
    const std::string saved = SavedMap("дом");
    // The name was typed without an extension and saved with ".tqm".
    EXPECT_EQ(saved, app.dir().file("дом.tqm"));
    // A file that starts with the map header bytes but breaks off after them.
    app.dir().write("битый.tqm", "TOVR обрывок");

    // One path for each open: the first, typed without its extension, finds дом.tqm; the second is
    // the broken file.
    prompts.openPaths = {app.dir().file("дом"), app.dir().file("битый.tqm")};
    window->miOpenClick();
    ASSERT_EQ(Captions(), (std::vector<std::string>{"дом.tqm"}));
    QTE_Document* document = window->ActiveDocument();
    EXPECT_EQ(std::string(document->m_szPath), saved);
    EXPECT_EQ(document->m_iModified, DOC_UNMODIFIED);
    EXPECT_EQ(prompts.openFilters[0], "Tovrin Map File|*.tqm");

    // Takes the broken path; the failed load adds no window beside the one already open.
    window->miOpenClick();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"дом.tqm"}));
}

// A save killed in its writing leaves "<name>.tqm.tmp" beside the old map: opening the map removes it
// and says so, and so does the next save to that name; the map is the one saved.
TEST_F(MainWindowFileCommands, TheTemporaryFileOfAKilledSaveGoesWithTheNextOpenOrSave)
{
    AddGame("Half-Life");
    const std::string saved = SavedMap("дом");
    const std::string bytes = app.dir().read("дом.tqm");
    // 64 KiB of 'x', written to stand where an interrupted save's temporary file would be.
    const std::string leftover = std::string(64 * 1024, 'x');

    app.dir().write("дом.tqm.tmp", leftover);
    ConsoleLines console;
    prompts.openPaths = {saved};
    window->miOpenClick();
    ASSERT_EQ(Captions(), (std::vector<std::string>{"дом.tqm"}));
    EXPECT_FALSE(app.dir().exists("дом.tqm.tmp"));
    // The message names the full map path with ".tmp" appended.
    EXPECT_TRUE(console.Contains("Удалён файл прерванного сохранения " + saved + ".tmp"));
    // Opening deletes only the temporary file; the map's bytes are as saved.
    EXPECT_EQ(app.dir().read("дом.tqm"), bytes);

    app.dir().write("дом.tqm.tmp", leftover);
    // The map has a path, so Save asks for no name and uses no queued save path.
    window->miSaveClick();
    EXPECT_FALSE(app.dir().exists("дом.tqm.tmp"));
    EXPECT_EQ(window->ActiveDocument()->m_iModified, DOC_UNMODIFIED);
    // Removing the leftover produces a console line but no message box.
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(MainWindowFileCommands, AFailedOpenLeavesTheTiledWindowsAsTheyWereAndSaysWhyInABox)
{
    AddGame("Half-Life");
    for (int i = 0; i < 3; ++i)
        window->miCreateNewClick();
    Item("miWindowTileHorizontal")->trigger();
    // Lets the tiling layout settle before the geometry is recorded.
    QCoreApplication::processEvents();
    struct Placed
    {
        QRect geometry;
        Qt::WindowStates state;
        // Defaulted comparison: two placements are equal when both geometry and state match.
        bool operator==(const Placed&) const = default;
    };
    auto placement = [this]
    {
        std::vector<Placed> placed;
        for (QMdiSubWindow* child : window->m_pMdiArea->subWindowList())
            placed.push_back({child->geometry(), child->windowState() & ~Qt::WindowActive});
        return placed;
    };
    const std::vector<Placed> tiled = placement();
    ASSERT_EQ(tiled.size(), 3u);
    // Tiled windows share the area: none is maximized or as small as a title bar.
    for (const Placed& each : tiled)
    {
        EXPECT_FALSE(each.state & (Qt::WindowMaximized | Qt::WindowMinimized));
        EXPECT_GT(each.geometry.height(), 100);
    }

    // The same truncated header as in the open test, to force a load failure.
    app.dir().write("битый.tqm", "TOVR обрывок");
    prompts.openPaths = {app.dir().file("битый.tqm")};
    window->miOpenClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->DocumentWindows().size(), 3u);
    const std::vector<Placed> after = placement();
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ(after[i].geometry, tiled[i].geometry) << i;
        EXPECT_EQ(after[i].state, tiled[i].state) << i;
    }

    // What the console said is shown in an error box as well.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
    EXPECT_NE(prompts.boxes[0].text.find(app.dir().file("битый.tqm")), std::string::npos)
        << prompts.boxes[0].text;
}

TEST_F(MainWindowFileCommands, SaveOfAnOpenedMapAsksNothingAndANewMapAsksForAName)
{
    AddGame("Half-Life");
    const std::string saved = SavedMap("карта");
    // Only the Save As inside SavedMap asked for a file name.
    EXPECT_EQ(prompts.saveFilters.size(), 1u);
    EXPECT_EQ(app.read("карта.tqm").substr(0, 4), "TOVR");

    prompts.openPaths = {saved};
    window->miOpenClick();
    // Marks the opened map changed so Save has something to write; the save filter count staying
    // at 1 shows no name was asked for.
    window->ActiveDocument()->MarkModified();
    window->miSaveClick();
    EXPECT_EQ(prompts.saveFilters.size(), 1u);
    EXPECT_EQ(window->ActiveDocument()->m_iModified, DOC_UNMODIFIED);
}

TEST_F(MainWindowFileCommands, OpeningAMapAlreadyOpenActivatesItsWindowInsteadOfASecondOne)
{
    AddGame("Half-Life");
    const std::string saved = SavedMap("дом");
    prompts.openPaths = {saved};
    Item("miOpen")->trigger();
    ASSERT_EQ(window->DocumentWindows().size(), 1u);
    TQteDocumentWindow* opened = window->ActiveDocumentWindow();
    // A new map becomes active, so the later check shows the open moved activation back.
    QTest::mouseClick(window->findChild<QWidget*>("btNewFile"), Qt::LeftButton);
    ASSERT_NE(window->ActiveDocumentWindow(), opened);

    // The same file again, named without its extension and through its folder's "." entry.
    prompts.openPaths = {app.dir().file("./дом")};
    Item("miOpen")->trigger();
    EXPECT_EQ(window->DocumentWindows().size(), 2u);
    EXPECT_EQ(window->ActiveDocumentWindow(), opened);
    EXPECT_EQ(window->m_pMdiArea->activeSubWindow()->widget(), opened);
    EXPECT_TRUE(prompts.boxes.empty());

    // Another file of the folder still opens in a window of its own.
    const std::string other = SavedMap("сарай");
    prompts.openPaths = {other};
    Item("miOpen")->trigger();
    EXPECT_EQ(window->DocumentWindows().size(), 3u);
    EXPECT_NE(window->ActiveDocumentWindow(), opened);
}

TEST_F(MainWindowFileCommands, AFailedOrRefusedSaveKeepsTheMapUnsaved)
{
    AddGame("Half-Life");
    // Two save paths, one per save: a folder that does not exist, then a 300-character path.
    prompts.savePaths = {app.dir().file("нет/такой/папки/карта"), "/" + std::string(300, 'x')};
    window->miCreateNewClick();
    // A new map has no path, so Save asks for a name and takes the first queued path; the failed
    // write leaves the map new and untitled and shows one error box.
    window->miSaveClick();
    QTE_Document* document = window->ActiveDocument();
    EXPECT_EQ(document->m_iModified, DOC_NEW);
    EXPECT_EQ(std::string(document->m_szPath), "");
    EXPECT_EQ(window->ActiveDocumentWindow()->windowTitle().toStdString(), "Новая карта 1");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");

    window->miSaveAsClick();
    EXPECT_EQ(document->m_iModified, DOC_NEW);
    ASSERT_EQ(prompts.boxes.size(), 2u);
    // The over-long path is refused with its own message.
    EXPECT_NE(prompts.boxes[1].text.find("Слишком длинный путь"), std::string::npos);

    // Opening through a path that long is refused before any window is made.
    prompts.openPaths = {"/" + std::string(300, 'y')};
    window->miOpenClick();
    // The over-long open path is refused, so the window count stays at one.
    EXPECT_EQ(window->DocumentWindows().size(), 1u);
}

TEST_F(MainWindowFileCommands, SaveAsOntoTheFileOfAMapOpenInAnotherWindowIsRefusedNamingThatWindow)
{
    AddGame("Half-Life");
    const std::string saved = SavedMap("m");
    const std::string bytes = app.read("m.tqm");
    prompts.openPaths = {saved};
    Item("miOpen")->trigger();
    TQteDocumentWindow* opened = window->ActiveDocumentWindow();
    TQteDocumentWindow* made = window->miCreateNewClick();

    // The same file, named without its extension, and through its folder's "." entry.
    prompts.savePaths = {saved, app.dir().file("./m")};
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        Item("miSaveAs")->trigger();
        ASSERT_EQ(prompts.boxes.size(), attempt + 1u);
        EXPECT_EQ(prompts.boxes[attempt].caption, "Ошибка");
        // The message shows the path as typed with ".tqm" appended, and the caption of the window
        // holding the file.
        EXPECT_EQ(prompts.boxes[attempt].text,
                  "Файл " + (attempt == 0 ? saved : app.dir().file("./m.tqm")) +
                      " уже открыт в окне \"m.tqm\".\nСохраните карту под другим именем или сначала "
                      "закройте то окно.");
    }
    EXPECT_EQ(std::string(made->m_pDocument->m_szPath), "");
    EXPECT_EQ(made->m_pDocument->m_iModified, DOC_NEW);
    EXPECT_EQ(made->windowTitle().toStdString(), "Новая карта 2");
    // The refused saves leave the file on disk as it was.
    EXPECT_EQ(app.read("m.tqm"), bytes);

    // The window bound to the file saves onto it as before.
    window->m_pMdiArea->setActiveSubWindow(static_cast<QMdiSubWindow*>(opened->parentWidget()));
    prompts.savePaths = {saved};
    Item("miSaveAs")->trigger();
    // The window already bound to the file saves onto it without a new box.
    EXPECT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(std::string(opened->m_pDocument->m_szPath), saved);
}

TEST_F(MainWindowFileCommands, SaveAsAddsTheMapExtensionToANameWithADotAndMakesTheNameRecent)
{
    AddGame("Half-Life");
    QTE_ClearRecentFiles();
    // Typed names against the file names expected: a name with a dot still gains ".tqm", while one
    // already ending in the extension, in any letter case, is kept as it is.
    const struct
    {
        const char* typed;
        const char* written;
    } names[] = {{"final v1.2", "final v1.2.tqm"},
                 {"c1a0.final", "c1a0.final.tqm"},
                 {"de_x.v2", "de_x.v2.tqm"},
                 {"дом.TQM", "дом.TQM"}};
    for (const auto& name : names)
    {
        SCOPED_TRACE(name.typed);
        window->miCreateNewClick();
        prompts.savePaths = {app.dir().file(name.typed)};
        Item("miSaveAs")->trigger();
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_EQ(app.read(name.written).substr(0, 4), "TOVR");
        EXPECT_EQ(window->ActiveDocumentWindow()->windowTitle().toStdString(), name.written);
        // Each saved map goes to the top of the recent-files list.
        ASSERT_GT(QTE_GetMRUCount(), 0);
        EXPECT_EQ(std::string(QTE_GetMRUPath(0)), app.dir().file(name.written));
        Item("miCloseCurrentDoc")->trigger();
        QTest::qWait(20);
    }
    // The four distinct saved files make four entries.
    EXPECT_EQ(QTE_GetMRUCount(), 4);

    // Opened by the same name as typed.
    prompts.openPaths = {app.dir().file("final v1.2")};
    Item("miOpen")->trigger();
    // The name as typed, without the extension, finds the file written as "final v1.2.tqm".
    ASSERT_EQ(Captions(), (std::vector<std::string>{"final v1.2.tqm"}));
    QTE_ClearRecentFiles();
}

TEST_F(MainWindowFileCommands, ClosingTheMainWindowAsksForEachChangedMapAndCancelKeepsAll)
{
    AddGame("Half-Life");
    window->miCreateNewClick();
    QTE_Document* document = window->ActiveDocument();
    // Adding an entity leaves the new map with unsaved changes, so closing the main window asks
    // about it.
    document->CreatePointEntity("info_player_start", Vector(0, 0, 0));
    prompts.answers = {QTE_PromptService::ANSWER_CANCEL};
    // Cancel refuses the close: the map stays open and the window is not marked closing.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Сохранить карту \"Новая карта 1\"?");
    EXPECT_EQ(window->DocumentWindows().size(), 1u);
    EXPECT_FALSE(window->m_bClosing);

    // No discards the map's changes and lets the close go on.
    prompts.answers = {QTE_PromptService::ANSWER_NO};
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(window->m_bClosing);
    EXPECT_TRUE(window->DocumentWindows().empty());
}

TEST_F(MainWindowFileCommands, GridStepStopsAtTheWorldSizeAndAtOne)
{
    AddGame("Half-Life");
    window->miCreateNewClick();
    TQteDocumentWindow* document = window->ActiveDocumentWindow();
    for (int i = 0; i < 8; ++i)
        window->miIncreaseGridStepClick();
    // Eight increases stop at 512, and the status panel shows the step.
    EXPECT_EQ(document->m_iGridStep, 512);
    EXPECT_EQ(StatusText(1), "Шаг сетки: 512");
    for (int i = 0; i < 12; ++i)
        window->miDecreaseGridStepClick();
    // Twelve decreases stop at 1.
    EXPECT_EQ(document->m_iGridStep, 1);
    window->miToggleClick();
    EXPECT_FALSE(document->m_bGridOn);
}

TEST_F(MainWindowFileCommands, MenuChordsAreSavedAndAnEditedChordRunsItsCommand)
{
    AddGame("Half-Life");
    // Writes the options and hotkeys to editor.cfg, as at shutdown.
    DestroyWindow();
    const std::string config = app.read("editor.cfg");
    // The entry format the config file uses for a menu item's chord.
    const size_t entry = config.find("miCreateNew\t = \t\"17,78\";");
    EXPECT_NE(entry, std::string::npos) << config;

    std::string edited = config;
    // Seven characters is the length of the quoted value being replaced.
    edited.replace(edited.find("\"17,78\"", entry), 7, "\"17,77\"");
    app.dir().write("editor.cfg", edited);
    // The new window reads the edited chord back, making Ctrl+M the item's shortcut.
    MakeWindow();
    EXPECT_EQ(Item("miCreateNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    PressKey(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(window->DocumentWindows().size(), 1u);
    // Ctrl+N is no longer bound to the item, so no second map is made.
    PressKey(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(window->DocumentWindows().size(), 1u);

    // Ctrl+H is the default of two items: the first in menu order takes it.
    int flips = 0, hollows = 0;
    // Counters show which of the two actions sharing Ctrl+H fired.
    QObject::connect(Item("miFlipHorOrigin"), &QAction::triggered, [&flips] { ++flips; });
    QObject::connect(Item("miMakeHollow"), &QAction::triggered, [&hollows] { ++hollows; });
    PressKey(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(hollows, 0);
}
} // namespace
