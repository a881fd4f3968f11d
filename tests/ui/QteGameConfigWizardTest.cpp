/*
 * Drives the game configuration wizard through its five steps with simulated keys and mouse
 * clicks. It then reads the written .cfg files back with the editor's own loader to check what was
 * stored. The fixture pins the wizard's clock through m_pfnClock, scripts every dialog answer and
 * file choice through ScriptedQuestions, and captures console lines. Each test shows the wizard,
 * fills fields, moves with Next and Back, and presses Done. ReadBack or QTE_LoadGameConfigs then
 * appends records to g_GameConfigs, which the fixture's destructor frees along with any recorded
 * restart request.
 */
#include "ui/QteGameConfigWizard.h"
#include "BuildPaths.h"

#include "core/EditorOptions.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/WorldLimits.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/GameConfigSlots.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginLists.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/ListedPlugins.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/TestApplication.h"
#include "ui/RestartQuestion.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <deque>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Time returned by FixedClock; a test moves it to change what the wizard takes as the current
// time.
std::time_t g_now = 0;

// Matches the std::time signature: writes g_now through out when out is not null, and also returns
// it.
std::time_t FixedClock(std::time_t* out)
{
    if (out)
        *out = g_now;
    return g_now;
}

// Builds a UTC time from calendar fields for FixedClock. tm_year counts from 1900 and tm_mon from
// zero, so year 1900 and month 1 fill tm_year 0 and tm_mon 0 before timegm.
std::time_t Utc(int year, int month, int day, int hour)
{
    std::tm time = {};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    return timegm(&time);
}

// Restart starter handed to QTE_StartRequestedRestart: it takes the arguments and directory,
// launches nothing and returns 0.
int IgnoreStart(const std::vector<std::string>&, const std::string&)
{
    return 0;
}

// Three classes for the FGD tests: worldspawn and func_wall are solid, info_player_start is a
// point class. Step 5 therefore lists func_wall as the only brush choice and info_player_start as
// the only point choice.
constexpr const char* WIZARD_TEST_FGD = "@SolidClass = worldspawn : \"World\" []\n"
                                        "@PointClass = info_player_start : \"Start\" []\n"
                                        "@SolidClass = func_wall : \"Wall\" []\n";

class GameConfigWizard : public testing::Test, WithTestApplication
{
protected:
    GameConfigWizard()
    {
        // Every test starts from the default editor options and a clock the wizard reads through
        // m_pfnClock, set before the first showing.
        QTE_SetDefaultOptions();
        g_now = Utc(2026, 12, 13, 12);
        wizard.m_pfnClock = FixedClock;
    }
    ~GameConfigWizard() override
    {
        // A Yes to the restart question is recorded; nothing is started here.
        QTE_StartRequestedRestart(IgnoreStart);
        // Frees the configuration records, including those a test appended through ReadBack or
        // QTE_LoadGameConfigs.
        QTE_FreeGameConfigs();
    }

