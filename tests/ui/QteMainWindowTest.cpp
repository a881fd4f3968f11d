/*
 * Drives the editor's main window through a shared fixture and checks what the user sees and can
 * click: which menus and buttons a document unlocks, the status and history panels, the right-hand
 * tab arrangements, the thread pause items, the tool buttons, the object panel, the map save
 * dialog, the console pane and the texture preview. Helpers on the fixture subclass turn window
 * state into plain string lists, so each test compares one vector. The pause test and the texture
 * test change state held outside the window, the pause flags and the document's current texture,
 * and put it back before they end.
 */
#include "ui/QteMainWindow.h"

#include "core/AsyncTexLoader.h"
#include "core/ConsoleOutput.h"
#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/TextureImageAccess.h"
#include "core/ThreadPauseFlags.h"
#include "document/Document.h"
#include "document/ObjectProvider.h"
#include "document/StatusText.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/Screenshot.h"
#include "ui/FocusSinkButton.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
class QteMainWindow : public MainWindowFixture
{
protected:
    // Reads every panel from 0 to STATUS_PANEL_COUNT - 1 in order, so a test can compare all
    // panels in one check.
    std::vector<std::string> StatusTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < TQteMainWindow::STATUS_PANEL_COUNT; ++i)
            texts.push_back(StatusText(i));
        return texts;
    }

    // Gives the titles of the top-level menus whose menu-bar action is visible, in menu-bar order;
    // hidden menus are left out rather than reported.
    std::vector<std::string> ShownMenus() const
    {
        std::vector<std::string> shown;
        for (QAction* menu : window->menuBar()->actions())
            if (menu->isVisible())
                shown.push_back(menu->text().toStdString());
        return shown;
    }

    // The buttons of the command toolbars that take a click.
    std::vector<std::string> EnabledCommandButtons() const
    {
        std::vector<std::string> enabled;
        // Only these two toolbars are scanned, and only children whose object name starts with
        // "bt", so any other tool buttons inside a toolbar are not counted.
        for (QToolBar* bar : {window->tbOpenFile, window->tbSelect})
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                if (button->objectName().startsWith("bt") && button->isEnabled())
                    enabled.push_back(button->objectName().toStdString());
        return enabled;
    }

    void ResizeTo(int height)
    {
        // The width stays at 1024 so only the height drives the compact arrangement; the short
        // wait lets the resize events be handled before the height is asserted.
        window->resize(1024, height);
        QTest::qWait(20);
        ASSERT_EQ(window->height(), height);
    }
};

