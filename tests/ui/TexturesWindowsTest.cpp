// The textures browser, the texture history and the replace window in the main window, as a user works
// them: a WAD3 pack of three one-colour textures read by the WAD3 plug-in, a map of that game, scripted
// answers and a scripted cursor; the panels read back as pictures.

#include "core/DevTextures.h"
#include "core/DocTexture.h"
#include "core/TextureImageAccess.h"
#include "core/ThreadPauseFlags.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/MapFace.h"
#include "document/TextureHistoryManager.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "plugin_host/PluginServicesBinding.h"
#include "plugin_host/TexturePluginCalls.h"
#include "plugins/plugin_api/PictavoImage.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/TexturesWindowsFixture.h"
#include "ui/QteMainWindow.h"
#include "ui/QteProgressForm.h"
#include "ui/QteReplaceTextureForm.h"
#include "ui/QteTextureApplication.h"
#include "ui/QteTexturesBrowser.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
TEST_F(TexturesWindows, BothWindowsCarryTheirControlsAndCaptions)
{
    EXPECT_EQ(browser->windowTitle(), "Текстуры");
    EXPECT_EQ(browser->gbView->title(), "Вид:");
    EXPECT_EQ(browser->rbMode->title(), "Отображать:");
    EXPECT_EQ(browser->rbModeList->text(), "Список");
    EXPECT_TRUE(browser->rbModeThumbnails->isChecked());
    EXPECT_EQ(browser->rbModeThumbnails->text(), "Миниатюры");
    EXPECT_EQ(browser->edPreviewSize->text(), "128");
    EXPECT_EQ(browser->cbOnlyUsed->text(), "Только использованые текстуры");
    EXPECT_EQ(browser->btMark->text(), "Пометить");
    EXPECT_EQ(browser->btReplace->text(), "Заменить");
    EXPECT_EQ(browser->HeartBeat->interval(), 10);
    EXPECT_EQ(browser->sbScroll->orientation(), Qt::Vertical);
    QStringList captions;
    for (QLabel* label : browser->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains("Категории:"));
    EXPECT_TRUE(captions.contains("Размер миниатюры:"));
    EXPECT_TRUE(captions.contains("Фильтр:"));
    // The GL panel covers its caption, which only a missing GL shows.
    QLabel* missing = browser->findChild<QLabel*>("lbNoGL");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->text(), "Если вы это видите, то у вас поломался OpenGL :(");
    EXPECT_TRUE(missing->isHidden());

    EXPECT_EQ(replace->windowTitle(), "Замена текстур");
    EXPECT_EQ(replace->size(), QSize(452, 296));
    EXPECT_EQ(replace->pnGL->size(), QSize(436, 200));
    EXPECT_EQ(replace->btChooseSource->text(), "...");
    EXPECT_EQ(replace->btChooseDest->text(), "...");
    EXPECT_EQ(replace->cbMark->text(), "Выделять вместо замены");
    EXPECT_EQ(replace->btOk->text(), "Ок");
    EXPECT_EQ(replace->btCancel->text(), "Отмена");
    EXPECT_EQ(replace->tmrBeat->interval(), 50);
    captions.clear();
    for (QLabel* label : replace->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains("Заменямая текстура:"));
    EXPECT_TRUE(captions.contains("Заменять на:"));
}

TEST_F(TexturesWindows, APickThroughTheBrowseButtonBecomesTheCurrentTextureAndItsCategoryTheNextShown)
{
    OpenBrowser();
    EXPECT_EQ(browser->lbCats->item(0)->text(), "<Все>");
    EXPECT_EQ(browser->lbCats->item(1)->text(), "<Служебные>");
    // A new map window shows the built-in textures first.
    EXPECT_EQ(g_TextureBrowserGUI->entries.size(), 26u);
    ShowPack();
    ASSERT_EQ(g_TextureBrowserGUI->entries.size(), 3u);

    // The first click marks, another texture moves the mark, a second click on it picks.
    ClickTextures({76, 76});
    EXPECT_EQ(g_TextureBrowserGUI->entries[0].armed, 1);
    ClickTextures({208, 76});
    EXPECT_EQ(g_TextureBrowserGUI->entries[0].armed, 0);
    EXPECT_EQ(g_TextureBrowserGUI->entries[1].armed, 1);
    EXPECT_TRUE(browser->isVisible());
    ClickTextures({208, 76});
    EXPECT_FALSE(browser->isVisible());
    ASSERT_EQ(document->m_pCurrentTexture->m_pTexture, Catalogue("wall_green"));
    EXPECT_EQ(documentWindow->m_pTextureCategory, Pack());

    // The preview shows it once loaded.
    WaitLoaded({"wall_green"});
    window->DrawPreviews();
    const QImage preview = window->pnTexturePreview->grab().toImage();
    EXPECT_EQ(preview.pixel(preview.width() / 2, preview.height() / 2), qRgb(0, 255, 0))
        << SaveScreenshot(preview, "texture_preview");

    // Next time the browser opens on that category.
    OpenBrowser();
    EXPECT_EQ(g_TextureBrowserGUI->entries.size(), 3u);
    EXPECT_EQ(g_TextureBrowserGUI->entries[0].texture, Catalogue("wall_red"));
}

TEST_F(TexturesWindows, ADoubleClickPicksOnceAndAPickWithoutCallbackOnlyCloses)
{
    int picks = 0;
    browser->ShowForPick([&](qte_texture_s*) { ++picks; });
    ShowPack();
    PointAt(browser->pnTextures, {340, 76});
    QTest::mouseDClick(browser->pnTextures, Qt::LeftButton, {}, {340, 76});
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(picks, 1);

    browser->ShowForPick(nullptr);
    ShowPack();
    ClickTextures({76, 76});
    ClickTextures({76, 76});
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(picks, 1);
}