    void Show()
    {
        wizard.show();
        // Records a fatal failure if showing did not make the window visible, since every later
        // click needs a shown window.
        ASSERT_TRUE(wizard.isVisible());
    }
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Replaces the edit's text key by key, as a keyboard with any layout would.
    static void Type(QLineEdit* edit, const QString& text)
    {
        // Ctrl+A and then Delete empty the edit first, so the typed text replaces the old value
        // rather than extending it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        // Each character is sent as Key_unknown carrying only its text, so Cyrillic letters and
        // symbols arrive without any key-code mapping.
        for (QChar character : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
    void Next(int times)
    {
        // A click at step 5, where Next is disabled, leaves the step at 5.
        for (int i = 0; i < times; ++i)
            Click(wizard.btNext);
    }
    // The user picks the entry below the current one (the first from none).
    static void ChooseNext(QComboBox* box) { QTest::keyClick(box, Qt::Key_Down); }
    void ClickCell(int row, int column)
    {
        QTableWidget* grid = wizard.sgBuildPrograms;
        // Scrolls first: the visual rectangle of a row outside the viewport would put the click
        // outside the grid.
        grid->scrollToItem(grid->item(row, column));
        // Clicks the centre of the cell's rectangle in viewport coordinates, which selects that
        // cell as a user would.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    }
    std::string Cell(int row, int column) const
    {
        const QTableWidgetItem* cell = wizard.sgBuildPrograms->item(row, column);
        // Empty string for a position that has no item.
        return cell ? cell->text().toStdString() : "";
    }
    std::string Caption() const { return wizard.lbStepCaption->text().toStdString(); }
    // Identifies the shown step by the object name of the stacked widget's current page, such as
    // Step1.
    std::string Page() const { return wizard.nbSteps->currentWidget()->objectName().toStdString(); }
    // The configuration file read back as the editor loads it at start-up.
    const qte_game_cfg_s* ReadBack(const std::string& path)
    {
        // Counts the records before loading, so the newly appended one sits at index before;
        // nullptr means the load appended no record.
        const uint32_t before = g_GameConfigs.size();
        QTE_LoadGameConfig(path.c_str());
        return g_GameConfigs.size() > before ? g_GameConfigs[before] : nullptr;
    }
    // The restart questions asked so far.
    size_t RestartQuestions() const
    {
        size_t count = 0;
        // Only prompts with the restart caption and text are counted, so world-size and other
        // questions asked in the same run are left out.
        for (const auto& question : prompts.questions)
            count += question.caption == "Внимание" &&
                     question.text == "Для вступления настроек в силу, необходимо перезапустить редактор. "
                                      "Сделать это сейчас?";
        return count;
    }
    std::string FgdPath() const
    {
        // Rewrites game.fgd in the test directory on each call and returns its full path, which
        // the wizard stores as given.
        app.dir().write("game.fgd", WIZARD_TEST_FGD);
        return app.dir().file("game.fgd");
    }

    // Configurations are read back through the file system, as at start-up.
    ImageLibraryScope app;
    // Scripted answers for message boxes, yes/no questions and open-file dialogs. Queued openPaths
    // are taken one per dialog, and std::nullopt stands for a cancelled dialog.
    ScriptedQuestions prompts;
    // Collects console output, such as the configuration writer's error message.
    ConsoleLines console;
    // Declared last, so it is constructed after app, prompts and console and destroyed before
    // them.
    TQteGameConfigWizard wizard;
};

TEST_F(GameConfigWizard, NextAndBackWalkTheFiveStepsAndEveryShowingStartsAtTheFirst)
{
    EXPECT_EQ(wizard.windowTitle().toStdString(), "Мастер создания игровой конфигурации");
    // The fixed window size is checked before the first showing.
    EXPECT_EQ(wizard.size(), QSize(588, 425));
    Show();
    // Screenshot at step 1, compared pixel by pixel with the one taken at step 5.
    const QImage first = ScreenshotOf(&wizard);
    const struct
    {
        const char* page;
        const char* caption;
    } steps[] = {{"Step1", "Шаг 1/5 - название конфигурации"},
                 {"Step2", "Шаг 2/5 - используемые плагины"},
                 {"Step3", "Шаг 3/5 - пути и фгд файлы"},
                 {"Step4", "Шаг 4/5 - компиляторы"},
                 {"Step5", "Шаг 5/5 - параметры и умолчания"}};
    // Each pass checks one step's page, caption and buttons, then clicks Next. The fifth click
    // hits a disabled Next and leaves the step at 5.
    for (int step = 1; step <= 5; ++step)
    {
        EXPECT_EQ(wizard.step, step);
        EXPECT_EQ(Page(), steps[step - 1].page);
        EXPECT_EQ(Caption(), steps[step - 1].caption);
        EXPECT_EQ(wizard.btNext->isEnabled(), step < 5) << step;
        EXPECT_EQ(wizard.btPrev->isEnabled(), step > 1) << step;
        // Done is disabled only on step 1, so a configuration can be finished from step 2 onward.
        EXPECT_EQ(wizard.btDone->isEnabled(), step > 1) << step;
        Click(wizard.btNext);
    }
    EXPECT_EQ(wizard.step, 5);

    // The caption and the page change on screen: the step caption in dark bold letters, another page.
    const QImage last = ScreenshotOf(&wizard);
    const QRect caption = wizard.lbStepCaption->geometry();
    const QRect page = wizard.nbSteps->geometry();
    int dark = 0, changedCaption = 0, changedPage = 0;
    // Over the whole image, counts dark pixels (lightness under 80) inside the caption's
    // rectangle. It also counts pixels that differ between the two screenshots inside the caption
    // and inside the page area.
    for (int y = 0; y < last.height(); ++y)
        for (int x = 0; x < last.width(); ++x)
        {
            const bool differs = first.pixel(x, y) != last.pixel(x, y);
            if (caption.contains(x, y))
            {
                dark += last.pixelColor(x, y).lightness() < 80;
                changedCaption += differs;
            }
            changedPage += differs && page.contains(x, y);
        }
    // More than 100 dark caption pixels show the caption is drawn in dark letters; a failure saves
    // the screenshot for inspection.
    EXPECT_GT(dark, 100) << SaveScreenshot(last, "wizard_step5");
    EXPECT_GT(changedCaption, 50) << SaveScreenshot(first, "wizard_step1");
    EXPECT_GT(changedPage, 500) << SaveScreenshot(last, "wizard_step5");

    // Back from step 5 enables Next again, after it was disabled at the last step.
    Click(wizard.btPrev);
    EXPECT_EQ(wizard.step, 4);
    EXPECT_TRUE(wizard.btNext->isEnabled());
    Click(wizard.btNext);
    // Closed at step 5; the next showing must start again at step 1, with Back and Done disabled.
    wizard.close();
    EXPECT_FALSE(wizard.isVisible());

    Show();
    EXPECT_EQ(wizard.step, 1);
    EXPECT_EQ(Page(), "Step1");
    EXPECT_EQ(Caption(), "Шаг 1/5 - название конфигурации");
    EXPECT_TRUE(wizard.btNext->isEnabled());
    EXPECT_FALSE(wizard.btPrev->isEnabled());
    EXPECT_FALSE(wizard.btDone->isEnabled());
}

// The compile window runs a shell script: the compile programs' step speaks of one.
TEST_F(GameConfigWizard, TheCompileProgramsStepSpeaksOfTheUsersOwnScript)
{
    Show();
    Next(3);
    // Collects the visible labels of step 4's page that start with the note's opening words;
    // exactly one must exist.
    std::vector<std::string> notes;
    for (const QLabel* label : wizard.nbSteps->currentWidget()->findChildren<QLabel*>())
    {
        if (label->isVisible() && label->text().startsWith("Укажите программы"))
            notes.push_back(label->text().toStdString());
    }
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "Укажите программы используемые для компиляции. Программы из этого списка будут "
                        "использоваться для составления коммандного файла средствами редактора, поэтому "
                        "если вы будете компилировать карты используя свой собственный скрипт вы можете "
                        "пропустить этот шаг");
}

TEST_F(GameConfigWizard, AShowingWritesTheDefaultsAndKeepsTheModAndTheProgramPaths)
{
    Show();
    // Defaults written by a showing: world size 8192, texture and lightmap scales 1.0, mod valve.
    EXPECT_EQ(wizard.edWorldSize->text(), "8192");
    EXPECT_EQ(wizard.edDefaultTextureScale->text(), "1.0");
    EXPECT_EQ(wizard.edLightmapScale->text(), "1.0");
    EXPECT_EQ(wizard.edModName->text(), "valve");
    // The program grid has three columns (alias, description, path) and four default rows for the
    // CSG, BSP, VIS and RAD compilers.
    const QHeaderView* titles = wizard.sgBuildPrograms->horizontalHeader();
    ASSERT_EQ(wizard.sgBuildPrograms->columnCount(), 3);
    const char* expectedTitles[] = {"Псевдноним", "Описание", "Путь"};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(titles->model()->headerData(column, Qt::Horizontal).toString().toStdString(),
                  expectedTitles[column]);
    const char* rows[][2] = {{"$csg_exe", "Компилятор CSG"},
                             {"$bsp_exe", "Компилятор BSP"},
                             {"$vis_exe", "Компилятор VIS"},
                             {"$rad_exe", "Компилятор RAD"}};
    ASSERT_EQ(wizard.sgBuildPrograms->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ(Cell(row, 0), rows[row][0]);
        EXPECT_EQ(Cell(row, 1), rows[row][1]);
    }

    // The user changes the mod, a program's path, an alias and a game name, and leaves.
    Type(wizard.edConfigName, "Half-Life");
    Next(2);
    Type(wizard.edModName, "cstrike");
    Type(wizard.edGamePath, "/games/hl/");
    Next(1);
    // Browsing for row 0's program takes /tools/hlcsg from the scripted dialog.
    prompts.openPaths = {"/tools/hlcsg"};
    ClickCell(0, 0);
    Click(wizard.btBrowse);
    // Row 1's alias is edited in the grid directly, not through the keyboard.
    wizard.sgBuildPrograms->item(1, 0)->setText("$mine");
    wizard.close();

    // On 1 April the fourth row is another compiler; the mod and the path stay, the rest starts over.
    g_now = Utc(2027, 4, 1, 23);
    Show();
    // Kept across showings: the mod name and the browsed program path. Reset: the edited alias,
    // the configuration name and the game path.
    EXPECT_EQ(wizard.edModName->text(), "cstrike");
    EXPECT_EQ(Cell(0, 2), "/tools/hlcsg");
    EXPECT_EQ(Cell(1, 0), "$bsp_exe");
    EXPECT_EQ(Cell(3, 0), "$zol_exe");
    EXPECT_EQ(Cell(3, 1), "Компилятор ZOL");
    EXPECT_TRUE(wizard.edConfigName->text().isEmpty());
    EXPECT_TRUE(wizard.edGamePath->text().isEmpty());
}

// Lists a combo box as (text, item data as unsigned) pairs; the data holds a plugin's identity, or
// 0 for the none entry.
std::vector<std::pair<std::string, uint32_t>> Entries(const QComboBox* box)
{
    std::vector<std::pair<std::string, uint32_t>> entries;
    for (int i = 0; i < box->count(); ++i)
        entries.emplace_back(box->itemText(i).toStdString(), box->itemData(i).toUInt());
    return entries;
}

TEST_F(GameConfigWizard, PlugInListsStartWithNoneAndChooseTheLastDefaultInAnyCase)
{
    ListedPlugins plugins;
    plugins.Add(g_TexturePlugins, 0x21, "Загрузчик Half-life WAD3(Ruvick.dll)");
    plugins.Add(g_TexturePlugins, 0x22, "Другой загрузчик");
    // Same name as 0x21 in other letter case; the texture box preselects this later entry, index
    // 3.
    plugins.Add(g_TexturePlugins, 0x23, "ЗАГРУЗЧИК HALF-LIFE wad3(ruvick.DLL)");
    plugins.Add(g_ExportPlugins, 0x31, "Экспорт");
    plugins.Add(g_RenderPlugins, 0x41, "движок отрисовки моделей goldsource/xash");
    // A render engine that exports compiled maps is no map exporter.
    QTE_BasicPlugin* engine = plugins.Add(g_RenderPlugins, 0x42, "Движок с экспортом bsp");
    engine->m_iCaps = QTE_PLUGIN_CAP_RENDER_ENGINE | QTE_PLUGIN_CAP_SAVES_MAPS;
    // Also put in the export list, yet the exporter box below lists only 0x31, because this record
    // carries the render engine capability.
    g_ExportPlugins.push_back(engine);
    Show();

    using Entry = std::pair<std::string, uint32_t>;
    EXPECT_EQ(Entries(wizard.cbTexturesPlugin),
              (std::vector<Entry>{{"<Нет>", 0},
                                  {"Загрузчик Half-life WAD3(Ruvick.dll)", 0x21},
                                  {"Другой загрузчик", 0x22},
                                  {"ЗАГРУЗЧИК HALF-LIFE wad3(ruvick.DLL)", 0x23}}));
    EXPECT_EQ(wizard.cbTexturesPlugin->currentIndex(), 3);
    EXPECT_EQ(Entries(wizard.cbExporterPlugin), (std::vector<Entry>{{"<Нет>", 0}, {"Экспорт", 0x31}}));
    // No exporter is preselected. Index -1 shows the placeholder, and the box is not editable, so
    // nothing can be typed in.
    EXPECT_EQ(wizard.cbExporterPlugin->currentIndex(), -1);
    EXPECT_EQ(wizard.cbExporterPlugin->placeholderText(), "<Выберите...>");
    EXPECT_FALSE(wizard.cbExporterPlugin->isEditable());
    // The render box preselects index 1, the 0x41 engine, not the exporting engine.
    EXPECT_EQ(wizard.cbRendererPlugin->currentIndex(), 1);
    // With no simulation plugins listed, only the none entry is there.
    EXPECT_EQ(Entries(wizard.cbGameSims), (std::vector<Entry>{{"<Нет>", 0}}));

    // Step 2 left with the export box on "<Нет>" and the simulation box untouched: both store 0.
    Type(wizard.edConfigName, "Half-Life");
    Next(1);
    // From index -1 the down key picks index 0, the none entry, whose data 0 is stored.
    ChooseNext(wizard.cbExporterPlugin);
    Next(1);
    Click(wizard.btDone);
    // The first configuration written without a file name becomes config0000.cfg under configs.
    const qte_game_cfg_s* config = ReadBack("configs/config0000.cfg");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_uidTextureLoader, 0x23u);
    EXPECT_EQ(config->m_uidMapExporter, 0u);
    EXPECT_EQ(config->m_uidRenderEngine, 0x41u);
    EXPECT_EQ(config->m_uidGameSimulator, 0u);
}

TEST_F(GameConfigWizard, PlugInSettingsRunWithTheEditingFlagUntilOnePlugInHasThem)
{
    // Fills the plugin API table before the module-backed records are added.
    QTE_FillPluginApi();
    ListedPlugins plugins;
    // Two records of one identity: the first has no settings and says so, the walk goes on to the second.
    plugins.Add(g_TexturePlugins, 0x10, "Без настроек", LOADER_PLUGIN_DIR "/LoaderTexturesNoEntry.so");
    QTE_BasicPlugin* configurable =
        plugins.Add(g_TexturePlugins, 0x10, "С настройками", LOADER_PLUGIN_DIR "/LoaderTextures.so");
    plugins.Add(g_TexturePlugins, 0x10, "Ещё раз", LOADER_PLUGIN_DIR "/LoaderTextures.so");
    // The second record's module must have loaded, or its log cannot be read; dlerror tells why it
    // did not.
    ASSERT_NE(configurable->m_hModule, nullptr) << dlerror();
    Show();
    Next(1);

    // Without a chosen entry nothing is called.
    ASSERT_EQ(wizard.cbTexturesPlugin->currentIndex(), -1);
    Click(wizard.btSetupTexturePlugin);
    EXPECT_EQ(ListedPlugins::Log(configurable).find("Config"), std::string::npos);
    EXPECT_TRUE(prompts.boxes.empty());

    // Two down keys: from -1 to 0 (none), then from 0 to 1, the first record of identity 0x10.
    ChooseNext(wizard.cbTexturesPlugin);
    ChooseNext(wizard.cbTexturesPlugin);
    ASSERT_EQ(wizard.cbTexturesPlugin->currentData().toUInt(), 0x10u);
    Click(wizard.btSetupTexturePlugin);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Этот плагин не имеет настроек");
    // One call of the settings, which saw the flag up; the third record is not reached.
    const std::string log = ListedPlugins::Log(configurable);
    // Editing logged after Config shows g_bGameConfigEditing was up during the call. find equal to
    // rfind proves Config was logged exactly once, and the flag is down again afterwards.
    EXPECT_NE(log.find("Config;Editing;"), std::string::npos) << log;
    EXPECT_EQ(log.find("Config;"), log.rfind("Config;")) << log;
    EXPECT_FALSE(g_bGameConfigEditing);
}

TEST_F(GameConfigWizard, StepFiveListsTheFgdClassesByKindAndReadsThemAgainAtEveryEntry)
{
    Show();
    Type(wizard.edConfigName, "Half-Life");
    Next(2);
    const std::string fgd = FgdPath();
    // Two queued paths: one for this add, and one for the repeated add further below.
    prompts.openPaths = {fgd, fgd};
    Click(wizard.btAddFGDFile);
    // The open dialog for FGD files uses this filter, which matches the extension in any letter
    // case.
    EXPECT_EQ(prompts.openFilters, std::vector<std::string>{"Game Data File|*.[fF][gG][dD]"});
    ASSERT_EQ(wizard.lbFGDFiles->count(), 1);
    // Entering step 5 reads the listed FGD files into the two default-class boxes.
    Next(2);

    const auto names = [](const QComboBox* box)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < box->count(); ++i)
            texts.push_back(box->itemText(i).toStdString());
        return texts;
    };
    // The brush list holds func_wall only, with worldspawn left out; the point list holds
    // info_player_start; neither box has a selection yet.
    EXPECT_EQ(names(wizard.cbDefBrushEntity), std::vector<std::string>{"func_wall"});
    EXPECT_EQ(names(wizard.cbDefaultPointEntity), std::vector<std::string>{"info_player_start"});
    EXPECT_EQ(wizard.cbDefBrushEntity->currentIndex(), -1);
    EXPECT_EQ(wizard.cbDefaultPointEntity->currentIndex(), -1);

    ChooseNext(wizard.cbDefBrushEntity);
    ChooseNext(wizard.cbDefaultPointEntity);
    EXPECT_EQ(wizard.cbDefBrushEntity->currentText(), "func_wall");
    // Back and Next re-enter step 5: the classes are read again without doubling the entries, and
    // both selections reset to -1.
    Click(wizard.btPrev);
    Click(wizard.btNext);
    EXPECT_EQ(wizard.cbDefBrushEntity->count(), 1);
    EXPECT_EQ(wizard.cbDefBrushEntity->currentIndex(), -1);
    EXPECT_EQ(wizard.cbDefaultPointEntity->currentIndex(), -1);

    // The same file added again is refused with a box, and stored once.
    ChooseNext(wizard.cbDefaultPointEntity);
    Click(wizard.btPrev);
    Click(wizard.btPrev);
    // The second queued path is the same file, so a warning box appears and the list stays at one
    // entry.
    Click(wizard.btAddFGDFile);
    ASSERT_EQ(wizard.lbFGDFiles->count(), 1);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Файл " + fgd + " уже есть в списке FGD файлов.");
    EXPECT_EQ(prompts.boxes[0].caption, "Предупреждение");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_WARNING);
    Next(2);
    // The re-entry after the refused add reset the point class chosen before it, so it is chosen
    // again here.
    EXPECT_EQ(wizard.cbDefaultPointEntity->currentIndex(), -1);
    ChooseNext(wizard.cbDefaultPointEntity);
    Click(wizard.btDone);
    const qte_game_cfg_s* config = ReadBack("configs/config0000.cfg");
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->m_iFGDCount, 1);
    EXPECT_EQ(config->m_pszFGDFiles[0], fgd);
    EXPECT_STREQ(config->m_szDefaultPointEntity, "info_player_start");
    // Kept from the earlier leaving of step 5.
    EXPECT_STREQ(config->m_szDefaultBrushEntity, "func_wall");
}

