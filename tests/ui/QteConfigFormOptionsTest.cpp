/*
 * Opens the settings window through the main window's "miConfig" item and checks that each change
 * made in it reaches the EditorOptions globals and editor.cfg, is read back at the next start, and
 * that configuring a plug-in leads to the restart question. The ConfigFormOptions fixture builds
 * the form with the main window as parent. Its Settings method runs a test's steps inside the
 * modal callback and then closes the window with Escape, so the checks that follow a Settings call
 * see the options as they were written at closing. The tests read the boxes, questions and colour
 * dialogs that `prompts` records, and give it the answers to return. ConfigFormPluginSettings
 * lists two plug-ins in the plug-in table, one of them with settings. g_startCount records calls
 * made through the restart launcher.
 */
#include "BuildPaths.h"
#include "ui/QteConfigForm.h"

#include "core/EditorOptions.h"
#include "core/HotkeyFile.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "plugin_host/GameConfigSlots.h"
#include "plugin_host/PluginApiTable.h"
#include "tests/support/FileContents.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/ListedPlugins.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "ui/QTEColorEdit.h"
#include "ui/RestartQuestion.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The exact text the restart question must carry; the plug-in settings tests compare each recorded
// question against it.
constexpr const char* OPTIONS_RESTART_TEXT =
    "Для вступления настроек в силу, необходимо перезапустить редактор. Сделать это сейчас?";

// Reset in the fixture constructor, so each test starts counting from zero.
int g_startCount = 0;
// The launcher handed to QTE_StartRequestedRestart: it ignores the arguments and only counts the
// call.
int CountStart(const std::vector<std::string>&, const std::string&)
{
    // The count lets YesRecordsARestartThatStartsOnlyAfterTheShutdown tell whether a start
    // happened before the explicit call.
    ++g_startCount;
    return 0;
}

// The settings window of the main window, opened through "Настройки..." and closed by the steps.
class ConfigFormOptions : public MainWindowFixture
{
public:
    // Settings expects exactly this object to be the modal window that "miConfig" opens.
    ConfigFormOptions() : form(window.get()) { g_startCount = 0; }
    // At teardown any restart a test recorded is passed to CountStart, not to a real launcher.
    ~ConfigFormOptions() override { QTE_StartRequestedRestart(CountStart); }