TEST_F(TexturesWindows, TheWheelOverTheTexturesScrollsByTwoThirdsOfThePreviewSizeWithinTheContent)
{
    OpenBrowser();
    // The built-in textures: 26 in four columns, seven rows ending at 6 * 160 + 140.
    QTE_TextureBrowserGUI* gui = g_TextureBrowserGUI;
    ASSERT_EQ(gui->entries.size(), 26u);
    const auto turn = [&](int delta)
    {
        QWheelEvent event(QPointF(50, 50), QPointF(browser->pnTextures->mapToGlobal(QPoint(50, 50))),
                          QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(browser->pnTextures, &event);
    };
    PointAt(browser->pnTextures, {50, 50});
    turn(-120);
    EXPECT_EQ(gui->scroll.y, -85);
    EXPECT_EQ(browser->sbScroll->value(), 85);
    turn(120);
    turn(120);
    EXPECT_EQ(gui->scroll.y, 0);
    for (int i = 0; i < 20; ++i)
        turn(-120);
    EXPECT_EQ(gui->scroll.y, 505 - 1100 - 32);

    // Elsewhere the wheel scrolls nothing here.
    PointAt(browser->lbCats, {10, 10});
    turn(120);
    EXPECT_EQ(gui->scroll.y, 505 - 1100 - 32);

    // The preview size: letters or nothing count as 128.
    browser->edPreviewSize->setText("64");
    EXPECT_EQ(gui->thumbSize, 64);
    for (const char* text : {"abc", "0", ""})
    {
        browser->edPreviewSize->setText(text);
        EXPECT_EQ(gui->thumbSize, 128) << text;
    }
}

TEST_F(TexturesWindows, TheGridDrawsLoadedTexturesTheLoadingFrameAndTheHoverAndMarkFrames)
{
    OpenBrowser();
    QTE_PauseThread(QTE_PAUSE_TEXTURE_LOADER);
    ShowPack();
    QImage frame = BrowserFrame();
    // Not loaded yet: queued by being drawn, and the loading animation in its place.
    EXPECT_EQ(QTE_TextureLoadState(Catalogue("wall_red")), QTE_TEXTURE_QUEUED);
    EXPECT_NE(frame.pixel(76, 76), qRgb(0, 0, 0)) << SaveScreenshot(frame, "browser_loading");
    QTE_ResumeThreads();
    WaitLoaded({"wall_red", "wall_green", "floor_blue"});

    // Hover over the second, mark on the first: the frames lie along the cells' top edges.
    ClickTextures({76, 76});
    PointAt(browser->pnTextures, {208, 76});
    frame = BrowserFrame();
    EXPECT_EQ(frame.pixel(76, 76), qRgb(255, 0, 0)) << SaveScreenshot(frame, "browser_frames");
    EXPECT_EQ(frame.pixel(208, 76), qRgb(0, 255, 0));
    EXPECT_EQ(frame.pixel(340, 76), qRgb(0, 0, 255));
    EXPECT_EQ(frame.pixel(76, 11), qRgb(0, 255, 0)) << SaveScreenshot(frame, "browser_frames");
    EXPECT_EQ(frame.pixel(208, 11), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(340, 11), qRgb(0, 0, 0));

    // The list: rows of text beside each picture.
    QTest::mouseClick(browser->rbModeList, Qt::LeftButton);
    PointAt(browser->lbCats, {1, 1});
    frame = BrowserFrame();
    EXPECT_EQ(frame.pixel(76, 76), qRgb(255, 0, 0));
    EXPECT_GT(ContrastIn(frame, QRect(148, 40, 200, 60)), 20) << SaveScreenshot(frame, "browser_list");
}

TEST_F(TexturesWindows, AListPictureKeepsItsAspectWhereAThumbnailIsSquare)
{
    OpenBrowser();
    ShowPack();
    // Drawn once, the pack's textures are queued for loading.
    BrowserFrame();
    WaitLoaded({"wall_red", "wall_green", "floor_blue"});
    // "wall_green" as a picture twice as wide as high: its own GL texture, drawn over the wider size.
    qte_texture_s* green = Catalogue("wall_green");
    PictavoImage* loaded = QTE_TextureImage(green);
    ASSERT_NE(loaded, nullptr);
    PictavoImage wide = *loaded;
    wide.textureWidth = wide.pictureWidth = 2 * loaded->textureHeight;
    QTE_PublishTextureImage(green, &wide);
    PointAt(browser->lbCats, {1, 1});

    // Thumbnails: square cells, the second at 144..272.
    QImage frame = BrowserFrame();
    EXPECT_EQ(frame.pixel(270, 76), qRgb(0, 255, 0)) << SaveScreenshot(frame, "browser_wide_thumbnail");
    EXPECT_NE(frame.pixel(274, 76), qRgb(0, 255, 0));

    // The list: rows 160 apart; the wide picture is 256 across, the square one 128.
    QTest::mouseClick(browser->rbModeList, Qt::LeftButton);
    frame = BrowserFrame();
    // The pack's own image again, which the fixture frees.
    QTE_PublishTextureImage(green, loaded);
    EXPECT_EQ(g_TextureBrowserGUI->entries[1].layouts[QTE_TextureBrowserGUI::LIST].size.x, 256.0f);
    EXPECT_EQ(g_TextureBrowserGUI->entries[0].layouts[QTE_TextureBrowserGUI::LIST].size.x, 128.0f);
    EXPECT_EQ(frame.pixel(200, 236), qRgb(0, 255, 0)) << SaveScreenshot(frame, "browser_wide_row");
    EXPECT_EQ(frame.pixel(266, 236), qRgb(0, 255, 0));
    EXPECT_EQ(frame.pixel(138, 76), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(144, 76), qRgb(0, 0, 0));
}

TEST_F(TexturesWindows, WithoutADocumentACategoryClickEmptiesTheGridAndQueuesNothing)
{
    OpenBrowser();
    prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
    window->miCloseCurrentDocClick();
    ASSERT_TRUE(window->DocumentWindows().empty());
    ShowPack();
    EXPECT_TRUE(g_TextureBrowserGUI->entries.empty());
    BrowserFrame();
    for (const char* name : {"wall_red", "wall_green", "floor_blue"})
        EXPECT_EQ(QTE_TextureLoadState(Catalogue(name)), QTE_TEXTURE_NOT_REQUESTED) << name;
}

class TextureHistory : public TexturesWindows
{
protected:
    // The panel as the bottom page shows it, at that size.
    void PanelSize(int width, int height)
    {
        QTabWidget* pages = window->pgBottomControls;
        pages->setCurrentIndex(pages->indexOf(window->pnTextureHistory->parentWidget()));
        window->pnTextureHistory->setFixedSize(width, height);
        QApplication::processEvents();
    }
    QImage HistoryFrame()
    {
        window->DrawPreviews();
        return window->pnTextureHistory->grab().toImage();
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (int i = 0; QTE_TextureHistoryManager::Node* node = document->m_pTextureHistory->NodeAt(i); ++i)
            names.emplace_back(node->texture->m_pTexture->name);
        return names;
    }
    void UseAll(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            document->UseTextureByName(name);
        WaitLoaded({"wall_red", "wall_green", "floor_blue"});
    }
};

TEST_F(TextureHistory, UsingATextureAgainSwapsItWithTheFront)
{
    OpenBrowser();
    browser->hide();
    UseAll({"wall_red", "wall_green", "floor_blue"});
    std::vector<std::string> order = Order();
    order.resize(3);
    EXPECT_EQ(order, (std::vector<std::string>{"floor_blue", "wall_green", "wall_red"}));
    document->UseTextureByName("wall_red");
    order = Order();
    order.resize(3);
    EXPECT_EQ(order, (std::vector<std::string>{"wall_red", "wall_green", "floor_blue"}));
}

// A map naming a texture that no pack of the game holds, saved and opened again in the same run: its
// faces show their textures again, and the recent textures get the found one only, also when the
// replace window opens.
TEST_F(TextureHistory, AReopenedMapShowsItsTexturesAndTheMissingOnesStayOutOfTheRecentTextures)
{
    document->UseTextureByName("wall_red");
    MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64), "wall_green");
    MapDocumentFixture::AddBox(document, Vector(100, 0, 0), Vector(164, 64, 64), "no_such_texture");
    const std::string path = app.dir().file("textured.tqm");
    prompts.savePaths.push_back(path);
    Item("miSaveAs")->trigger();
    CloseAndOpen(path);
    ASSERT_NE(document, nullptr);
    std::vector<std::string> faces;
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        const QTE_DocTexture* texture = static_cast<QTE_BrushObject*>(object)->m_Faces[0]->m_pTexture;
        faces.push_back(std::string(texture->m_pTexture->name) +
                        (texture->Picture() == g_EmoTexture ? " missing" : " found"));
    }
    EXPECT_EQ(faces, (std::vector<std::string>{"wall_green found", "no_such_texture missing"}));
    // As at a fresh start: the window starts on the first built-in texture, then the map's are used.
    const std::vector<std::string> recent = {"wall_green", g_DevTexCategory->textures[0]->name};
    EXPECT_EQ(Order(), recent);

    QTest::mouseClick(MainButton("btReplace"), Qt::LeftButton);
    ASSERT_TRUE(replace->isVisible());
    EXPECT_EQ(Order(), recent);
}