TEST_F(GameConfigWizard, RemovingAnFgdTakesTheSelectedEntryOnly)
{
    Show();
    Next(2);
    // The middle nullopt cancels the second dialog, so three clicks add two files.
    prompts.openPaths = {"/a.fgd", std::nullopt, "/b.fgd"};
    for (int i = 0; i < 3; ++i)
        Click(wizard.btAddFGDFile);
    ASSERT_EQ(wizard.lbFGDFiles->count(), 2);
    // With nothing selected, Remove leaves both entries.
    wizard.lbFGDFiles->clearSelection();
    Click(wizard.btRemoveFGDFile);
    EXPECT_EQ(wizard.lbFGDFiles->count(), 2);
    // Clicking the first item selects it; Remove then takes /a.fgd and keeps /b.fgd.
    QListWidgetItem* first = wizard.lbFGDFiles->item(0);
    QTest::mouseClick(wizard.lbFGDFiles->viewport(), Qt::LeftButton, {},
                      wizard.lbFGDFiles->visualItemRect(first).center());
    Click(wizard.btRemoveFGDFile);
    ASSERT_EQ(wizard.lbFGDFiles->count(), 1);
    EXPECT_EQ(wizard.lbFGDFiles->item(0)->text(), "/b.fgd");
}

TEST_F(GameConfigWizard, EditingAnFgdRunsTheUsersEditorWithThePathAsOneArgument)
{
    const std::string script = app.dir().file("editor.sh");
    // The script writes its argument count and its first argument, each followed by |, to
    // editor.sh.out next to itself.
    app.dir().write("editor.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$1\" > \"$0.out\"\n");
    // owner_all makes the script executable for its owner.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // VISUAL is saved, pointed at the script, and restored after the wait, or unset if it had no
    // value before.
    const char* previous = getenv("VISUAL");
    const std::string kept = previous ? previous : "";
    setenv("VISUAL", script.c_str(), 1);
    Show();
    Next(2);
    // A path with a space and a semicolon must reach the editor as a single argument.
    prompts.openPaths = {"/maps/my game; rm -rf x.fgd"};
    Click(wizard.btAddFGDFile);
    QTest::mouseClick(wizard.lbFGDFiles->viewport(), Qt::LeftButton, {},
                      wizard.lbFGDFiles->visualItemRect(wizard.lbFGDFiles->item(0)).center());
    Click(wizard.btEditFGDFile);
    // Polls up to 200 times at 10 ms, about 2 seconds, because the editor runs on its own and
    // writes its output later.
    for (int i = 0; i < 200 && app.read("editor.sh.out").empty(); ++i)
        QTest::qWait(10);
    if (previous)
        setenv("VISUAL", kept.c_str(), 1);
    else
        unsetenv("VISUAL");
    // 1| followed by the full path shows one argument, with the space and the semicolon intact.
    EXPECT_EQ(app.read("editor.sh.out"), "1|/maps/my game; rm -rf x.fgd|");
}