TEST_F(QteMainWindow, WithoutAMapOnlyFileToolsWindowsAndHelpShowAndOnlyNewAndOpenTakeClicks)
{
    EXPECT_EQ(ShownMenus(), (std::vector<std::string>{"Файл", "Инструменты", "Окна", "Помощь"}));
    // Every item in the Windows menu is hidden while no map is open, although the menu itself
    // shows.
    for (QAction* item : window->miWindows->actions())
        EXPECT_FALSE(item->isVisible()) << item->objectName().toStdString();
    EXPECT_EQ(EnabledCommandButtons(), (std::vector<std::string>{"btNewFile", "btOpenFile"}));
    for (const char* name : {"miSave", "miSaveAs", "miCloseCurrentDoc"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    for (const char* name : {"miMakeHollow", "miCarve", "miUngroup", "miMergeToGroup", "miScriptEditor"})
        EXPECT_FALSE(Item(name)->isVisible()) << name;
    EXPECT_FALSE(window->miExport->menuAction()->isEnabled());
    EXPECT_TRUE(window->miImport->menuAction()->isEnabled());
    EXPECT_FALSE(window->tbEditTools->isEnabled());

    // Enabling the document UI adds the Edit, View and Map menus between File and Tools and
    // unlocks 26 buttons in the two scanned toolbars.
    window->EnableDocumentUI();
    EXPECT_EQ(ShownMenus(),
              (std::vector<std::string>{"Файл", "Правка", "Вид", "Карта", "Инструменты", "Окна", "Помощь"}));
    EXPECT_EQ(EnabledCommandButtons().size(), 26u);
    EXPECT_TRUE(window->miExport->menuAction()->isEnabled());
    EXPECT_TRUE(Item("miMakeHollow")->isVisible());

    // Disabling puts the panels back, in their order, whatever they showed; no map leaves no counts.
    for (int i = 0; i < TQteMainWindow::STATUS_PANEL_COUNT; ++i)
        QTE_SetStatusText(i, "занято %d", i);
    window->DisableDocumentUI();
    EXPECT_EQ(StatusTexts(),
              (std::vector<std::string>{"Игра: <Не выбрана>", "Шаг сетки: <нет>", "Приближение: < Нет >",
                                        "Позиция: < Нет >", "Выбрано: < Нет >", "0 брашей, 0 сущностей"}));
    EXPECT_EQ(ShownMenus(), (std::vector<std::string>{"Файл", "Инструменты", "Окна", "Помощь"}));
}

TEST_F(QteMainWindow, StatusPanelsShowWhatTheViewsWriteInTheirOwnPanel)
{
    EXPECT_EQ(StatusText(2), "Приближение: < Нет >");
    // Panel 5 gets the printf-style formatted counts, and panel 2 is overwritten from its default
    // text.
    QTE_SetStatusText(5, "%d брашей, %d сущностей", 3, 1);
    QTE_SetStatusText(2, "Приближение: X%0.3f", 1.5f);
    // With six panels the indices run 0 to 5, so 6 lies outside them; the checks that follow show
    // panels 0, 2 and 5 unaffected by it.
    QTE_SetStatusText(6, "нет такой панели");
    EXPECT_EQ(StatusText(5), "3 брашей, 1 сущностей");
    EXPECT_EQ(StatusText(2), "Приближение: X1.500");
    EXPECT_EQ(StatusText(0), "Игра: <Не выбрана>");

    // What the user sees: the status bar carries the texts in dark type on the light bar.
    QTE_SetStatusText(0, "Игра: %s", "Half-Life");
    const QImage shot = ScreenshotOf(window.get());
    // The panel's rectangle is mapped into window coordinates so it can index the screenshot of
    // the whole window.
    const QRect panel(window->m_pStatusPanels[0]->mapTo(window.get(), QPoint(0, 0)),
                      window->m_pStatusPanels[0]->size());
    int dark = 0;
    for (int y = panel.top(); y <= panel.bottom(); ++y)
        for (int x = panel.left(); x <= panel.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20) << SaveScreenshot(shot, "main_window_status");
}

TEST_F(QteMainWindow, EveryMenuItemHasItsOwnComponentName)
{
    std::set<std::string> names;
    int items = 0;
    for (QAction* item : window->menuBar()->findChildren<QAction*>())
    {
        // Separators and actions without text are not items a user picks, so they need no name;
        // every other action must have a non-empty, unique object name.
        if (item->isSeparator() || item->text().isEmpty())
            continue;
        ++items;
        const std::string name = item->objectName().toStdString();
        EXPECT_FALSE(name.empty()) << item->text().toStdString();
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_GT(items, 50);
    EXPECT_EQ(Item("miCreateNew")->text().toStdString(), "Создать");
    EXPECT_EQ(Item("miCreateNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(Item("miSaveAs")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    EXPECT_EQ(Item("N3")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
}

TEST_F(QteMainWindow, AutomaticCompactArrangementFollowsTheHeight)
{
    // With automatic compact mode on, the height alone chooses the arrangement: 599 pixels gives
    // the compact tab, 700 and 800 the main one, so the switch point lies above 599 and at most
    // 700.
    EditorOptions.m_bUseAutoUICompact = true;
    ResizeTo(700);
    EXPECT_EQ(window->tsRight->currentIndex(), TQteMainWindow::TAB_MAIN);
    EXPECT_TRUE(window->tbTextures->isVisible());
    EXPECT_TRUE(window->tbBrushTools->isVisible());
    // At 700 the objects window stays hidden, while at 800 it shows.
    EXPECT_FALSE(window->tbObjects->isVisible());

    ResizeTo(599);
    EXPECT_EQ(window->tsRight->currentIndex(), TQteMainWindow::TAB_COMPACT);
    EXPECT_FALSE(window->tbTextures->isVisible());
    EXPECT_TRUE(window->tbCompact->isVisible());

    ResizeTo(800);
    EXPECT_EQ(window->tsRight->currentIndex(), TQteMainWindow::TAB_MAIN);
    EXPECT_TRUE(window->tbObjects->isVisible());
    EXPECT_FALSE(window->tbCompact->isVisible());
}

TEST_F(QteMainWindow, RightTabsSwitchArrangementsAndCompactButtonsFloatTheWindows)
{
    window->SelectRightTab(TQteMainWindow::TAB_PROPERTIES);
    EXPECT_TRUE(window->twPropsEditor->isVisible());
    // The main arrangement's windows keep their own state in their hidden dock.
    EXPECT_FALSE(window->tbTextures->isVisible());
    EXPECT_TRUE(window->LayoutComponents()[4].visible);

    window->SelectRightTab(TQteMainWindow::TAB_COMPACT);
    EXPECT_FALSE(window->twPropsEditor->isVisible());
    EXPECT_FALSE(window->tbTextures->isVisible());
    // Pressed twice, "Текстуры" stays shown, floating left of the cursor.
    for (int press = 0; press < 2; ++press)
    {
        window->btTextures->click();
        EXPECT_TRUE(window->tbTextures->isVisible());
        EXPECT_TRUE(window->tbTextures->isFloating());
        EXPECT_TRUE(window->btTextures->isChecked());
        EXPECT_FALSE(window->btObjects->isChecked());
    }
    // Choosing another compact button hides the textures window and moves the check mark, so only
    // one of the two buttons is checked.
    window->btObjects->click();
    EXPECT_TRUE(window->tbBrushTools->isVisible());
    EXPECT_FALSE(window->tbTextures->isVisible());
    EXPECT_TRUE(window->btObjects->isChecked());

    // Back on the main tab all three windows are shown, docked on the right and not floating,
    // whatever the compact buttons did to them.
    window->SelectRightTab(TQteMainWindow::TAB_MAIN);
    for (QDockWidget* tool : {window->tbTextures, window->tbBrushTools, window->tbObjects})
    {
        EXPECT_TRUE(tool->isVisible());
        EXPECT_FALSE(tool->isFloating());
        EXPECT_EQ(window->dockWidgetArea(tool), Qt::RightDockWidgetArea);
    }
}

TEST_F(QteMainWindow, PauseItemsSetTheirFlagAndResumeClearsAll)
{
    const QTE_PausedThread threads[] = {QTE_PAUSE_TEXTURE_LOADER, QTE_PAUSE_DOCUMENT_LOADER,
                                        QTE_PAUSE_RENDER_THREAD};
    // Pause all sets the texture loader, document loader and render thread flags together; resume
    // clears all three.
    Item("miPauseAllThreads")->trigger();
    for (QTE_PausedThread thread : threads)
        EXPECT_TRUE(QTE_IsThreadPaused(thread)) << thread;
    Item("miResumeThreads")->trigger();
    for (QTE_PausedThread thread : threads)
        EXPECT_FALSE(QTE_IsThreadPaused(thread)) << thread;
    Item("miPauseRenderer")->trigger();
    EXPECT_TRUE(QTE_IsThreadPaused(QTE_PAUSE_RENDER_THREAD));
    EXPECT_FALSE(QTE_IsThreadPaused(QTE_PAUSE_TEXTURE_LOADER));
    EXPECT_FALSE(QTE_IsThreadPaused(QTE_PAUSE_DOCUMENT_LOADER));
    // The flags are read through free functions rather than through the window, so the render flag
    // is cleared here before the test ends.
    window->miResumeThreadsClick();
}

TEST_F(QteMainWindow, ToolButtonsFollowTheActiveTool)
{
    struct Case
    {
        int toolId;
        const char* marked;
    };
    // Tool ids 1 to 8 each mark one button; id 0 marks none, which the nullptr case checks.
    const Case cases[] = {{1, "btSelectionTool"}, {2, "btCameraTool"},  {3, "btMagnifyTool"},
                          {4, "btNewBrush"},      {5, "btVertexTool"},  {6, "btClipTool"},
                          {7, "btEnts"},          {8, "btTerrainTool"}, {0, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.toolId);
        // All buttons are checked first, so the check proves SyncToolButtons unchecks every button
        // except the marked one.
        for (QToolButton* button : window->m_pToolButtons)
            button->setChecked(true);
        window->SyncToolButtons(c.toolId);
        for (QToolButton* button : window->m_pToolButtons)
            EXPECT_EQ(button->isChecked(), c.marked && button->objectName() == c.marked)
                << button->objectName().toStdString();
    }
}

TEST_F(QteMainWindow, TheObjectPanelAnswersWhatTheUserChoseInTheLists)
{
    QTE_ObjectProvider provider;
    window->EnableDocumentUI();
    // Before any list holds an entry the panel reports no provider and object -1.
    EXPECT_EQ(QTE_GetObjectPanel()->ChosenProvider(), nullptr);
    EXPECT_EQ(QTE_GetObjectPanel()->ChosenObject(), -1);
    // The provider pointer is stored in the combo item's data as void*, and the object list's data
    // are the object ids 10 and 11.
    window->cbObjectsType->addItem("Примитивы", QVariant::fromValue(static_cast<void*>(&provider)));
    window->cbObjects->addItem("Куб", 10);
    window->cbObjects->addItem("Цилиндр", 11);
    window->cbObjects->setFocus();
    // Down moves the selection from "Куб" to "Цилиндр", so the chosen object is 11, read back from
    // that item's data.
    QTest::keyClick(window->cbObjects, Qt::Key_Down);
    EXPECT_EQ(QTE_GetObjectPanel()->ChosenProvider(), &provider);
    EXPECT_EQ(QTE_GetObjectPanel()->ChosenObject(), 11);

    EXPECT_EQ(QTE_GetObjectPanel()->FaceCount(), 6);
    EXPECT_FALSE(QTE_GetObjectPanel()->FaceCountEnabled());
    QTE_GetObjectPanel()->SetFaceCountMaximum(32);
    // A count above the maximum is held at it: 40 with a maximum of 32 leaves the spin box at 32.
    QTE_GetObjectPanel()->SetFaceCount(40);
    EXPECT_EQ(window->seFaces->value(), 32);
}

TEST_F(QteMainWindow, TheHistoryListShowsTheEntriesAndItsStatusLine)
{
    window->AddEntry("Создание браша", 1);
    window->AddEntry("Перемещение", 2);
    window->SetStatusPanel(0, "2 из 2");
    // Index 2 names no history panel, as its text says; only panel 0 is checked afterwards.
    window->SetStatusPanel(2, "нет такой панели");
    ASSERT_EQ(window->lbHistoryActionList->count(), 2);
    EXPECT_EQ(window->lbHistoryActionList->item(1)->text().toStdString(), "Перемещение");
    // The number passed with an entry is kept as the list item's UserRole data.
    EXPECT_EQ(window->lbHistoryActionList->item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(window->m_pHistoryPanels[0]->text().toStdString(), "2 из 2");
    window->Clear();
    EXPECT_EQ(window->lbHistoryActionList->count(), 0);
}

TEST_F(QteMainWindow, MapDialogsUseTheMapFilterAndTheConsoleShowsLines)
{
    ScriptedQuestions prompts;
    // The scripted prompt answers the first save with a path and the second with nothing, which
    // makes SDSaveTqm return false; both calls record the same .tqm filter.
    prompts.savePaths = {std::string("/maps/дом"), std::nullopt};
    std::string path;
    EXPECT_TRUE(window->SDSaveTqm(path));
    EXPECT_EQ(path, "/maps/дом");
    EXPECT_FALSE(window->SDSaveTqm(path));
    EXPECT_EQ(prompts.saveFilters,
              (std::vector<std::string>{"Tovrin Map File|*.tqm", "Tovrin Map File|*.tqm"}));
    EXPECT_TRUE(window->btFocusSink->size().isEmpty());
    EXPECT_TRUE(window->reConsole->toPlainText().contains(QString::fromUtf8("Главное окно создано")));

    // Another thread's line reaches the pane through the window's own thread.
    std::thread([] { QTE_Printf("строка из загрузчика"); }).join();
    // Right after the join the line is not there yet; the short wait runs the event loop that
    // delivers it, and it then ends the console text.
    EXPECT_FALSE(window->reConsole->toPlainText().contains(QString::fromUtf8("строка из загрузчика")));
    QTest::qWait(10);
    EXPECT_TRUE(window->reConsole->toPlainText().endsWith(QString::fromUtf8("строка из загрузчика")));
}
TEST_F(QteMainWindow, TheConsolePageShowsItsNewestLineWhenTheUserTurnsToItAndAsLinesCome)
{
    QTabBar* pages = window->pgBottomControls->tabBar();
    QScrollBar* scroll = window->reConsole->verticalScrollBar();
    // The maximum must be above zero, so a pane that cannot scroll never counts as being at its
    // newest line.
    const auto atNewestLine = [&] { return scroll->maximum() > 0 && scroll->value() == scroll->maximum(); };
    // Lines written while another page is shown.
    ASSERT_NE(window->pgBottomControls->currentIndex(), 0);
    // 200 lines are written while another page shows, enough to make the pane scroll.
    for (int i = 0; i < 200; ++i)
        QTE_Printf("строка %d", i);
    QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(0).center());
    ASSERT_TRUE(window->reConsole->isVisible());
    // Events are processed first so that the scroll made on turning to the page has been applied
    // before the check.
    QApplication::processEvents();
    EXPECT_TRUE(atNewestLine()) << scroll->value() << " of " << scroll->maximum();
    // Lines arriving while the page shows must keep it scrolled to the end.
    for (int i = 0; i < 50; ++i)
        QTE_Printf("ещё строка %d", i);
    QApplication::processEvents();
    EXPECT_TRUE(atNewestLine()) << scroll->value() << " of " << scroll->maximum();
}

TEST_F(QteMainWindow, TheTexturePreviewShowsTheCurrentTexture)
{
    AddGame("Half-Life");
    window->miCreateNewClick();
    QTE_Document* document = window->ActiveDocument();
    ASSERT_NE(document, nullptr);
    qte_texture_s* red = nullptr;
    for (qte_texture_s* texture : g_DevTexCategory->textures)
        if (std::string(texture->path) == "textures/dev/red.png")
            red = texture;
    ASSERT_NE(red, nullptr);
    AsyncTexLoader_Enqueue(red, nullptr);
    // The load runs asynchronously, so the test waits until the texture has an image before
    // drawing the preview.
    ASSERT_TRUE(WaitFor([red] { return QTE_TextureImage(red) != nullptr; }));

    QTE_DocTexture current(red);
    QTE_DocTexture* previous = document->m_pCurrentTexture;
    // A local document texture is swapped in and the old pointer is put back right after the grab,
    // before any check, so the document does not keep pointing at the local object once the test
    // returns.
    document->m_pCurrentTexture = &current;
    window->DrawPreviews();
    const QImage shown = window->pnTexturePreview->grab().toImage();
    document->m_pCurrentTexture = previous;
    // The centre pixel of the preview must be strongly red: red above 200, green and blue below
    // 60.
    const QColor centre = shown.pixelColor(shown.rect().center());
    EXPECT_GT(centre.red(), 200) << SaveScreenshot(shown, "texture_preview");
    EXPECT_LT(centre.green(), 60);
    EXPECT_LT(centre.blue(), 60);
}
} // namespace