// The pack given to the game's configuration alone: a map closed and opened again, twice in one run,
// draws its faces with the pack's pictures, as the first map did, and the browser lists the pack.
class TexturesOfTheGame : public TexturesWindows
{
protected:
    TexturesOfTheGame() : TexturesWindows(true) {}
};

TEST_F(TexturesOfTheGame, AMapClosedAndOpenedAgainDrawsItsTexturesAndTheBrowserListsThePack)
{
    MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64), "wall_green");
    const std::string path = app.dir().file("textured.tqm");
    prompts.savePaths.push_back(path);
    Item("miSaveAs")->trigger();
    for (int reopening = 0; reopening < 3; ++reopening)
    {
        SCOPED_TRACE(reopening);
        ASSERT_NE(document, nullptr);
        const QTE_DocTexture* texture = nullptr;
        for (QTE_SelectableObject* object : document->m_Objects)
        {
            if (object->Classify() == SO_BRUSH)
                texture = static_cast<QTE_BrushObject*>(object)->m_Faces[0]->m_pTexture;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(texture->m_pTexture->name, "wall_green");
        EXPECT_NE(texture->Picture(), g_EmoTexture) << "the pack's picture";
        OpenBrowser();
        browser->hide();
        CloseAndOpen(path);
    }
}

// A map window that came after the first one (of the same texture plug-in), as the first did: its current
// texture is the first built-in one, and the browser, shown for the first time over it, lists the
// categories and starts on the built-in textures.
class TexturesOfALaterMap : public TexturesWindows
{
protected:
    void ExpectBrowserOfANewWindow()
    {
        // The current-texture panel shows the built-in texture, not the missing-texture checkers.
        qte_texture_s* first = g_DevTexCategory->textures[0];
        EXPECT_STREQ(document->m_pCurrentTexture->m_pTexture->name, first->name);
        EXPECT_TRUE(WaitFor(
            [&]
            {
                window->DrawPreviews();
                return QTE_TextureImage(first) != nullptr;
            }));
        window->DrawPreviews();
        const QImage preview = window->pnTexturePreview->grab().toImage();
        int checkerPixels = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                checkerPixels += preview.pixel(x, y) == qRgb(255, 0, 255) ? 1 : 0;
        EXPECT_EQ(checkerPixels, 0) << SaveScreenshot(preview, "later_map_preview");

        QTest::mouseClick(MainButton("btBrowse"), Qt::LeftButton);
        ASSERT_TRUE(browser->isVisible());
        ASSERT_EQ(browser->lbCats->count(), 3);
        EXPECT_EQ(browser->lbCats->item(0)->text(), "<Все>");
        EXPECT_EQ(browser->lbCats->item(1)->text(), "<Служебные>");
        EXPECT_EQ(g_TextureBrowserGUI->entries.size(), 26u);
        ShowPack();
        EXPECT_EQ(g_TextureBrowserGUI->entries.size(), 3u);
    }
};