TEST_F(GameConfigWizard, TheGamePathIsTheChosenProgramsFolderAndTheProgramIsStored)
{
    Show();
    Next(2);
    // Choosing a program sets the game path to its folder with a trailing slash:
    // /games/Half-Life/hl.exe gives /games/Half-Life/.
    prompts.openPaths = {"/games/Half-Life/hl.exe"};
    Click(wizard.btBrowseForGamePath);
    EXPECT_EQ(wizard.edGamePath->text(), "/games/Half-Life/");
    EXPECT_EQ(prompts.openFilters, std::vector<std::string>{"Программы|*.exe;*"});
    // A cancelled dialog leaves the path as it was.
    prompts.openPaths = {std::nullopt};
    Click(wizard.btBrowseForGamePath);
    EXPECT_EQ(wizard.edGamePath->text(), "/games/Half-Life/");
    // Done at step 3 stores both the chosen program and its folder.
    Click(wizard.btDone);
    const qte_game_cfg_s* config = ReadBack("configs/config0000.cfg");
    ASSERT_NE(config, nullptr);
    EXPECT_STREQ(config->m_szGameExePath, "/games/Half-Life/hl.exe");
    EXPECT_STREQ(config->m_szGamePath, "/games/Half-Life/");
}

TEST_F(GameConfigWizard, BuildProgramButtonsAddRemoveAndBrowseAndRowsAreSavedCutToTheirFields)
{
    Show();
    Next(3);
    // Add appends a fifth row holding a placeholder alias, description and path.
    Click(wizard.btAddCompiler);
    ASSERT_EQ(wizard.sgBuildPrograms->rowCount(), 5);
    EXPECT_EQ(Cell(4, 0), "$program");
    EXPECT_EQ(Cell(4, 1),
              "Представление программы (команды по умолчанию: $csg_exe, $bsp_exe, $vis_exe, $rad_exe)");
    EXPECT_EQ(Cell(4, 2), "/путь/к/программе");

    // The first program row stays; another is removed.
    ClickCell(0, 1);
    Click(wizard.btDeleteConfig);
    EXPECT_EQ(wizard.sgBuildPrograms->rowCount(), 5);
    ClickCell(2, 1);
    Click(wizard.btDeleteConfig);
    ASSERT_EQ(wizard.sgBuildPrograms->rowCount(), 4);
    EXPECT_EQ(Cell(2, 0), "$rad_exe");

    // The first browse sets row 2's path. The second is cancelled and leaves row 3's placeholder
    // path.
    prompts.openPaths = {"/tools/hlrad", std::nullopt};
    ClickCell(2, 0);
    Click(wizard.btBrowse);
    EXPECT_EQ(prompts.openFilters.back(), "Программы|*.exe;*");
    EXPECT_EQ(Cell(2, 2), "/tools/hlrad");
    ClickCell(3, 0);
    Click(wizard.btBrowse);
    EXPECT_EQ(Cell(3, 2), "/путь/к/программе");

    // An alias of 80 characters is saved cut to 63.
    wizard.sgBuildPrograms->item(3, 0)->setText(QString(80, 'a'));
    Click(wizard.btNext);
    Click(wizard.btDone);
    const qte_game_cfg_s* config = ReadBack("configs/config0000.cfg");
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->m_iBuildProgramCount, 4);
    EXPECT_STREQ(config->m_pBuildPrograms[0].m_szAlias, "$csg_exe");
    EXPECT_STREQ(config->m_pBuildPrograms[2].m_szPath, "/tools/hlrad");
    EXPECT_EQ(std::string(config->m_pBuildPrograms[3].m_szAlias), std::string(63, 'a'));
    EXPECT_STREQ(config->m_pBuildPrograms[3].m_szDescription,
                 "Представление программы (команды по умолчанию: $csg_exe, $bsp_exe, $vis_exe, $rad_exe)");
}