    // Opens the window, runs the steps in it and then closes it as the user does, with Escape.
    void Settings(const std::function<void()>& steps)
    {
        // Set only inside the modal callback. If the item does not open a modal window,
        // EXPECT_TRUE(ran) fails instead of the steps being skipped silently.
        bool ran = false;
        // The callback runs while the modal loop is active, so the steps act on the live window;
        // Close then ends the loop.
        WhenModalShown(
            [&](QWidget* modal)
            {
                EXPECT_EQ(modal, &form);
                Activate();
                steps();
                ran = true;
                Close();
            });
        // trigger returns only after the callback has closed the window, so the checks below see
        // the state at closing.
        Item("miConfig")->trigger();
        EXPECT_TRUE(ran);
        // A close the form refuses leaves it visible and fails here.
        EXPECT_FALSE(form.isVisible());
    }
    // Closing is the moment the options are written, so every change the tests make takes effect
    // through this key.
    void Close() { QTest::keyClick(&form, Qt::Key_Escape); }
    // Keyboard focus needs the window active, as a click on it makes it.
    void Activate() { QApplication::setActiveWindow(&form); }
    // Selects a page by the widget the test names, whether it is a tab or a sub-page.
    void ShowPage(QWidget* page)
    {
        form.Tabs->setCurrentWidget(page);
        // tsMain and tsOthers are sub-pages of pcView inside the tsView tab, not tabs of Tabs. For
        // them the view tab is selected first and then the sub-page within it.
        if (page == form.tsMain || page == form.tsOthers)
        {
            form.Tabs->setCurrentWidget(form.tsView);
            form.pcView->setCurrentWidget(page);
        }
    }
    // Replaces the edit's text key by key, as a keyboard with any layout would.
    void Type(QLineEdit* edit, const QString& text)
    {
        // Focus must be on the edit, or the key events below do not change its text.
        edit->setFocus();
        // Ctrl+A followed by Delete empties the field whatever the cursor position. An empty
        // `text` therefore leaves the field empty, as the highlight step test needs.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        // Each character goes out as Key_unknown carrying only its text, so Cyrillic letters
        // arrive as typed text without a key code.
        for (QChar character : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
    // A real click, so the button's clicked handler runs as it would for the user.
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The options as the next start reads them from editor.cfg.
    static void ReadBack()
    {
        // Defaults first, so every option missing from editor.cfg shows its default value. This is
        // how the wireframe colour test gets 11 colours back from a file that holds none.
        QTE_SetDefaultOptions();
        QTE_LoadOptions();
    }
    // The row texts, in row order.
    std::vector<std::string> ListTexts(const QListWidget* list) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }

    // Declared before form, so it is constructed before the form and destroyed after it.
    ScriptedQuestions prompts;
    TQteConfigForm form;
};

// Closing the window without any change rewrites editor.cfg as the golden options file, followed
// by the hotkey tree's text.
TEST_F(ConfigFormOptions, ShowingAndClosingUntouchedWritesTheSameOptionsAndTheHotkeysAndAsksNothing)
{
    std::string hotkeys;
    QTE_WriteHotkeyTree(hotkeys);
    // Makes sure the comparison below really covers the hotkeys.
    ASSERT_FALSE(hotkeys.empty());
    Settings([] {});
    EXPECT_EQ(app.read("editor.cfg"), ReadSourceFile("tests/core/golden/editor.cfg") + hotkeys);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(prompts.boxes.empty());
    // The caption is untouched.
    EXPECT_EQ(window->windowTitle().toStdString(), "Quillon Tovrin Editor");
}

// Each kind of control, changed as the user does, reaches the file and is read back at the next start.
TEST_F(ConfigFormOptions, EachKindOfControlRoundTripsThroughTheFile)
{
    // `what` labels the trace, `change` acts through the window, and `stored` checks the option
    // after it has been read back.
    struct Case
    {
        const char* what;
        std::function<void(ConfigFormOptions&)> change;
        std::function<bool()> stored;
    };
    const std::vector<Case> cases = {
        {"check box",
         [](ConfigFormOptions& t)
         {
             t.ShowPage(t.form.tsGeneral);
             Click(t.form.cbAutoSelect);
         },
         [] { return EditorOptions.m_bAutoSelect; }},
        {"list index",
         [](ConfigFormOptions& t)
         {
             t.ShowPage(t.form.tsMain);
             // One Down key press from the default selection must land on index 2.
             QTest::keyClick(t.form.cbRenderMethod, Qt::Key_Down);
         },
         [] { return EditorOptions.m_iRenderMethod == 2; }},
        {"colour swatch",
         [](ConfigFormOptions& t)
         {
             t.ShowPage(t.form.tsMain);
             // The scripted dialog answers 0x102030, which the option stores as the bytes 0x10,
             // 0x20, 0x30 in that order.
             t.prompts.colourAnswers = {0x102030};
             QTest::mouseClick(t.form.cpAxisColor, Qt::LeftButton);
         },
         [] {
             return EditorOptions.GridOptions.m_cAxisColor == QTE_Color3{0x10, 0x20, 0x30};
         }},
        {"whole number",
         [](ConfigFormOptions& t)
         {
             t.ShowPage(t.form.tsGeneral);
             // The typed text is parsed as a whole number.
             t.Type(t.form.edTerrainToolResolution, "16");
         },
         [] { return EditorOptions.m_iDefTerrainBrushResoulution == 16; }},
        {"decimal",
         [](ConfigFormOptions& t)
         {
             t.ShowPage(t.form.tsMain);
             // The decimal text is stored in an integer option with its fraction dropped: 512.9
             // becomes 512.
             t.Type(t.form.edMinCullTreeNodeSize, "512.9");
         },
         [] { return EditorOptions.m_iMinCullTreeNodeSize == 512; }},
        {"text",
         [](ConfigFormOptions& t)
         {
             t.ShowPage(t.form.tsGeneral);
             // Cyrillic letters and the colon must survive in the char buffer as the same UTF-8
             // bytes.
             t.Type(t.form.edProxyAdress, "прокси:3128");
         },
         [] { return std::string(EditorOptions.m_szProxyAdress) == "прокси:3128"; }},
        {"plug-in text",
         [](ConfigFormOptions& t)
         {
             t.ShowPage(t.form.tsGeneral);
             // The game simulator box is editable; its typed text is stored even though no plug-in
             // of that name is listed.
             t.Type(t.form.cbDefaultGameSim->lineEdit(), "Не загружен");
         },
         [] { return std::string(EditorOptions.m_szDefaultGameSim) == "Не загружен"; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Defaults before each case, so one case's change cannot hide another's.
        QTE_SetDefaultOptions();
        Settings([&] { c.change(*this); });
        // Reading back from the file proves the value reached editor.cfg and not only memory.
        ReadBack();
        EXPECT_TRUE(c.stored());
    }
    // None of the cases may produce an error box.
    EXPECT_TRUE(prompts.boxes.empty());
}

// The text is limited to 255 bytes and cut only at a character boundary. 128 letters of two UTF-8
// bytes each would need 256 bytes; 127 letters take 254, and the 255th byte is left unused rather
// than holding half a letter.
TEST_F(ConfigFormOptions, TextsAreKeptTo255BytesCutAtAWholeCharacter)
{
    Settings(
        [&]
        {
            // 127 two-byte letters and one more: the last one does not fit whole.
            form.edDefaultUpdateURL->setText(QString(128, QChar(0x0416)));
        });
    // 254 and not 255, because a cut inside a letter is not allowed.
    EXPECT_EQ(std::string(EditorOptions.m_szUpdatesURL).size(), 254u);
    EXPECT_EQ(QString::fromUtf8(EditorOptions.m_szUpdatesURL), QString(127, QChar(0x0416)));
}

// The bar holds tenths of a degree. 97.55 × 10 = 975.5 shows as 975 with the fraction dropped, and
// the caption gives the value with one decimal.
TEST_F(ConfigFormOptions, FieldOfViewShowsTenthsNamesTheAngleAndTakesEffectAtOnce)
{
    EditorOptions.m_flFov = 97.55f;
    Settings(
        [&]
        {
            EXPECT_EQ(form.tbFov->value(), 975);
            EXPECT_EQ(form.lbFovValue->text(), "97.5 градусов");
            ShowPage(form.tsMain);
            form.tbFov->setFocus();
            // Right moves the bar by one step, from 975 to 980. The option becomes 98.0 at once,
            // before the window closes.
            QTest::keyClick(form.tbFov, Qt::Key_Right);
            EXPECT_EQ(form.tbFov->value(), 980);
            EXPECT_FLOAT_EQ(EditorOptions.m_flFov, 98.0f);
            struct Case
            {
                int position;
                const char* caption;
            };
            // Positions of 1700 and above share one caption, positions of 10 and below share
            // another, and those in between show the angle with one decimal (15 gives 1.5, 1699
            // gives 169.9).
            for (const Case& c : {Case{1700, "Задрот Quake"}, Case{1800, "Задрот Quake"}, Case{10, "Снайпер"},
                                  Case{1, "Снайпер"}, Case{15, "1.5 градусов"}, Case{1699, "169.9 градусов"}})
            {
                form.tbFov->setValue(c.position);
                EXPECT_EQ(form.lbFovValue->text().toStdString(), c.caption) << c.position;
            }
            // Back to 975, so closing stores 97.5.
            form.tbFov->setValue(975);
        });
    EXPECT_FLOAT_EQ(EditorOptions.m_flFov, 97.5f);
    // The file writes the angle with three decimals.
    EXPECT_NE(app.read("editor.cfg").find("m_flFov = 97.500;"), std::string::npos);
}

// The maps' views are asked for a new frame as the bar moves, so they show the new angle at once.
TEST_F(ConfigFormOptions, MovingTheFieldOfViewRedrawsTheViewsOfEveryMap)
{
    // A game configuration must exist before new maps can be created.
    AddGame("Half-Life");
    Item("miCreateNew")->trigger();
    Item("miCreateNew")->trigger();
    const std::vector<TQteDocumentWindow*> maps = window->DocumentWindows();
    ASSERT_EQ(maps.size(), 2u);
    // The redraw counters of every viewport of both maps, in map order and then viewport order.
    const auto redrawCounters = [&maps]
    {
        std::vector<int> counters;
        for (const TQteDocumentWindow* map : maps)
            for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
                counters.push_back(map->Viewport(i)->m_iRedrawCounter);
        return counters;
    };
    Settings(
        [&]
        {
            // Zeroed first, so only the redraws caused by the bar's move are counted; each
            // viewport must show exactly one.
            for (TQteDocumentWindow* map : maps)
                map->m_pDocument->SetViewportsRedraw(0);
            ShowPage(form.tsMain);
            form.tbFov->setFocus();
            QTest::keyClick(form.tbFov, Qt::Key_Right);
            EXPECT_EQ(redrawCounters(), std::vector<int>(2 * TQteDocumentWindow::VIEWPORT_COUNT, 1));
        });
}

// On screen the view page names the angle under its bar and follows it, and its other sub-page lists
// the wireframe colours.
TEST_F(ConfigFormOptions, TheViewPageShowsTheAngleAndTheColoursOnScreen)
{
    // The control's rectangle in form coordinates, shrunk by 2 pixels on each side to leave out
    // its border.
    const auto area = [this](const QWidget* control)
    { return QRect(control->mapTo(&form, QPoint(0, 0)), control->size()).adjusted(2, 2, -2, -2); };
    Settings(
        [&]
        {
            ShowPage(form.tsMain);
            const QImage degrees = ScreenshotOf(&form);
            const QRect caption = area(form.lbFovValue);
            // The streamed SaveScreenshot is evaluated only when the assertion fails, so a picture
            // is saved only for a failure.
            EXPECT_GT(ContrastIn(degrees, caption), 20) << SaveScreenshot(degrees, "config_form_view");
            const QTabBar* tabs = form.Tabs->tabBar();
            // tabRect is in tab bar coordinates, so its corner is mapped to the form.
            const QRect viewTab(tabs->mapTo(&form, tabs->tabRect(form.Tabs->indexOf(form.tsView)).topLeft()),
                                tabs->tabRect(form.Tabs->indexOf(form.tsView)).size());
            EXPECT_GT(ContrastIn(degrees, viewTab.adjusted(4, 4, -4, -4)), 20)
                << SaveScreenshot(degrees, "config_form_view");
            // Position 10 gets the low-end caption, so the pixels under the caption must change.
            form.tbFov->setValue(10);
            const QImage sniper = ScreenshotOf(&form);
            EXPECT_NE(sniper.copy(caption), degrees.copy(caption))
                << SaveScreenshot(sniper, "config_form_sniper");

            ShowPage(form.tsOthers);
            const QImage colours = ScreenshotOf(&form);
            const QListWidget* list = form.cbBrushWMColors;
            // The row's rectangle is in viewport coordinates and is mapped to the form. The
            // vertical inset is 1 pixel because rows are low.
            const QRect first = list->visualItemRect(list->item(0));
            const QRect shown(list->viewport()->mapTo(&form, first.topLeft()), first.size());
            EXPECT_EQ(list->item(0)->text(), "0x000000FF");
            EXPECT_GT(ContrastIn(colours, shown.adjusted(2, 1, -2, -1)), 20)
                << SaveScreenshot(colours, "config_form_colours");
        });
}

TEST_F(ConfigFormOptions, SensitivityEditMovesTheBarAndOnlyTheBarIsStored)
{
    struct Case
    {
        const char* typed;
        int position;
        float stored;
    };
    // Bar position 10 is 1.0. "2.37" gives 23 and stores 2.3; "25" is limited to 100 and stores
    // 10.0; "abc" leaves the bar at 10; "-3" is limited to 0. The stored value is the bar position
    // divided by 10.
    for (const Case& c :
         {Case{"2.37", 23, 2.3f}, Case{"25", 100, 10.0f}, Case{"abc", 10, 1.0f}, Case{"-3", 0, 0.0f}})
    {
        SCOPED_TRACE(c.typed);
        QTE_SetDefaultOptions();
        Settings(
            [&]
            {
                ShowPage(form.tsMain);
                EXPECT_EQ(form.tbMouseSensivity->value(), 10);
                Type(form.edMouseSensivity, c.typed);
                EXPECT_EQ(form.tbMouseSensivity->value(), c.position);
            });
        EXPECT_FLOAT_EQ(EditorOptions.m_flMouseSensivity, c.stored);
    }
    // Moving the bar writes its value into the edit.
    Settings(
        [&]
        {
            ShowPage(form.tsMain);
            form.tbMouseSensivity->setFocus();
            QTest::keyClick(form.tbMouseSensivity, Qt::Key_Right);
            EXPECT_EQ(form.edMouseSensivity->text(), "0.1");
        });
    EXPECT_FLOAT_EQ(EditorOptions.m_flMouseSensivity, 0.1f);
}

TEST_F(ConfigFormOptions, DecimalFieldsReadTheLeadingNumberAndNothingAsZero)
{
    struct Case
    {
        const char* text;
        float stored;
    };
    // "12ab" keeps its leading 12, the empty text becomes 0, and "7.9e2" is read with its exponent
    // as 790.
    for (const Case& c : {Case{"12ab", 12.0f}, Case{"", 0.0f}, Case{"7.9e2", 790.0f}})
    {
        SCOPED_TRACE(c.text);
        // The field takes digits only from the keyboard; a pasted text can hold more.
        Settings([&] { form.edRenderDistance->setText(c.text); });
        EXPECT_FLOAT_EQ(EditorOptions.m_flZMax, c.stored);
    }
}

// A highlight step that is no whole number: the options before it are changed, nothing after it, the
// file stays as it was and the window stays open until the field is mended.
TEST_F(ConfigFormOptions, ABadHighlightStepStopsTheReadBackAndKeepsTheWindowOpen)
{
    // Saves the current options, so `before` is the file as it stands; a refused close must leave
    // it byte for byte the same.
    QTE_SaveOptions(false);
    const std::string before = app.read("editor.cfg");
    // WhenModalShown is used directly instead of Settings, because the first close here must fail
    // and the window must stay open.
    WhenModalShown(
        [&](QWidget*)
        {
            Activate();
            ShowPage(form.tsGeneral);
            Click(form.cbAutoSelect);
            ShowPage(form.tsMain);
            // An empty highlight step is not a whole number.
            Type(form.edCustomiHighlight, "");
            Type(form.edRenderDistance, "500");
            // This close is refused with one error box. Auto-select, read before the step, is
            // already changed; render distance, read after it, keeps its default of 10000.
            Close();
            EXPECT_TRUE(form.isVisible());
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_EQ(prompts.boxes[0].text, "'' - недопустимое целое значение");
            EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
            EXPECT_TRUE(EditorOptions.m_bAutoSelect);
            EXPECT_FLOAT_EQ(EditorOptions.m_flZMax, 10000.0f);
            EXPECT_EQ(app.read("editor.cfg"), before);
            // With the field mended, the second close succeeds and trigger returns.
            Type(form.edCustomiHighlight, "32");
            Close();
        });
    Item("miConfig")->trigger();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(EditorOptions.GridOptions.m_iCustomHLStep, 32);
    EXPECT_FLOAT_EQ(EditorOptions.m_flZMax, 500.0f);
    EXPECT_NE(app.read("editor.cfg"), before);
}

TEST_F(ConfigFormOptions, WireframeColoursAreListedAddedEditedRemovedAndRestored)
{
    Settings(
        [&]
        {
            ShowPage(form.tsOthers);
            // The default list holds 11 colours.
            ASSERT_EQ(form.cbBrushWMColors->count(), 11);
            EXPECT_EQ(form.cbBrushWMColors->item(0)->text(), "0x000000FF");
            EXPECT_EQ(form.cbBrushWMColors->item(6)->text(), "0x001ADED8");
            // Nothing selected: removing does nothing.
            form.cbBrushWMColors->setCurrentRow(-1);
            // With no row selected, Remove leaves the list unchanged.
            Click(form.btRemoveWMColor);
            EXPECT_EQ(form.cbBrushWMColors->count(), 11);
            // Removing row 0 eleven times empties the list, and the options are saved with no
            // colours.
            for (int i = 0; i < 11; ++i)
            {
                form.cbBrushWMColors->setCurrentRow(0);
                Click(form.btRemoveWMColor);
            }
        });
    EXPECT_EQ(EditorOptions.m_nBrushColors, 0);
    ReadBack();
    // A file without colours gets the defaults again at the next start.
    EXPECT_EQ(EditorOptions.m_nBrushColors, 11);

    Settings(
        [&]
        {
            ShowPage(form.tsOthers);
            // Emptied first, so the adds below start from an empty list.
            form.cbBrushWMColors->clear();
            // The answers are used in order: the first add accepts 0x112233, which is shown as
            // "0x00332211"; the second add is cancelled and adds nothing; the double-click edit
            // takes 0x0000FF.
            prompts.colourAnswers = {0x112233, std::nullopt, 0x0000FF};
            Click(form.btAddWMColor);
            Click(form.btAddWMColor);
            EXPECT_EQ(ListTexts(form.cbBrushWMColors), std::vector<std::string>{"0x00332211"});
            QListWidgetItem* entry = form.cbBrushWMColors->item(0);
            // The single click selects the entry before the double click edits it.
            QTest::mouseClick(form.cbBrushWMColors->viewport(), Qt::LeftButton, {},
                              form.cbBrushWMColors->visualItemRect(entry).center());
            QTest::mouseDClick(form.cbBrushWMColors->viewport(), Qt::LeftButton, {},
                               form.cbBrushWMColors->visualItemRect(entry).center());
            EXPECT_EQ(ListTexts(form.cbBrushWMColors), std::vector<std::string>{"0x00FF0000"});
            // Two adds and one edit make three dialogs.
            EXPECT_EQ(prompts.colourDialogs, 3);
        });
    ASSERT_EQ(EditorOptions.m_nBrushColors, 1);
    // Edited to 0x0000FF, the entry is shown as "0x00FF0000" and stored as {0, 0, 255}.
    EXPECT_EQ(EditorOptions.m_pWireframeColors[0], (QTE_Color3{0, 0, 255}));

    Settings(
        [&]
        {
            ShowPage(form.tsOthers);
            // Defaults restores the 11 colours: the first is {255, 0, 0} and the last {235, 110,
            // 68}.
            Click(form.btDefaults);
        });
    ASSERT_EQ(EditorOptions.m_nBrushColors, 11);
    EXPECT_EQ(EditorOptions.m_pWireframeColors[0], (QTE_Color3{255, 0, 0}));
    EXPECT_EQ(EditorOptions.m_pWireframeColors[10], (QTE_Color3{235, 110, 68}));
}

TEST_F(ConfigFormOptions, DefaultPluginBoxesListTheLoadedPluginsOfTheirKindAndKeepAnyText)
{
    // Records are added to per-kind plug-in lists; each box must list only the records of its own
    // kind.
    ListedPlugins plugins;
    plugins.Add(g_TexturePlugins, 0x10, "Текстуры один");
    plugins.Add(g_TexturePlugins, 0x11, "Текстуры два");
    plugins.Add(g_ExportPlugins, 0x20, "Экспорт");
    plugins.Add(g_RenderPlugins, 0x30, "Рендер");
    auto entries = [](const QComboBox* box)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < box->count(); ++i)
            texts.push_back(box->itemText(i).toStdString());
        return texts;
    };
    Settings(
        [&]
        {
            EXPECT_EQ(entries(form.cbDefaultTexturePlugin),
                      (std::vector<std::string>{"Текстуры один", "Текстуры два"}));
            EXPECT_EQ(entries(form.cbDefaultExportPlugin), std::vector<std::string>{"Экспорт"});
            EXPECT_EQ(entries(form.cbDefaultRenderPlugin), std::vector<std::string>{"Рендер"});
            // No record was added to the game simulator list, so its box has no entries.
            EXPECT_TRUE(entries(form.cbDefaultGameSim).empty());
            // The options' texts, though no such plug-in is loaded.
            EXPECT_EQ(form.cbDefaultTexturePlugin->currentText(), "Загрузчик Half-life WAD3(Ruvick.dll)");
            EXPECT_EQ(form.cbDefaultGameSim->currentText(), "Generic K.V.O.R.");
        });
    EXPECT_STREQ(EditorOptions.m_szDefaultTexturesPlugin, "Загрузчик Half-life WAD3(Ruvick.dll)");
    // The user picks the second plug-in of the list; the next showing lists the same entries.
    Settings(
        [&]
        {
            // A second showing must not add the entries again.
            EXPECT_EQ(entries(form.cbDefaultTexturePlugin).size(), 2u);
            ShowPage(form.tsGeneral);
            form.cbDefaultTexturePlugin->setFocus();
            // Two Down key presses from the option's text land on the second entry, whose text is
            // stored at closing.
            QTest::keyClick(form.cbDefaultTexturePlugin, Qt::Key_Down);
            QTest::keyClick(form.cbDefaultTexturePlugin, Qt::Key_Down);
        });
    EXPECT_STREQ(EditorOptions.m_szDefaultTexturesPlugin, "Текстуры два");
    // The game simulator text, untouched here, stays as it was.
    EXPECT_STREQ(EditorOptions.m_szDefaultGameSim, "Generic K.V.O.R.");
}

// "Настроить" in the plug-in table: the plug-in in the selected row, with the editing flag up during
// the call only; a plug-in with settings leads to the restart question at closing.
class ConfigFormPluginSettings : public ConfigFormOptions
{
protected:
    // The plug-in table lists these two records and one empty row below them.
    ConfigFormPluginSettings()
    {
        // The API table is filled before plug-ins loaded from shared objects are called.
        QTE_FillPluginApi();
        plugins.Add(g_AllPlugins, 0x50, "Без настроек", LOADER_PLUGIN_DIR "/LoaderTexturesNoEntry.so");
        configurable =
            plugins.Add(g_AllPlugins, 0x10, "С настройками", LOADER_PLUGIN_DIR "/LoaderTextures.so");
        // With 0x10 set, the texture column of row 1 reads "Да"; this record is the one whose
        // settings are called.
        configurable->m_iCaps = 0x10;
    }
    // The configure button acts on the row selected by its first cell.
    void ConfigureRow(int row)
    {
        ShowPage(form.tsPlugins);
        form.sgPluginsList->setCurrentCell(row, 0);
        Click(form.btConfigPlugin);
    }