TEST_F(TexturesOfALaterMap, AfterTheFirstMapClosedANewMapShowsTheTexturesInTheBrowser)
{
    window->miCloseCurrentDocClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->DocumentWindows().empty());
    Item("miCreateNew")->trigger();
    document = window->ActiveDocument();
    ASSERT_NE(document, nullptr);
    ExpectBrowserOfANewWindow();
}

TEST_F(TexturesOfALaterMap, ASecondMapBesideTheFirstShowsTheTexturesInTheBrowser)
{
    Item("miCreateNew")->trigger();
    ASSERT_EQ(window->DocumentWindows().size(), 2u);
    document = window->ActiveDocument();
    ASSERT_NE(document, nullptr);
    ExpectBrowserOfANewWindow();
}

TEST_F(TexturesOfALaterMap, AMapOpenedAfterTheFirstClosedShowsTheTexturesInTheBrowser)
{
    const std::string path = app.dir().file("later.tqm");
    prompts.savePaths.push_back(path);
    Item("miSaveAs")->trigger();
    CloseAndOpen(path);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(window->DocumentWindows().size(), 1u);
    ExpectBrowserOfANewWindow();
}

TEST_F(TextureHistory, ThumbnailsFitThePanelHeightAndWrapIntoRows)
{
    OpenBrowser();
    browser->hide();
    UseAll({"wall_red", "wall_green", "floor_blue"});
    PointAt(window->pnTexturePreview, {1, 1});

    PanelSize(300, 40);
    QImage frame = HistoryFrame();
    // 36 pixels each, 6 apart: blue at 4..40, green at 46..82.
    EXPECT_EQ(frame.pixel(22, 20), qRgb(0, 0, 255)) << SaveScreenshot(frame, "history_40");
    EXPECT_EQ(frame.pixel(38, 36), qRgb(0, 0, 255));
    EXPECT_EQ(frame.pixel(43, 20), qRgb(0, 0, 0));
    EXPECT_EQ(frame.pixel(64, 20), qRgb(0, 255, 0));

    // Two of 50 fit in 120; the third would start a row at y = 56, which 100 pixels cannot hold.
    PanelSize(120, 100);
    frame = HistoryFrame();
    EXPECT_EQ(frame.pixel(29, 27), qRgb(0, 0, 255)) << SaveScreenshot(frame, "history_100");
    EXPECT_EQ(frame.pixel(85, 27), qRgb(0, 255, 0));
    EXPECT_EQ(frame.pixel(29, 81), qRgb(0, 0, 0));
    PanelSize(120, 110);
    frame = HistoryFrame();
    EXPECT_EQ(frame.pixel(29, 81), qRgb(255, 0, 0)) << SaveScreenshot(frame, "history_110");
    EXPECT_EQ(frame.pixel(29, 54), qRgb(0, 0, 0));

    // The current texture framed red, the one under the cursor green.
    PointAt(window->pnTextureHistory, {85, 27});
    frame = HistoryFrame();
    EXPECT_EQ(frame.pixel(29, 1), qRgb(255, 0, 0)) << SaveScreenshot(frame, "history_outlines");
    EXPECT_EQ(frame.pixel(85, 1), qRgb(0, 255, 0));
    EXPECT_EQ(frame.pixel(29, 55), qRgb(0, 0, 0));
}