// One way through the wizard to Finish, and what the written file holds.
struct FinishCase
{
    // Name shown by SCOPED_TRACE when the case fails.
    const char* name;
    const char* configName = "Test";
    // Typed into the file name field; left empty, the wizard numbers the file itself.
    std::string fileName;
    // Steps left with Next before Finish: 1 finishes at step 2, 4 at step 5.
    int nexts = 4;
    const char* worldSize = "8192";
    const char* textureScale = "1.0";
    // Yes/no answers, given in turn to the world-size questions asked before the restart question.
    std::deque<bool> answers;
    // Files written under configs before the run, each holding an old configuration.
    std::vector<std::string> existing;
    // The file listed afterwards.
    std::string path = "configs/config0000.cfg";
    // Expected m_iGridSize; scale is the expected default texture scale.
    int32_t world = 8192;
    float scale = 1.0f;
    // Number of world-size questions expected before the restart question.
    size_t worldQuestions = 0;
};

TEST_F(GameConfigWizard, FinishWritesTheRecordUnderConfigsAndAsksForARestart)
{
    // A world of 131072 is written without a question. 200000 asks once: Yes keeps it, No stores
    // 131072. The file name ../x is written as configs/x.cfg, and a 300-character name is cut to
    // 247 characters before .cfg.
    const FinishCase cases[] = {
        {.name = "name only at step 2", .nexts = 1},
        {.name = "next free number",
         .nexts = 1,
         .existing = {"configs/config0000.cfg", "configs/config0001.cfg"},
         .path = "configs/config0002.cfg"},
        {.name = "largest plain world", .worldSize = "131072", .world = 131072},
        {.name = "huge world kept",
         .worldSize = "200000",
         .answers = {true},
         .world = 200000,
         .worldQuestions = 1},
        {.name = "huge world refused",
         .worldSize = "200000",
         .answers = {false},
         .world = 131072,
         .worldQuestions = 1},
        {.name = "half scale", .textureScale = "0.5", .scale = 0.0f},
        {.name = "named file overwritten",
         .configName = "Half-Life",
         .fileName = "hl",
         .existing = {"configs/hl.cfg"},
         .path = "configs/hl.cfg"},
        {.name = "parent folder", .fileName = "../x", .path = "configs/x.cfg"},
        {.name = "long name",
         .fileName = std::string(300, 'n'),
         .path = "configs/" + std::string(247, 'n') + ".cfg"},
    };
    for (const FinishCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts without a configs folder and then writes its existing files.
        std::filesystem::remove_all(app.dir().file("configs"));
        for (const std::string& file : c.existing)
            app.dir().write(file, "GameConfig\n{\n\tm_szGameName = \"old\";\n}\n");
        // A fresh ScriptedQuestions per case starts with an empty question list and holds only
        // this case's answers.
        ScriptedQuestions answers;
        answers.yesNoAnswers = c.answers;
        Show();
        Type(wizard.edConfigName, QString::fromUtf8(c.configName));
        Type(wizard.edCfgFileName, QString::fromStdString(c.fileName));
        Next(c.nexts);
        // Only a run that reaches step 5 can type the world size and texture scale there.
        if (c.nexts == 4)
        {
            Type(wizard.edWorldSize, c.worldSize);
            Type(wizard.edDefaultTextureScale, c.textureScale);
        }
        Click(wizard.btDone);
        EXPECT_FALSE(wizard.isVisible());
        // The restart question always comes last, after any world-size question.
        EXPECT_EQ(answers.questions.size(), c.worldQuestions + 1);
        EXPECT_EQ(answers.questions.back().caption, "Внимание");

        const uint32_t before = g_GameConfigs.size();
        // Loads every .cfg in configs, then finds the one whose file name equals c.path without
        // its 8-character configs/ prefix.
        QTE_LoadGameConfigs("configs/*.cfg");
        const qte_game_cfg_s* config = nullptr;
        for (uint32_t i = before; i < g_GameConfigs.size(); ++i)
            if (c.path.substr(8) ==
                std::filesystem::path(g_GameConfigs[i]->m_szConfigPath).filename().string())
                config = g_GameConfigs[i];
        ASSERT_NE(config, nullptr) << "not listed: " << c.path;
        EXPECT_STREQ(config->m_szGameName, c.configName);
        EXPECT_EQ(config->m_iGridSize, c.world);
        EXPECT_EQ(config->m_fDefaultTextureScale, c.scale);
        // Without a typed file name, the stored original file name is the numbered path itself.
        if (c.fileName.empty())
            EXPECT_EQ(config->m_szOriginalFileName, c.path);
    }
}