    ListedPlugins plugins;
    QTE_BasicPlugin* configurable = nullptr;
};

TEST_F(ConfigFormPluginSettings, APluginWithoutSettingsSaysSoAndAsksNothing)
{
    Settings(
        [&]
        {
            EXPECT_EQ(form.sgPluginsList->rowCount(), 3);
            // Row 0 is the plug-in without settings and gives the one box; row 2 is the empty row
            // and gives nothing.
            ConfigureRow(0);
            ConfigureRow(2);
        });
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Этот плагин не имеет настроек");
    EXPECT_TRUE(prompts.questions.empty());
    // The plug-in with settings was never called.
    EXPECT_EQ(ListedPlugins::Log(configurable).find("Config"), std::string::npos);
}

TEST_F(ConfigFormPluginSettings, SettingsSeeTheEditingFlagAndNoMarksTheCaption)
{
    Settings(
        [&]
        {
            EXPECT_EQ(form.sgPluginsList->item(1, 0)->text(), "С настройками");
            EXPECT_EQ(form.sgPluginsList->item(1, 1)->text(), "Да");
            ConfigureRow(1);
            // The flag is down again once the call has returned.
            EXPECT_FALSE(g_bGameConfigEditing);
        });
    // The plug-in's log shows the flag was up while its settings ran.
    EXPECT_NE(ListedPlugins::Log(configurable).find("Config;Editing;"), std::string::npos);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, OPTIONS_RESTART_TEXT);
    EXPECT_EQ(prompts.questions[0].caption, "Внимание");
    // With no scripted answer, the question is answered No: the caption gets the mark, but no
    // restart is requested.
    EXPECT_EQ(window->windowTitle().toStdString(), "[Требуется перезапуск] Quillon Tovrin Editor");
    EXPECT_FALSE(QTE_IsRestartRequested());