TEST_F(TextureHistory, AHistoryKeyOrAPressOverAHoveredThumbnailMakesThatTextureCurrent)
{
    OpenBrowser();
    browser->hide();
    UseAll({"wall_red", "wall_green", "floor_blue"});
    const auto current = [&] { return std::string(document->m_pCurrentTexture->m_pTexture->name); };
    // Keys reach a map while the main window is the active one.
    window->activateWindow();
    ASSERT_TRUE(WaitForActive(window.get()));
    // Press and release go where the keyboard focus is at the time, as a user's do.
    const auto press = [&](Qt::Key key)
    {
        const auto focus = [&]
        { return QApplication::focusWidget() ? QApplication::focusWidget() : window.get(); };
        QTest::keyPress(focus(), key);
        QTest::keyRelease(focus(), key);
    };
    PointAt(documentWindow->m_pPanels[0], {20, 20});
    press(Qt::Key_3);
    EXPECT_EQ(current(), "wall_red");
    // Only five textures are listed: the built-in first one and the three, and "EMO" never was.
    const int listed = static_cast<int>(Order().size());
    press(Qt::Key_1);
    EXPECT_EQ(current(), "floor_blue");
    press(listed < 9 ? Qt::Key_9 : Qt::Key_0);
    EXPECT_EQ(current(), "floor_blue");

    PanelSize(300, 60);
    PointAt(window->pnTextureHistory, {85, 27});
    HistoryFrame();
    // The press reaches a viewport while the thumbnail is still marked as hovered.
    QTest::mousePress(documentWindow->m_pPanels[1], Qt::LeftButton, {}, {20, 20});
    QTest::mouseRelease(documentWindow->m_pPanels[1], Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(current(), "wall_green");
}

TEST_F(TextureHistory, APressOverTheConsoleWhereHiddenThumbnailsLieKeepsTheCurrentTexture)
{
    OpenBrowser();
    browser->hide();
    UseAll({"wall_red", "wall_green", "floor_blue"});
    const auto current = [&] { return std::string(document->m_pCurrentTexture->m_pTexture->name); };
    PanelSize(300, 60);
    const QPoint overGreen = window->pnTextureHistory->mapToGlobal(QPoint(85, 27));
    PointAt(window->pnTextureHistory, {85, 27});
    HistoryFrame();

    // The user shows the other programs' output page and clicks in it where the thumbnail was.
    QTabBar* tabs = window->pgBottomControls->tabBar();
    PointAt(tabs, tabs->tabRect(1).center());
    window->DrawPreviews();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_FALSE(window->pnTextureHistory->isVisible());
    QWidget* console = window->reExternalIOConsole->viewport();
    const QPoint local = console->mapFromGlobal(overGreen);
    PointAt(console, local);
    window->DrawPreviews();
    QTest::mousePress(console, Qt::LeftButton, {}, local);
    QTest::mouseRelease(console, Qt::LeftButton, {}, local);
    EXPECT_EQ(current(), "floor_blue");
}

// A box of three "wall_red" and three "wall_green" faces and another of "floor_blue", "wall_red" current,
// with the face texture window the main window's texture button shows.
class TexturedBoxes : public TexturesWindows
{
protected:
    TexturedBoxes()
    {
        box = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64), "wall_green");
        QTE_DocTexture* red = document->UseTextureByName("wall_red");
        for (int i = 0; i < 3; ++i)
            box->m_Faces[i]->SetTexture(red);
        other = MapDocumentFixture::AddBox(document, Vector(100, 0, 0), Vector(164, 64, 64), "floor_blue");
        document->UseTextureByName("wall_red");
    }
    void Select(QTE_SelectableObject* object)
    {
        object->m_bSelected = true;
        document->m_Selection.push_back(object);
    }
    void OpenFaceWindow()
    {
        QTest::mouseClick(window->findChild<QToolButton*>("btTextureTool"), Qt::LeftButton);
        ASSERT_TRUE(faceWindow.isVisible());
    }
    // "Обзор..." of the face window, the pack's category, and a pick of the texture in that cell.
    void BrowseFromFaceWindow(QPoint cell)
    {
        QTest::mouseClick(faceWindow.btBrowse, Qt::LeftButton);
        ASSERT_TRUE(browser->isVisible());
        ShowPack();
        ClickTextures(cell);
        ClickTextures(cell);
        ASSERT_FALSE(browser->isVisible());
    }
    std::vector<std::string> FaceTextures() const
    {
        std::vector<std::string> names;
        for (QTE_MapFace* face : box->m_Faces)
            names.emplace_back(face->m_pTexture->m_pTexture->name);
        return names;
    }

    QTE_BrushObject* box = nullptr;
    QTE_BrushObject* other = nullptr;
    TQteTextureApplication faceWindow{window.get()};
};

// The cells of the pack's second and third textures in the browser's grid.
const QPoint GREEN_CELL{208, 76};
const QPoint BLUE_CELL{340, 76};

TEST_F(TexturedBoxes, ThePickOfTheFaceWindowsBrowseButtonIsWhatApplyPutsOnTheSelectedFaces)
{
    Select(box->m_Faces[0]);
    Select(box->m_Faces[4]);
    OpenFaceWindow();
    QTE_DocTexture* current = document->m_pCurrentTexture;
    ASSERT_EQ(faceWindow.texture, current);

    // Closing the browser without a pick leaves the window's texture.
    QTest::mouseClick(faceWindow.btBrowse, Qt::LeftButton);
    ASSERT_TRUE(browser->isVisible());
    browser->close();
    EXPECT_EQ(faceWindow.texture, current);

    BrowseFromFaceWindow(BLUE_CELL);
    ASSERT_NE(faceWindow.texture, nullptr);
    EXPECT_EQ(faceWindow.texture->m_pTexture, Catalogue("floor_blue"));
    EXPECT_EQ(faceWindow.lbTextureName->text(), "floor_blue");
    // The pick is the window's own: the map's current texture stays.
    EXPECT_EQ(document->m_pCurrentTexture, current);

    // The preview draws it over its green ground once the image is loaded.
    WaitLoaded({"floor_blue"});
    QImage preview;
    const bool blue = WaitFor(
        [&]
        {
            preview = ScreenshotOf(faceWindow.GLPreview);
            return !preview.isNull() &&
                   preview.pixel(preview.width() / 2, preview.height() / 2) == qRgb(0, 0, 255);
        });
    EXPECT_TRUE(blue) << SaveScreenshot(preview, "face_window_picked");

    QTest::mouseClick(faceWindow.btApply, Qt::LeftButton);
    EXPECT_EQ(FaceTextures(), (std::vector<std::string>{"floor_blue", "wall_red", "wall_red", "wall_green",
                                                        "floor_blue", "wall_green"}));
}