// Finished at any step, the configuration holds the working defaults a finish at the last step writes:
// the world of 8192 units a new brush is kept in, texture and lightmap scales of 1 and the program rows.
TEST_F(GameConfigWizard, FinishedAtAnyStepTheConfigurationHoldsTheDefaultsOfTheLast)
{
    struct Case
    {
        const char* caption;
        int nexts;
    };
    const Case cases[] = {{"Шаг 2/5", 1}, {"Шаг 3/5", 2}, {"Шаг 4/5", 3}, {"Шаг 5/5", 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.caption);
        std::filesystem::remove_all(app.dir().file("configs"));
        Show();
        Type(wizard.edConfigName, "Test");
        Type(wizard.edCfgFileName, "test");
        Next(c.nexts);
        // rfind at position 0 tests that the caption starts with the expected step prefix.
        EXPECT_EQ(Caption().rfind(c.caption, 0), 0u) << Caption();
        Click(wizard.btDone);
        EXPECT_FALSE(wizard.isVisible());

        const qte_game_cfg_s* config = ReadBack("configs/test.cfg");
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->m_iGridSize, 8192);
        EXPECT_EQ(config->m_fDefaultTextureScale, 1.0f);
        EXPECT_EQ(config->m_iDefaultLightmapScale, 1);
        ASSERT_EQ(config->m_iBuildProgramCount, 4);
        EXPECT_STREQ(config->m_pBuildPrograms[0].m_szAlias, "$csg_exe");
        EXPECT_STREQ(config->m_pBuildPrograms[3].m_szAlias, "$rad_exe");
        // A map of the game keeps its brushes within the world's half size.
        QTE_Document document;
        // Uses the configuration just read back, which is the last record in g_GameConfigs.
        document.m_pGameConfig = g_GameConfigs[g_GameConfigs.size() - 1];
        Vector far(6000, -6000, 100);
        // A world 8192 units wide gives a half size of 4096: (6000, -6000, 100) is pulled to
        // (4096, -4096, 100), and z is already inside.
        EXPECT_TRUE(QTE_HoldInMapWorld(&document, far));
        EXPECT_EQ(far, Vector(4096, -4096, 100));
    }
}