    // The next showing starts without the need.
    Settings([] {});
    // A showing without configuring asks no further question.
    EXPECT_EQ(prompts.questions.size(), 1u);
}

// Answering No again, with a map window maximised in the main window, keeps one mark in the caption.
TEST_F(ConfigFormPluginSettings, ASecondNoKeepsOneRestartMarkInTheCaption)
{
    AddGame("Half-Life");
    // A new map gives a maximised map window, whose name the caption shows after the program's
    // name.
    window->miCreateNewClick();
    Settings([&] { ConfigureRow(1); });
    Settings([&] { ConfigureRow(1); });
    ASSERT_EQ(prompts.questions.size(), 2u);
    EXPECT_EQ(prompts.questions[1].text, OPTIONS_RESTART_TEXT);
    EXPECT_EQ(window->windowTitle().toStdString(),
              "[Требуется перезапуск] Quillon Tovrin Editor - [Новая карта 1]");
    EXPECT_FALSE(QTE_IsRestartRequested());
}

TEST_F(ConfigFormPluginSettings, YesRecordsARestartThatStartsOnlyAfterTheShutdown)
{
    // The restart question is answered Yes.
    prompts.yesNoAnswers = {true};
    Settings([&] { ConfigureRow(1); });
    // Lets queued events run, among them the closing of the main window.
    QApplication::processEvents();
    EXPECT_TRUE(QTE_IsRestartRequested());
    EXPECT_FALSE(window->isVisible());
    // Nothing starts before the entry function has run the shutdown chain.
    EXPECT_EQ(g_startCount, 0);
    // The start happens only through this call, which counts it once.
    QTE_StartRequestedRestart(CountStart);
    EXPECT_EQ(g_startCount, 1);
}
} // namespace