// A texture put on a saved map's faces, by the face window's "Применить" or by the main window's button for
// the current texture, marks the map: its caption shows "*" and closing it asks.
TEST_F(TexturedBoxes, ATextureAppliedToASavedMapMarksItAndClosingAsks)
{
    SaveMapAs(*window, prompts, app.dir().file("ящик.tqm"));
    ASSERT_EQ(ShownCaption(*documentWindow), "ящик.tqm");
    Select(box->m_Faces[3]);
    OpenFaceWindow();
    BrowseFromFaceWindow(BLUE_CELL);
    QTest::mouseClick(faceWindow.btApply, Qt::LeftButton);
    ASSERT_EQ(FaceTextures()[3], "floor_blue");
    EXPECT_EQ(ShownCaption(*documentWindow), "ящик.tqm*");
    EXPECT_EQ(CloseQuestions(*window, prompts), std::vector<std::string>{SaveChangesQuestion("ящик.tqm")});

    Item("miSave")->trigger();
    ASSERT_EQ(ShownCaption(*documentWindow), "ящик.tqm");
    faceWindow.close();
    document->ResetSelection();
    Select(box);
    QTest::mouseClick(window->findChild<QToolButton*>("btApplyCurrent"), Qt::LeftButton);
    ASSERT_EQ(FaceTextures(), std::vector<std::string>(6, "wall_red"));
    EXPECT_EQ(ShownCaption(*documentWindow), "ящик.tqm*");
    EXPECT_EQ(CloseQuestions(*window, prompts), std::vector<std::string>{SaveChangesQuestion("ящик.tqm")});
    EXPECT_EQ(window->ActiveDocumentWindow(), documentWindow);
}

// A texture put on faces by either button is one step of the history: Правка > Отменить gives the faces
// their textures back and Повторить puts the applied one on them again.
TEST_F(TexturedBoxes, ATextureAppliedByEitherButtonIsAStepUndoTakesBack)
{
    const std::vector<std::string> before = FaceTextures();
    Select(box->m_Faces[3]);
    OpenFaceWindow();
    BrowseFromFaceWindow(BLUE_CELL);
    QTest::mouseClick(faceWindow.btApply, Qt::LeftButton);
    const std::vector<std::string> applied = FaceTextures();
    ASSERT_EQ(applied[3], "floor_blue");
    Item("miUndo")->trigger();
    EXPECT_EQ(FaceTextures(), before);
    Item("miRedo")->trigger();
    EXPECT_EQ(FaceTextures(), applied);

    faceWindow.close();
    document->ResetSelection();
    Select(box);
    QTest::mouseClick(window->findChild<QToolButton*>("btApplyCurrent"), Qt::LeftButton);
    const std::vector<std::string> allRed(6, "wall_red");
    ASSERT_EQ(FaceTextures(), allRed);
    Item("miUndo")->trigger();
    EXPECT_EQ(FaceTextures(), applied);
    Item("miRedo")->trigger();
    EXPECT_EQ(FaceTextures(), allRed);
}