TEST_F(GameConfigWizard, EveryFieldReadsBackAsEntered)
{
    ListedPlugins plugins;
    plugins.Add(g_TexturePlugins, 0x21, "Текстуры");
    // An identity with the top bit set must read back unchanged as an unsigned value.
    plugins.Add(g_ExportPlugins, 0x80000031, "Экспорт");
    plugins.Add(g_RenderPlugins, 0x41, "Отрисовка");
    plugins.Add(g_GameSimPlugins, 0x51, "Симуляция");
    Show();
    Type(wizard.edConfigName, "Игра «Тест»");
    Type(wizard.edCfgFileName, "тест");
    Next(1);
    for (QComboBox* box :
         {wizard.cbTexturesPlugin, wizard.cbExporterPlugin, wizard.cbRendererPlugin, wizard.cbGameSims})
    {
        // Two down keys per box: from -1 to the none entry, then to the single listed plugin.
        ChooseNext(box);
        ChooseNext(box);
    }
    Next(1);
    Type(wizard.edGamePath, "/games/Half-Life/");
    Type(wizard.edModName, "cstrike");
    prompts.openPaths = {FgdPath()};
    Click(wizard.btAddFGDFile);
    Next(1);
    // Selects row 3, $rad_exe, so the queued /tools/hlrad becomes its path.
    ClickCell(3, 2);
    prompts.openPaths.push_back("/tools/hlrad");
    Click(wizard.btBrowse);
    Next(1);
    Type(wizard.edWorldSize, "16384");
    Type(wizard.edDefaultTextureScale, "2");
    Type(wizard.edLightmapScale, "16");
    ChooseNext(wizard.cbDefBrushEntity);
    ChooseNext(wizard.cbDefaultPointEntity);
    Click(wizard.btDone);

    // A Cyrillic file name is written and read back as given.
    const qte_game_cfg_s* config = ReadBack("configs/тест.cfg");
    ASSERT_NE(config, nullptr);
    EXPECT_STREQ(config->m_szOriginalFileName, "configs/тест.cfg");
    EXPECT_STREQ(config->m_szGameName, "Игра «Тест»");
    EXPECT_STREQ(config->m_szGamePath, "/games/Half-Life/");
    EXPECT_STREQ(config->m_szModName, "cstrike");
    // No program was browsed for the game path, so the stored program path is empty.
    EXPECT_STREQ(config->m_szGameExePath, "");
    EXPECT_EQ(config->m_uidTextureLoader, 0x21u);
    EXPECT_EQ(config->m_uidMapExporter, 0x80000031u);
    EXPECT_EQ(config->m_uidRenderEngine, 0x41u);
    EXPECT_EQ(config->m_uidGameSimulator, 0x51u);
    ASSERT_EQ(config->m_iFGDCount, 1);
    EXPECT_EQ(config->m_pszFGDFiles[0], app.dir().file("game.fgd"));
    ASSERT_EQ(config->m_iBuildProgramCount, 4);
    EXPECT_STREQ(config->m_pBuildPrograms[3].m_szAlias, "$rad_exe");
    EXPECT_STREQ(config->m_pBuildPrograms[3].m_szDescription, "Компилятор RAD");
    EXPECT_STREQ(config->m_pBuildPrograms[3].m_szPath, "/tools/hlrad");
    EXPECT_EQ(config->m_iGridSize, 16384);
    EXPECT_EQ(config->m_fDefaultTextureScale, 2.0f);
    EXPECT_EQ(config->m_iDefaultLightmapScale, 16);
    EXPECT_STREQ(config->m_szDefaultBrushEntity, "func_wall");
    EXPECT_STREQ(config->m_szDefaultPointEntity, "info_player_start");
}

TEST_F(GameConfigWizard, AConfigsFolderThatIsAFileGivesTheWritersMessageThenTheQuestion)
{
    // A plain file named configs stands where the folder would go.
    app.dir().write("configs", "not a folder");
    Show();
    Type(wizard.edConfigName, "Test");
    Next(1);
    Click(wizard.btDone);
    // The writer's open error reaches the console. The restart question is still asked once, the
    // wizard closes, and the file keeps its contents.
    EXPECT_TRUE(console.Contains("QTE_UpdateConfig(): ошибка открытия файла configs/config0000.cfg!"));
    EXPECT_EQ(RestartQuestions(), 1u);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(app.read("configs"), "not a folder");
}
} // namespace