TEST_F(TexturedBoxes, TheFaceWindowsReplaceButtonTakesTheMapsCurrentTextureNotTheWindowsOwn)
{
    OpenFaceWindow();
    BrowseFromFaceWindow(GREEN_CELL);
    QTest::mouseClick(faceWindow.btReplace, Qt::LeftButton);
    ASSERT_TRUE(replace->isVisible());
    EXPECT_EQ(replace->edSourceTexture->text(), "wall_red");
    EXPECT_EQ(replace->sourceTexture, document->m_pCurrentTexture);
    EXPECT_EQ(faceWindow.texture->m_pTexture, Catalogue("wall_green"));
    EXPECT_TRUE(faceWindow.isVisible());
    // The face window keeps above the main window's; the replace window it opens keeps in that layer
    // too, so the window manager shows it over the face window.
    ASSERT_TRUE(faceWindow.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(replace->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// Each number field of the face window typed as a user types it (select all, the digits, Enter), then
// "Применить": the face holds what was typed, the axis lines show it, and the map saved and opened again
// holds the same, the texture's name spelt as the map spelt it. Applying shows the progress window, which
// takes the keys typed after the first digit when each keystroke applies.
TEST_F(TexturedBoxes, WhatIsTypedIntoTheFaceWindowIsWhatTheSavedMapHolds)
{
    TQteProgressForm progress(window.get());
    QTE_MapFace* face = box->m_Faces[0];
    // As a map file written elsewhere spells the WAD's "wall_red".
    std::strcpy(face->m_TexInfo.name, "WALL_RED");
    Select(face);
    OpenFaceWindow();
    ASSERT_STREQ(faceWindow.texture->m_pTexture->name, "wall_red");

    const struct
    {
        QDoubleSpinBox* spin;
        const char* typed;
        float qte_face_texinfo_s::*field;
        float value;
    } fields[] = {{faceWindow.seScaleX, "0.5", &qte_face_texinfo_s::uScale, 0.5f},
                  {faceWindow.seScaleY, "2", &qte_face_texinfo_s::vScale, 2.0f},
                  {faceWindow.seOffsetX, "16", &qte_face_texinfo_s::uShift, 16.0f},
                  {faceWindow.seOffsetY, "-8", &qte_face_texinfo_s::vShift, -8.0f},
                  {faceWindow.seRotation, "45", &qte_face_texinfo_s::rotation, 45.0f}};
    // The keys go where the keyboard's go: to the widget that has the focus.
    const auto typeKey = [](auto key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    };
    for (const auto& field : fields)
    {
        QApplication::setActiveWindow(&faceWindow);
        QTest::mouseClick(field.spin, Qt::LeftButton);
        ASSERT_TRUE(field.spin->hasFocus());
        typeKey(Qt::Key_A, Qt::ControlModifier);
        // The face never holds a part of the number ("1" of "16"): applying it shows the progress window,
        // which under a window manager takes the keys that follow.
        const float before = face->m_TexInfo.*field.field;
        for (const char* c = field.typed; *c; ++c)
        {
            typeKey(*c);
            EXPECT_EQ(face->m_TexInfo.*field.field, before) << field.typed << " after " << *c;
        }
        typeKey(Qt::Key_Return);
        EXPECT_FLOAT_EQ(face->m_TexInfo.*field.field, field.value) << field.typed;
    }
    QTest::mouseClick(faceWindow.btApply, Qt::LeftButton);

    const auto expectTyped = [](const qte_face_texinfo_s& info)
    {
        EXPECT_FLOAT_EQ(info.uScale, 0.5f);
        EXPECT_FLOAT_EQ(info.vScale, 2.0f);
        EXPECT_FLOAT_EQ(info.uShift, 16.0f);
        EXPECT_FLOAT_EQ(info.vShift, -8.0f);
        EXPECT_FLOAT_EQ(info.rotation, 45.0f);
        EXPECT_STREQ(info.name, "WALL_RED");
    };
    expectTyped(face->m_TexInfo);
    EXPECT_TRUE(faceWindow.edUAxis->text().endsWith(" 16.00")) << faceWindow.edUAxis->text().toStdString();
    EXPECT_TRUE(faceWindow.edVAxis->text().endsWith(" -8.00")) << faceWindow.edVAxis->text().toStdString();
    // The axis lines and the lightmap scale show values: nothing typed there would be kept.
    EXPECT_TRUE(faceWindow.edUAxis->isReadOnly());
    EXPECT_TRUE(faceWindow.seLmScale->isReadOnly());
    const qte_face_texinfo_s applied = face->m_TexInfo;
    faceWindow.close();

    QTE_Document* reopened = SaveCloseAndReopen(prompts, app.dir().file("typed.tqm"));
    ASSERT_NE(reopened, nullptr);
    const QTE_MapFace* found = nullptr;
    for (QTE_SelectableObject* object : reopened->m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        for (QTE_MapFace* candidate : static_cast<QTE_BrushObject*>(object)->m_Faces)
            if (candidate->m_TexInfo.uAxis == applied.uAxis && candidate->m_TexInfo.uShift == applied.uShift)
                found = candidate;
    }
    ASSERT_NE(found, nullptr);
    expectTyped(found->m_TexInfo);
    EXPECT_EQ(found->m_TexInfo.vAxis, applied.vAxis);
}

// A new map whose brushes use the pack's textures, exported through Файл > Экспорт as a Half-Life map: its
// "wad" key names the pack.
TEST_F(TexturedBoxes, TheMapExportsWadKeyNamesThePackTheMapsTexturesComeFrom)
{
    QTE_FillPluginApi();
    QAction* exportItem = nullptr;
    for (QAction* item : window->miExport->actions())
        if (item->text() == "Half-Life v.220 Map ( *.map )")
            exportItem = item;
    ASSERT_NE(exportItem, nullptr);
    prompts.savePaths = {app.dir().file("new.map")};
    exportItem->trigger();
    std::ifstream file(app.dir().file("new.map"), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(file), {});
    EXPECT_NE(text.find("\"wad\" \"" + app.dir().file("textures.wad") + "\"\n"), std::string::npos) << text;
}

// The replace window as either "Заменить" button opens it: the main window's or the face window's.
enum class ReplaceOpener
{
    MAIN_WINDOW,
    FACE_WINDOW
};

class ReplaceTexture : public TexturedBoxes, public testing::WithParamInterface<ReplaceOpener>
{
protected:
    void Open()
    {
        if (GetParam() == ReplaceOpener::MAIN_WINDOW)
        {
            QTest::mouseClick(MainButton("btReplace"), Qt::LeftButton);
        }
        else
        {
            if (!faceWindow.isVisible())
                OpenFaceWindow();
            QTest::mouseClick(faceWindow.btReplace, Qt::LeftButton);
        }
        ASSERT_TRUE(replace->isVisible());
    }
};

INSTANTIATE_TEST_SUITE_P(BothButtons, ReplaceTexture,
                         testing::Values(ReplaceOpener::MAIN_WINDOW, ReplaceOpener::FACE_WINDOW),
                         [](const testing::TestParamInfo<ReplaceOpener>& info)
                         { return info.param == ReplaceOpener::MAIN_WINDOW ? "MainWindow" : "FaceWindow"; });

TEST_P(ReplaceTexture, OpeningTakesTheCurrentTextureAsSourceAndLeavesItCurrent)
{
    QTE_DocTexture* current = document->m_pCurrentTexture;
    Open();
    EXPECT_EQ(replace->edSourceTexture->text(), "wall_red");
    EXPECT_EQ(replace->sourceTexture, current);
    EXPECT_EQ(document->m_pCurrentTexture, current);
}

TEST_P(ReplaceTexture, MarkingSelectsExactlyTheSourcesFacesAndReportsTheirNumber)
{
    document->m_Selection.push_back(other);
    other->m_bSelected = true;
    Open();
    replace->cbMark->setChecked(true);
    QTest::mouseClick(replace->btOk, Qt::LeftButton);
    EXPECT_FALSE(replace->isVisible());
    ASSERT_EQ(document->m_Selection.count, 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(document->m_Selection[i], box->m_Faces[i]);
        EXPECT_TRUE(box->m_Faces[i]->m_bSelected);
    }
    EXPECT_FALSE(other->m_bSelected);
    // The face window, where it opened the replace window, had made the brush its faces.
    for (QTE_MapFace* face : other->m_Faces)
        EXPECT_FALSE(face->m_bSelected);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Заверешено, обработано объектов: 3");
    EXPECT_EQ(prompts.boxes[0].caption, "Сообщение");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_INFORMATION);
}

TEST_P(ReplaceTexture, AnEmptyDestinationAsksWhetherToSelectInstead)
{
    const char* question = "Вы не указали текстуру которой будет производиться замена\nЖелаете провести "
                           "выделение вместо замены?";
    Open();
    prompts.yesNoAnswers.push_back(false);
    QTest::mouseClick(replace->btOk, Qt::LeftButton);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, question);
    EXPECT_EQ(prompts.questions[0].caption, "Вопрос");
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_TRUE(replace->isVisible());
    EXPECT_EQ(FaceTextures()[0], "wall_red");

    prompts.yesNoAnswers.push_back(true);
    QTest::mouseClick(replace->btOk, Qt::LeftButton);
    EXPECT_EQ(document->m_Selection.count, 3u);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Заверешено, обработано объектов: 3");
    EXPECT_EQ(FaceTextures()[0], "wall_red");

    // An empty source errs after that question.
    Open();
    replace->edSourceTexture->clear();
    prompts.yesNoAnswers.push_back(true);
    QTest::mouseClick(replace->btOk, Qt::LeftButton);
    EXPECT_EQ(prompts.questions.size(), 3u);
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text, "Вы не указали исходную текстуру");
    EXPECT_EQ(prompts.boxes[1].caption, "Ошибка");
    EXPECT_EQ(prompts.boxes[1].icon, QTE_PromptService::ICON_ERROR);
}

TEST_P(ReplaceTexture, ATypedDestinationReplacesTheSourceAndTheBrowserCountsMoveWithIt)
{
    OpenBrowser();
    ShowPack();
    const int redBefore = Catalogue("wall_red")->browserUseCount;
    const int blueBefore = Catalogue("floor_blue")->browserUseCount;
    browser->hide();

    Open();
    QTest::keyClicks(replace->edDestTexture, "FLOOR_BLUE");
    QTest::mouseClick(replace->btOk, Qt::LeftButton);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Заверешено, обработано объектов: 3");
    EXPECT_EQ(FaceTextures(), (std::vector<std::string>{"floor_blue", "floor_blue", "floor_blue",
                                                        "wall_green", "wall_green", "wall_green"}));

    OpenBrowser();
    ShowPack();
    EXPECT_EQ(Catalogue("wall_red")->browserUseCount, redBefore - 3);
    EXPECT_EQ(Catalogue("floor_blue")->browserUseCount, blueBefore + 3);
}

TEST_P(ReplaceTexture, ANameOfNoTextureSaysSoAndChangesNothing)
{
    struct Case
    {
        const char* name;
        const char* source;
        const char* dest;
        bool mark;
        const char* message;
    };
    const Case cases[] = {
        {"MistypedDestination", nullptr, "FLOOR_BLU", false, "Текстура \"FLOOR_BLU\" не найдена"},
        {"MistypedSourceReplaced", "wall_rd", "floor_blue", false, "Текстура \"wall_rd\" не найдена"},
        {"MistypedSourceMarked", "wall_rd", "", true, "Текстура \"wall_rd\" не найдена"},
    };
    const std::vector<std::string> textures = FaceTextures();
    document->m_Selection.push_back(other);
    other->m_bSelected = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        prompts.boxes.clear();
        Open();
        if (c.source)
        {
            replace->edSourceTexture->clear();
            QTest::keyClicks(replace->edSourceTexture, c.source);
        }
        replace->edDestTexture->clear();
        QTest::keyClicks(replace->edDestTexture, c.dest);
        replace->cbMark->setChecked(c.mark);
        const std::vector<QTE_SelectableObject*> selection(document->m_Selection.begin(),
                                                           document->m_Selection.end());
        QTest::mouseClick(replace->btOk, Qt::LeftButton);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.message);
        EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
        EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
        EXPECT_TRUE(replace->isVisible());
        EXPECT_EQ(FaceTextures(), textures);
        EXPECT_EQ(
            std::vector<QTE_SelectableObject*>(document->m_Selection.begin(), document->m_Selection.end()),
            selection);
        replace->close();
    }
}

TEST_P(ReplaceTexture, ThePickedDestinationIsUsedAndThePreviewShowsBothTextures)
{
    Open();
    QTest::mouseClick(replace->btChooseDest, Qt::LeftButton);
    ASSERT_TRUE(browser->isVisible());
    ShowPack();
    ClickTextures(GREEN_CELL);
    ClickTextures(GREEN_CELL);
    EXPECT_EQ(replace->edDestTexture->text(), "wall_green");
    WaitLoaded({"wall_red", "wall_green"});
    replace->tmrBeatTimer();
    const QImage preview = replace->pnGL->grab().toImage();
    EXPECT_EQ(preview.pixel(100, 100), qRgb(255, 0, 0)) << SaveScreenshot(preview, "replace_preview");
    EXPECT_EQ(preview.pixel(336, 100), qRgb(0, 255, 0));
    const QColor button = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(preview.pixel(218, 100), button.rgb());

    QTest::mouseClick(replace->btOk, Qt::LeftButton);
    EXPECT_EQ(FaceTextures()[0], "wall_green");
}

TEST_P(ReplaceTexture, ClosingItsDocumentClosesTheWindow)
{
    Open();
    prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
    window->miCloseCurrentDocClick();
    // The closed window and its document go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->DocumentWindows().empty());
    EXPECT_FALSE(replace->isVisible());
    EXPECT_EQ(replace->sourceTexture, nullptr);
    EXPECT_EQ(replace->destTexture, nullptr);
    // Late frames draw nothing of the freed document: the replace window's, and the face window's preview
    // where that window still shows.
    replace->show();
    replace->tmrBeatTimer();
    QTest::qWait(250);
    EXPECT_EQ(faceWindow.texture, nullptr);
}
} // namespace
