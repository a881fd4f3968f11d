/*
 * Tests the settings window's game configuration page against files written by the editor's own
 * configuration writer and read back by its loader. The GameConfigPage fixture resets the editor
 * options and gives each test its own program folder. It also provides scripted answers to
 * questions, message boxes and file choices, and holds the add, default-parameters and wizard
 * dialogs the page opens; on teardown it frees the global configuration list. A typical test
 * writes a file with WriteConfig, opens the form, which reads the files, and drives its controls
 * with clicks and key events. It then applies, destroys the form, frees the list and reloads the
 * file with ReadBack to check what was stored. Modal windows are driven by WhenModalShown
 * callbacks queued before the click that opens them.
 */
#include "BuildPaths.h"
#include "ui/QteConfigForm.h"

#include "core/EditorOptions.h"
#include "document/GameConfig.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginHostShell.h"
#include "plugin_host/PluginLists.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/ListedPlugins.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/OneColourTexturePack.h"
#include "tests/ui/TestApplication.h"
#include "ui/GameConfigControls.h"
#include "ui/GameConfigWizardSteps.h"
#include "ui/MainWindowHostShell.h"
#include "ui/QtPluginListDialogs.h"
#include "ui/QteAddGameConfig.h"
#include "ui/QteDefaultGameParamsForm.h"
#include "ui/QteGameConfigWizard.h"
#include "ui/QteSelectFilesForm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Three classes, two of them solid. The defaults test expects one point class (info_player_start)
// and one brush class (func_wall), so worldspawn is the solid class left out of the brush list.
constexpr const char* TEST_FGD = "@SolidClass = worldspawn : \"World\" []\n"
                                 "@PointClass = info_player_start : \"Start\" []\n"
                                 "@SolidClass = func_wall : \"Wall\" []\n";

// The settings window with the dialogs its page opens, over a program folder of its own; configuration
// files are written by the editor's writer and read back by its loader.
class GameConfigPage : public testing::Test, public WithTestApplication
{
protected:
    // The options are reset for every test because the add tests write default plug-in names into
    // EditorOptions.
    GameConfigPage() { QTE_SetDefaultOptions(); }
    // Freeing the list in teardown lets the next test start with g_GameConfigs empty.
    ~GameConfigPage() override { QTE_FreeGameConfigs(); }

    // A configuration file as the editor writes it; the list is empty again afterwards.
    static void WriteConfig(const char* fileName, const char* gameName,
                            const std::function<void(qte_game_cfg_s*)>& fill = {})
    {
        // The config is created in the global list and filled before writing. Freeing it right
        // after the write means Open reads it from disk, as the editor would.
        qte_game_cfg_s* config = QTE_CreateGameConfig(fileName, gameName);
        if (fill)
            fill(config);
        // An ASSERT inside this helper returns only from the helper: a failed write is reported,
        // but the calling test goes on.
        ASSERT_TRUE(QTE_UpdateConfig(config));
        QTE_FreeGameConfigs();
    }
    // The settings window made (reading the configurations) and shown.
    void Open()
    {
        // The page reads the configurations when it is constructed. It shows the last one in the
        // list first, as AnUnloadedRenderPluginKeepsThePreviousChoiceWhichApplyStores relies on.
        form = std::make_unique<TQteConfigForm>();
        form->show();
        ASSERT_TRUE(form->isVisible());
    }
    const qte_game_cfg_s* ReadBack(const std::string& path)
    {
        // The loader appends, so a new entry sits at index `before`. If the loader added nothing,
        // for example because the file is missing, the result is nullptr.
        const uint32_t before = g_GameConfigs.size();
        QTE_LoadGameConfig(path.c_str());
        return g_GameConfigs.size() > before ? g_GameConfigs[before] : nullptr;
    }
    // Names are relative to the test's program folder, for example "configs/a.cfg".
    bool Exists(const std::string& name) const { return std::filesystem::exists(app.dir().file(name)); }
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void Type(QLineEdit* edit, const QString& text)
    {
        // Ctrl+A and Delete clear the field as a user would, so typing "" leaves it empty. Each
        // character is then sent as event text with Key_unknown, so Cyrillic text arrives as typed
        // text rather than as key codes.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        for (QChar character : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
    static void ChooseIdentity(QComboBox* box, uint32_t identity)
    {
        // Plug-ins are found by the identity stored as item data; the assert fails when that
        // plug-in is not listed in the box.
        const int index = box->findData(identity);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
    }

    // The dialogs live for the whole test, so callbacks can compare a shown modal against them and
    // click their buttons.
    ImageLibraryScope app;
    ScriptedQuestions prompts;
    ConsoleLines console;
    TQteAddGameConfig addGameConfig;
    TQteDefaultGameParamsForm defaultParams;
    TQteGameConfigWizard wizard;
    std::unique_ptr<TQteConfigForm> form;
};

// Every control of the page that acts on a configuration is off, and every field empty; only what makes a
// new configuration stays on.
void ExpectNoConfigurationShown(const TQteConfigForm& form)
{
    // Each control named here acts on a configuration and must be disabled while none is shown.
    for (QWidget* control : std::initializer_list<QWidget*>{
             form.cbGameCfg, form.btDeleteGameCFG, form.edWorldSize, form.edGamePath, form.btGamePath,
             form.edModName, form.cbTexturesPlugin, form.cbMapExporter, form.cbRenderEngine, form.cbGameSims,
             form.lbMapExporter, form.btConfigTexturePlugin, form.btConfigMapExporter, form.btConfigRenderer,
             form.btSetupGameSim, form.btDefaultParams, form.tsGameCFGFiles, form.btAddFGD,
             form.btApplyChanges})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // Only adding a configuration and starting the wizard stay enabled.
    for (QWidget* control : std::initializer_list<QWidget*>{form.btAddGame, form.btNewConfigMaster})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    for (const QLineEdit* field : {form.edWorldSize, form.edGamePath, form.edModName})
        EXPECT_EQ(field->text().toStdString(), "") << field->objectName().toStdString();
    // An index of -1 means nothing is chosen, which differs from a chosen "<Нет>" entry.
    for (const QComboBox* box :
         {form.cbTexturesPlugin, form.cbMapExporter, form.cbRenderEngine, form.cbGameSims})
        EXPECT_EQ(box->currentIndex(), -1) << box->objectName().toStdString();
    EXPECT_EQ(form.lbFGDPaths->count(), 0);
    EXPECT_EQ(form.sgBuildPrograms->rowCount(), 0);
}

TEST_F(GameConfigPage, WithoutConfigurationsTheControlsAreDisabledAndApplyDoesNothing)
{
    Open();
    ExpectNoConfigurationShown(*form);
    Click(form->btApplyChanges);
    EXPECT_FALSE(form->restartNeeded);
    // Passes when there is no configs folder or when it is empty, so an apply with no
    // configurations wrote nothing.
    EXPECT_FALSE(Exists("configs") && !std::filesystem::is_empty(app.dir().file("configs")));
    EXPECT_TRUE(prompts.questions.empty());
}

// Each row gives a stored world size, the text typed, the yes/no answers, the number of questions
// expected and the value written. Stored 0 is shown and written as 8192. Stored 131072 is kept
// without a question. Typed 131073 asks once: "no" writes 131072 and "yes" writes 131073. A
// lightmap scale of 0 is written as 1 in every row.
TEST_F(GameConfigPage, WorldSizesAboveTheLimitAskAndRepairedDefaultsAreStored)
{
    struct Case
    {
        int stored;
        const char* typed;
        std::vector<bool> answers;
        size_t questions;
        int written;
    };
    const Case cases[] = {
        {0, nullptr, {}, 0, 8192},
        {131072, nullptr, {}, 0, 131072},
        {8192, "131073", {false}, 1, 131072},
        {8192, "131073", {true}, 1, 131073},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed ? c.typed : std::to_string(c.stored));
        // Every row rewrites the same file before opening the page, so rows do not see each
        // other's results.
        WriteConfig("configs/a.cfg", "Half-Life",
                    [&](qte_game_cfg_s* config)
                    {
                        config->m_iGridSize = c.stored;
                        config->m_iDefaultLightmapScale = 0;
                    });
        prompts.questions.clear();
        // The answers are consumed in order by the page's yes/no questions.
        prompts.yesNoAnswers.assign(c.answers.begin(), c.answers.end());
        Open();
        if (!c.typed)
            EXPECT_EQ(form->edWorldSize->text().toInt(), c.written);
        else
            Type(form->edWorldSize, c.typed);
        Click(form->btApplyChanges);
        EXPECT_EQ(prompts.questions.size(), c.questions);
        // The flag is set even in the rows with nothing typed: repairing the lightmap scale from 0
        // to 1 changes the file.
        EXPECT_TRUE(form->restartNeeded);
        // The form and the list go before the read-back, so the checks see what the loader reads
        // from disk, not memory the page changed.
        form.reset();
        QTE_FreeGameConfigs();
        const qte_game_cfg_s* written = ReadBack("configs/a.cfg");
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->m_iGridSize, c.written);
        EXPECT_EQ(written->m_iDefaultLightmapScale, 1);
        QTE_FreeGameConfigs();
    }
}

TEST_F(GameConfigPage, ApplyWritesEveryFieldAndTheFirstProgramIsNeverRemoved)
{
    ListedPlugins plugins;
    plugins.Add(g_TexturePlugins, 0x21, "Текстуры");
    plugins.Add(g_ExportPlugins, 0x31, "Экспорт");
    plugins.Add(g_RenderPlugins, 0x41, "Отрисовка");
    plugins.Add(g_GameSimPlugins, 0x51, "Симуляция");
    WriteConfig("configs/a.cfg", "Half-Life",
                [](qte_game_cfg_s* config) { config->m_uidRenderEngine = 0x41; });
    Open();
    // The render engine takes the identity the file stores. The texture box, whose stored identity
    // matches no plug-in, shows the chosen "<Нет>" entry; its placeholder text would show only
    // with nothing chosen.
    EXPECT_EQ(QTE_ChosenPluginIdentity(form->cbRenderEngine), 0x41u);
    EXPECT_EQ(form->cbTexturesPlugin->currentText(), "<Нет>");
    EXPECT_EQ(form->cbTexturesPlugin->placeholderText(), "<Выберите...>");

    // Three programs; removing rows 2 and 3 works, row 1 stays.
    for (int i = 0; i < 3; ++i)
        Click(form->btAddBuildProgram);
    ASSERT_EQ(form->sgBuildPrograms->rowCount(), 3);
    // Trace with three rows: removing row 2 leaves 2, row 0 is refused, removing row 1 leaves 1,
    // and row 0 is refused again. One row remains, still holding the template texts the add button
    // put in.
    for (int row : {2, 0, 1, 0})
    {
        form->sgBuildPrograms->setCurrentCell(row, 0);
        Click(form->btRemoveBuildProgram);
    }
    ASSERT_EQ(form->sgBuildPrograms->rowCount(), 1);
    EXPECT_EQ(form->sgBuildPrograms->item(0, 0)->text(), "$program");
    EXPECT_EQ(form->sgBuildPrograms->item(0, 1)->text().toStdString(),
              "Представление программы (команды по умолчанию: $csg_exe, $bsp_exe, $vis_exe, $rad_exe)");
    EXPECT_EQ(form->sgBuildPrograms->item(0, 2)->text().toStdString(), "/путь/к/программе");
    for (int i = 0; i < 2; ++i)
        Click(form->btAddBuildProgram);
    const char* cells[3][3] = {
        {"$csg", "CSG", "/tools/csg"}, {"$bsp", "BSP", "/tools/bsp"}, {"$vis", "VIS", ""}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            form->sgBuildPrograms->item(row, column)->setText(QString::fromUtf8(cells[row][column]));
    // Browse works on the current row: row 2's path becomes the chosen "/tools/my vis", as the
    // read-back of program 2 shows.
    prompts.openPaths = {"/tools/my vis"};
    form->sgBuildPrograms->setCurrentCell(2, 0);
    Click(form->btBrowseForFile);
    EXPECT_EQ(prompts.openFilters.back(), QTE_PROGRAM_FILTER);

    // Each click on add FGD uses the next scripted open path, so the two clicks add a.fgd and then
    // b.fgd.
    prompts.openPaths = {"/fgd/a.fgd", "/fgd/b.fgd"};
    Click(form->btAddFGD);
    Click(form->btAddFGD);
    Type(form->edGamePath, "/games/Half Life");
    Type(form->edModName, "cstrike");
    ChooseIdentity(form->cbTexturesPlugin, 0x21);
    ChooseIdentity(form->cbMapExporter, 0x31);
    ChooseIdentity(form->cbGameSims, 0x51);
    // Nothing is typed into the world size, so the 8192 checked below is the value the page put in
    // the field itself.
    Click(form->btApplyChanges);
    form.reset();
    QTE_FreeGameConfigs();

    const qte_game_cfg_s* written = ReadBack("configs/a.cfg");
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->m_iFGDCount, 2);
    EXPECT_STREQ(written->m_pszFGDFiles[0], "/fgd/a.fgd");
    EXPECT_STREQ(written->m_pszFGDFiles[1], "/fgd/b.fgd");
    ASSERT_EQ(written->m_iBuildProgramCount, 3);
    EXPECT_STREQ(written->m_pBuildPrograms[0].m_szAlias, "$csg");
    EXPECT_STREQ(written->m_pBuildPrograms[1].m_szDescription, "BSP");
    EXPECT_STREQ(written->m_pBuildPrograms[2].m_szPath, "/tools/my vis");
    EXPECT_STREQ(written->m_szGamePath, "/games/Half Life");
    EXPECT_STREQ(written->m_szModName, "cstrike");
    EXPECT_EQ(written->m_uidTextureLoader, 0x21u);
    EXPECT_EQ(written->m_uidMapExporter, 0x31u);
    EXPECT_EQ(written->m_uidRenderEngine, 0x41u);
    EXPECT_EQ(written->m_uidGameSimulator, 0x51u);
    EXPECT_EQ(written->m_iGridSize, 8192);
}

// A configuration made on Windows names its files in Windows-1251 bytes: shown as Cyrillic, they are stored
// back as the same bytes, so they still name the same files; what the user changes is stored as UTF-8.
TEST_F(GameConfigPage, ApplyStoresUnchangedTextsAsTheBytesTheyWereReadFrom)
{
    // "Игры", "мод", "Компилятор" and "Халф" in Windows-1251.
    const std::string games = "/\xC8\xE3\xF0\xFB";
    const std::string mod = "\xEC\xEE\xE4";
    const std::string compiler = "\xCA\xEE\xEC\xEF\xE8\xEB\xFF\xF2\xEE\xF0";
    const std::string fgd = games + "/\xD5\xE0\xEB\xF4.fgd";
    WriteConfig("configs/a.cfg", "Half-Life",
                [&](qte_game_cfg_s* config)
                {
                    // The paths and programs are stored through the wizard's own savers. The
                    // second FGD path is UTF-8, so one list holds both kinds of text.
                    QTE_WizardSavePaths(config, games + "/hl", mod, {fgd, "/fgd/Халф.fgd"});
                    QTE_WizardSavePrograms(config, {{"$csg", compiler, games + "/csg"}});
                });
    Open();
    EXPECT_EQ(form->edGamePath->text(), "/Игры/hl");
    EXPECT_EQ(form->lbFGDPaths->item(0)->text(), "/Игры/Халф.fgd");
    EXPECT_EQ(form->sgBuildPrograms->item(0, 1)->text(), "Компилятор");
    // An apply with nothing changed must leave every stored text, including the UTF-8 FGD path,
    // exactly as it was in memory.
    Click(form->btApplyChanges);
    // This checks the configuration in memory; the read-back below checks the file after a second
    // apply.
    const qte_game_cfg_s* config = g_GameConfigs[0];
    EXPECT_EQ(std::string(config->m_szGamePath), games + "/hl");
    EXPECT_EQ(std::string(config->m_szModName), mod);
    ASSERT_EQ(config->m_iFGDCount, 2);
    EXPECT_EQ(std::string(config->m_pszFGDFiles[0]), fgd);
    EXPECT_EQ(std::string(config->m_pszFGDFiles[1]), "/fgd/Халф.fgd");
    ASSERT_EQ(config->m_iBuildProgramCount, 1);
    EXPECT_EQ(std::string(config->m_pBuildPrograms[0].m_szDescription), compiler);
    EXPECT_EQ(std::string(config->m_pBuildPrograms[0].m_szPath), games + "/csg");

    // Changed texts are the user's own, in UTF-8.
    Type(form->edGamePath, "/Игры/hl2");
    form->sgBuildPrograms->item(0, 2)->setText("/Игры/csg2");
    Click(form->btApplyChanges);
    form.reset();
    QTE_FreeGameConfigs();
    const qte_game_cfg_s* written = ReadBack("configs/a.cfg");
    ASSERT_NE(written, nullptr);
    EXPECT_STREQ(written->m_szGamePath, "/Игры/hl2");
    EXPECT_EQ(std::string(written->m_szModName), mod);
    ASSERT_EQ(written->m_iFGDCount, 2);
    EXPECT_EQ(std::string(written->m_pszFGDFiles[0]), fgd);
    ASSERT_EQ(written->m_iBuildProgramCount, 1);
    EXPECT_EQ(std::string(written->m_pBuildPrograms[0].m_szDescription), compiler);
    EXPECT_STREQ(written->m_pBuildPrograms[0].m_szPath, "/Игры/csg2");
}

TEST_F(GameConfigPage, AnFgdPathIsListedOnceButAnotherSpellingIsAnotherFile)
{
    WriteConfig("configs/a.cfg", "Half-Life");
    Open();
    // Four open choices: a new path, the same path again, a spelling that differs only in case,
    // and a cancelled choice (nullopt), which adds nothing. The list ends with two paths and one
    // warning.
    prompts.openPaths = {"/fgd/Half-Life.fgd", "/fgd/Half-Life.fgd", "/fgd/half-life.FGD", std::nullopt};
    for (int i = 0; i < 4; ++i)
        Click(form->btAddFGD);
    ASSERT_EQ(form->lbFGDPaths->count(), 2);
    // The file listed already is refused with a box saying so.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Файл /fgd/Half-Life.fgd уже есть в списке FGD файлов.");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_WARNING);
    EXPECT_EQ(form->lbFGDPaths->item(1)->text(), "/fgd/half-life.FGD");
    // The filter matches the fgd extension in any mix of cases.
    EXPECT_EQ(prompts.openFilters.front(), "Game Data File|*.[fF][gG][dD]");
    // Remove takes the selected line only.
    Click(form->btRemoveFGD);
    EXPECT_EQ(form->lbFGDPaths->count(), 2);
    form->lbFGDPaths->item(0)->setSelected(true);
    Click(form->btRemoveFGD);
    ASSERT_EQ(form->lbFGDPaths->count(), 1);
    EXPECT_EQ(form->lbFGDPaths->item(0)->text(), "/fgd/half-life.FGD");
}

// The file's bytes before and after are compared directly, so an apply that rewrites the same
// content must not ask for a restart.
TEST_F(GameConfigPage, ApplyAsksForARestartOnlyWhenTheFileNowSaysSomethingElse)
{
    // Values the page would correct itself are stored already.
    WriteConfig("configs/a.cfg", "Half-Life",
                [](qte_game_cfg_s* config)
                {
                    config->m_iGridSize = 8192;
                    config->m_fDefaultTextureScale = 1.0f;
                    config->m_iDefaultLightmapScale = 1;
                });
    const std::string before = app.read("configs/a.cfg");
    Open();
    Click(form->btApplyChanges);
    EXPECT_EQ(app.read("configs/a.cfg"), before);
    EXPECT_FALSE(form->restartNeeded);

    Type(form->edModName, "cstrike");
    Click(form->btApplyChanges);
    EXPECT_NE(app.read("configs/a.cfg"), before);
    EXPECT_TRUE(form->restartNeeded);
}

// Apply takes fields in order and stops at the empty world size. The mod name is already taken in
// memory, but the render engine choice is not, the grid size keeps 8192, the file is unchanged and
// no restart is asked for.
TEST_F(GameConfigPage, AnEmptyWorldSizeIsAnErrorThatKeepsIdentitiesFileAndRestartFlag)
{
    ListedPlugins plugins;
    plugins.Add(g_RenderPlugins, 0x41, "Отрисовка");
    plugins.Add(g_RenderPlugins, 0x42, "Другая");
    WriteConfig("configs/a.cfg", "Half-Life",
                [](qte_game_cfg_s* config) { config->m_uidRenderEngine = 0x41; });
    const std::string before = app.read("configs/a.cfg");
    Open();
    ChooseIdentity(form->cbRenderEngine, 0x42);
    Type(form->edModName, "cstrike");
    Type(form->edWorldSize, "");
    Click(form->btApplyChanges);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
    EXPECT_FALSE(form->restartNeeded);
    EXPECT_EQ(g_GameConfigs[0]->m_uidRenderEngine, 0x41u);
    EXPECT_EQ(g_GameConfigs[0]->m_iGridSize, 8192);
    // What came before the world size is taken in memory.
    EXPECT_STREQ(g_GameConfigs[0]->m_szModName, "cstrike");
    EXPECT_EQ(app.read("configs/a.cfg"), before);
}

// The second configuration stores 0x99, which matches no listed plug-in. Going up to the first
// selects 0x41; coming back down keeps 0x41 because nothing in the box matches 0x99, and apply
// then writes 0x41 into b.cfg.
TEST_F(GameConfigPage, AnUnloadedRenderPluginKeepsThePreviousChoiceWhichApplyStores)
{
    ListedPlugins plugins;
    plugins.Add(g_RenderPlugins, 0x41, "Отрисовка");
    WriteConfig("configs/a.cfg", "Первая", [](qte_game_cfg_s* config) { config->m_uidRenderEngine = 0x41; });
    WriteConfig("configs/b.cfg", "Вторая", [](qte_game_cfg_s* config) { config->m_uidRenderEngine = 0x99; });
    Open();
    // The last is shown first: nothing matches, nothing is chosen yet.
    EXPECT_EQ(form->cbRenderEngine->currentIndex(), -1);
    QTest::keyClick(form->cbGameCfg, Qt::Key_Up);
    EXPECT_EQ(QTE_ChosenPluginIdentity(form->cbRenderEngine), 0x41u);
    QTest::keyClick(form->cbGameCfg, Qt::Key_Down);
    ASSERT_EQ(form->cbGameCfg->currentIndex(), 1);
    EXPECT_EQ(QTE_ChosenPluginIdentity(form->cbRenderEngine), 0x41u);
    Click(form->btApplyChanges);
    form.reset();
    QTE_FreeGameConfigs();
    const qte_game_cfg_s* written = ReadBack("configs/b.cfg");
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->m_uidRenderEngine, 0x41u);
}

// The file's name field is pointed at victim.cfg, yet deleting removes configs/a.cfg: deletion
// follows the path the configuration was loaded from, not that stored name.
TEST_F(GameConfigPage, DeleteRemovesTheFileTheConfigurationWasReadFromOnly)
{
    // The configuration names another file inside itself.
    app.dir().write("configs/victim.cfg", "keep me");
    app.dir().write("victim.dat", "keep me");
    WriteConfig("configs/a.cfg", "Half-Life",
                [](qte_game_cfg_s* config) { strcpy(config->m_szOriginalFileName, "configs/victim.cfg"); });
    Open();
    // The first answer is "no": the file stays and no restart is asked for.
    prompts.yesNoAnswers = {false};
    Click(form->btDeleteGameCFG);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Вы уверены что хотите удалить конфигурацию?");
    // A stray Enter deletes nothing.
    EXPECT_TRUE(prompts.questions[0].noByDefault);
    EXPECT_TRUE(Exists("configs/a.cfg"));
    EXPECT_FALSE(form->restartNeeded);

    prompts.yesNoAnswers = {true};
    Click(form->btDeleteGameCFG);
    EXPECT_FALSE(Exists("configs/a.cfg"));
    EXPECT_EQ(app.read("configs/victim.cfg"), "keep me");
    EXPECT_TRUE(form->restartNeeded);
    // Gone from the list and the choice: the page waits for a configuration, and its apply writes nothing
    // back.
    EXPECT_EQ(form->cbGameCfg->count(), 0);
    EXPECT_FALSE(form->edWorldSize->isEnabled());
    Click(form->btApplyChanges);
    EXPECT_FALSE(Exists("configs/a.cfg"));
}

TEST_F(GameConfigPage, DeletingTheLastConfigurationEmptiesThePageAndTurnsOffWhatActsOnOne)
{
    ListedPlugins plugins;
    plugins.Add(g_TexturePlugins, 0x21, "Текстуры");
    plugins.Add(g_GameSimPlugins, 0x51, "Симуляция");
    WriteConfig("configs/a.cfg", "Half-Life",
                [](qte_game_cfg_s* config)
                {
                    config->m_uidTextureLoader = 0x21;
                    config->m_uidGameSimulator = 0x51;
                    QTE_WizardSavePrograms(config, {{"$csg", "CSG", "/bin/csg"}});
                    QTE_WizardSavePaths(config, "/games/hl", "valve", {"hl.fgd"});
                });
    WriteConfig("configs/b.cfg", "Вторая");
    Open();
    // Two "yes" answers, one for each delete.
    prompts.yesNoAnswers = {true, true};
    Click(form->btDeleteGameCFG);
    // One is left: it is shown, and the page acts on it.
    ASSERT_EQ(form->cbGameCfg->count(), 1);
    // The page first shows the last configuration, b.cfg, so the first delete removes it and
    // leaves a.cfg, whose game path is now shown.
    EXPECT_EQ(form->edGamePath->text().toStdString(), "/games/hl");
    for (QWidget* control :
         std::initializer_list<QWidget*>{form->cbGameCfg, form->btDeleteGameCFG, form->edGamePath,
                                         form->btSetupGameSim, form->btApplyChanges})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    Click(form->btDeleteGameCFG);
    EXPECT_EQ(form->cbGameCfg->count(), 0);
    ExpectNoConfigurationShown(*form);
    EXPECT_FALSE(Exists("configs/a.cfg"));
    EXPECT_FALSE(Exists("configs/b.cfg"));
    // Shown again, the page still has nothing to show.
    form->hide();
    form->show();
    ExpectNoConfigurationShown(*form);
}

TEST_F(GameConfigPage, AConfigurationWhoseFileCannotBeDeletedStaysListedAndSaysWhy)
{
    WriteConfig("configs/a.cfg", "Half-Life");
    Open();
    // Where its file was read from, a folder with a file in it: no removal takes that.
    std::filesystem::remove(app.dir().file("configs/a.cfg"));
    app.dir().write("configs/a.cfg/inner", "");
    prompts.yesNoAnswers = {true};
    Click(form->btDeleteGameCFG);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // rfind with position 0 is a prefix test: the box starts with the message and path, then gives
    // the reason.
    EXPECT_EQ(prompts.boxes[0].text.rfind("Не удалось удалить файл конфигурации configs/a.cfg: ", 0), 0u)
        << prompts.boxes[0].text;
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);
    // A failed delete keeps the configuration listed and asks for no restart.
    EXPECT_EQ(form->cbGameCfg->count(), 1);
    EXPECT_FALSE(form->restartNeeded);
}

TEST_F(GameConfigPage, BrowseTakesTheExecutableAndItsFolderWhileTheCompilerGroupIgnoresIt)
{
    WriteConfig("configs/a.cfg", "Half-Life");
    Open();
    prompts.openPaths = {"/games/Half Life/hl.exe", "/elsewhere/other.exe"};
    Click(form->btGamePath);
    // The field shows the executable's folder, while the configuration stores the executable's
    // full path.
    EXPECT_EQ(form->edGamePath->text(), "/games/Half Life");
    EXPECT_STREQ(g_GameConfigs[0]->m_szGameExePath, "/games/Half Life/hl.exe");
    form->pcGameConfig->setCurrentWidget(form->tsGameCFGFiles);
    // The click on the compiler group opens a second file prompt, as the two recorded filters
    // show. The path it returns, /elsewhere/other.exe, changes neither the stored executable nor
    // the shown folder.
    QTest::mouseClick(form->gbCompiler, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(prompts.openFilters.size(), 2u);
    EXPECT_STREQ(g_GameConfigs[0]->m_szGameExePath, "/games/Half Life/hl.exe");
    EXPECT_EQ(form->edGamePath->text(), "/games/Half Life");
}

TEST_F(GameConfigPage, SetupCallsTheChosenPluginWithTheEditingFlagDown)
{
    QTE_FillPluginApi();
    ListedPlugins plugins;
    // The plug-in is loaded from a real shared object, so its setup entry point runs and writes to
    // the log the test reads.
    QTE_BasicPlugin* configurable =
        plugins.Add(g_TexturePlugins, 0x10, "С настройками", LOADER_PLUGIN_DIR "/LoaderTextures.so");
    // dlerror gives the loader's reason when the module did not load.
    ASSERT_NE(configurable->m_hModule, nullptr) << dlerror();
    WriteConfig("configs/a.cfg", "Half-Life",
                [](qte_game_cfg_s* config) { config->m_uidTextureLoader = 0x10; });
    Open();
    Click(form->btConfigTexturePlugin);
    const std::string log = ListedPlugins::Log(configurable);
    // The log has to show the setup call made while the editing flag was down.
    EXPECT_NE(log.find("Config;NotEditing;"), std::string::npos) << log;
    // The plug-in stored one more name.
    EXPECT_TRUE(form->restartNeeded);
}

TEST_F(GameConfigPage, APlugInsListLookedAtAsksNoRestartWhileAnAddedPackDoes)
{
    QTE_FillPluginApi();
    ListedPlugins plugins;
    plugins.Add(g_TexturePlugins, WAD3_PLUGIN_UID, "WAD3", QTE_PROGRAM_DIR "/plugins/Ruvick.so");
    QTE_QtPluginListDialogs listDialogs;
    QTE_SetPluginListDialogs(&listDialogs);
    TQteSelectFilesForm files;
    WriteConfig("configs/a.cfg", "Half-Life",
                [](qte_game_cfg_s* config) { config->m_uidTextureLoader = WAD3_PLUGIN_UID; });
    // The lines of another configuration and of every one, in an order the plug-in's writer does not keep.
    app.dir().write("plugins/cfg/ruvick.cfg", "dir \"/wads/z.wad\"\nuse_in_cfg \"configs/other.cfg\"\n"
                                              "dir \"/wads/b.wad\"\nuse_in_cfg \"*\"\n"
                                              "dir \"/wads/a.wad\"\nuse_in_cfg \"configs/other.cfg\"\n");
    // The user opens the list and leaves it with Escape, then adds a pack through "Добавить...".
    const struct
    {
        const char* name;
        std::vector<std::string> added;
        bool asked;
    } cases[] = {{"looked at", {}, false}, {"pack added", {"/wads/new.wad"}, true}};
    Open();
    for (const auto& c : cases)
    {
        prompts.questions.clear();
        form->show();
        WhenModalShown(
            [&](QWidget* list)
            {
                // The list window shown must be the test's own files form, registered as the
                // plug-in list dialog above.
                ASSERT_EQ(list, &files);
                if (!c.added.empty())
                {
                    prompts.openFileLists = {c.added};
                    Click(files.btAdd);
                }
                QTest::keyClick(&files, Qt::Key_Escape);
            });
        Click(form->btConfigTexturePlugin);
        EXPECT_EQ(form->restartNeeded, c.asked) << c.name;
        // Closing the form is when the restart question is asked: once after a pack was added,
        // never after only looking.
        form->close();
        EXPECT_EQ(prompts.questions.size(), c.asked ? 1u : 0u) << c.name;
    }
    QTE_SetPluginListDialogs(nullptr);
}

// The list shows the packs for every configuration ("*") and those of the shown configuration.
// Another configuration's pack is hidden but kept in the file.
TEST_F(GameConfigPage, ThePacksListShowsThoseOfEveryConfigurationAndKeepsThemSo)
{
    QTE_FillPluginApi();
    ListedPlugins plugins;
    plugins.Add(g_TexturePlugins, WAD3_PLUGIN_UID, "WAD3", QTE_PROGRAM_DIR "/plugins/Ruvick.so");
    QTE_QtPluginListDialogs listDialogs;
    QTE_SetPluginListDialogs(&listDialogs);
    TQteSelectFilesForm files;
    // The plug-in asks the editor's shell which configuration the settings window shows.
    struct ShellInstalled
    {
        QTE_MainWindowHostShell shell;
        // The shell is installed for this test only and removed when `installed` goes out of
        // scope, before the test's other locals.
        ShellInstalled() { QTE_SetPluginHostShell(&shell); }
        ~ShellInstalled() { QTE_SetPluginHostShell(nullptr); }
    } installed;
    WriteConfig("configs/a.cfg", "Half-Life",
                [](qte_game_cfg_s* config) { config->m_uidTextureLoader = WAD3_PLUGIN_UID; });
    WriteConfig("configs/other.cfg", "Counter-Strike",
                [](qte_game_cfg_s* config) { config->m_uidTextureLoader = WAD3_PLUGIN_UID; });
    // halflife.wad as the wizard adds it, for every configuration; one pack of this configuration's own and
    // one of another's.
    app.dir().write("plugins/cfg/ruvick.cfg", "dir \"/valve/halflife.wad\"\nuse_in_cfg \"*\"\n"
                                              "dir \"/wads/own.wad\"\nuse_in_cfg \"configs/a.cfg\"\n"
                                              "dir \"/wads/z.wad\"\nuse_in_cfg \"configs/other.cfg\"\n");
    Open();
    // The page first shows the last configuration, so Half-Life has to be chosen by hand before
    // setup is opened.
    const int halfLife = form->cbGameCfg->findText("Half-Life", Qt::MatchContains);
    ASSERT_GE(halfLife, 0);
    form->cbGameCfg->setCurrentIndex(halfLife);
    QStringList shown;
    WhenModalShown(
        [&](QWidget*)
        {
            for (int i = 0; i < files.lbFiles->count(); ++i)
                shown << files.lbFiles->item(i)->text();
            prompts.openFileLists = {std::vector<std::string>{"/wads/new.wad"}};
            Click(files.btAdd);
            QTest::keyClick(&files, Qt::Key_Escape);
        });
    Click(form->btConfigTexturePlugin);
    // z.wad belongs to configs/other.cfg, so it is not shown.
    EXPECT_EQ(shown, (QStringList{"/valve/halflife.wad", "/wads/own.wad"}));
    // After the write, the hidden entry comes first, followed by the shown ones in list order,
    // then the new pack tagged with the shown configuration's path.
    EXPECT_EQ(app.read("plugins/cfg/ruvick.cfg"), "dir \"/wads/z.wad\"\nuse_in_cfg \"configs/other.cfg\"\n"
                                                  "dir \"/valve/halflife.wad\"\nuse_in_cfg \"*\"\n"
                                                  "dir \"/wads/own.wad\"\nuse_in_cfg \"configs/a.cfg\"\n"
                                                  "dir \"/wads/new.wad\"\nuse_in_cfg \"configs/a.cfg\"\n");
    QTE_SetPluginListDialogs(nullptr);
}

TEST_F(GameConfigPage, EditFgdStartsTheUsersEditorWithThePathAsOneArgument)
{
    const std::string script = app.dir().file("editor.sh");
    const std::string out = app.dir().file("arguments.txt");
    {
        std::ofstream file(script);
        // The script writes its argument count and each argument into a temporary file, then
        // renames it, so the test never reads a half-written file.
        file << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out << ".tmp'\nmv '" << out << ".tmp' '" << out
             << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // VISUAL is saved and put back afterwards, so later tests see the environment as it was.
    const char* previous = getenv("VISUAL");
    const std::string kept = previous ? previous : "";
    setenv("VISUAL", script.c_str(), 1);
    WriteConfig("configs/a.cfg", "Half-Life");
    Open();
    // The path holds spaces and a semicolon. The expected "1|...|" shows it arrives at the editor
    // as a single argument, not split or run by a shell.
    prompts.openPaths = {"/fgd/my game; rm -rf x.fgd"};
    Click(form->btAddFGD);
    form->lbFGDPaths->item(0)->setSelected(true);
    Click(form->btEditFGD);
    // The editor runs on its own, so the test polls for its output for up to 200 x 20 ms, about 4
    // seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (previous)
        setenv("VISUAL", kept.c_str(), 1);
    else
        unsetenv("VISUAL");
    EXPECT_EQ(app.read("arguments.txt"), "1|/fgd/my game; rm -rf x.fgd|");
}

TEST_F(GameConfigPage, WizardAndDefaultsButtonsOpenTheirWindows)
{
    WriteConfig("configs/a.cfg", "Half-Life");
    Open();
    QWidget* shown = nullptr;
    WhenModalShown(
        [&](QWidget* modal)
        {
            shown = modal;
            modal->close();
        });
    Click(form->btNewConfigMaster);
    EXPECT_EQ(shown, &wizard);
    WhenModalShown(
        [&](QWidget* modal)
        {
            shown = modal;
            modal->close();
        });
    Click(form->btDefaultParams);
    EXPECT_EQ(shown, &defaultParams);
}

TEST_F(GameConfigPage, AddRequiresANameAndACancelledAddAsksNoRestart)
{
    Open();
    WhenModalShown(
        [&](QWidget*)
        {
            // OK with no name must leave the add dialog open and show the error box; Cancel then
            // closes it without adding.
            Click(addGameConfig.btOk);
            EXPECT_TRUE(addGameConfig.isVisible());
            Click(addGameConfig.btCancel);
        });
    Click(form->btAddGame);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Введите имя конфигурации!");
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    EXPECT_EQ(g_GameConfigs.count, 0u);
    EXPECT_FALSE(form->restartNeeded);
}

TEST_F(GameConfigPage, AddWritesALoadableFileInsideConfigsAndSelectsTheNewConfiguration)
{
    WriteConfig("configs/config0000.cfg", "Первая");
    WriteConfig("configs/config0001.cfg", "Вторая");
    const std::string longName(300, 'n');
    struct Case
    {
        std::string typed;
        std::string file;
    };
    // An empty file name takes the next free number, config0002, after the two existing files.
    // "hl" twice goes to the same configs/hl.cfg. "../x" loses its folder part and stays in
    // configs. The 300-character name is cut so the whole path is 259 characters: 8 for
    // "configs/", 247 n's and 4 for ".cfg".
    const Case cases[] = {{"", "configs/config0002.cfg"},
                          {"hl", "configs/hl.cfg"},
                          {"hl", "configs/hl.cfg"},
                          {"../x", "configs/x.cfg"},
                          {longName, "configs/" + std::string(259 - 12, 'n') + ".cfg"}};
    Open();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const uint32_t before = g_GameConfigs.count;
        WhenModalShown(
            [&](QWidget*)
            {
                EXPECT_TRUE(addGameConfig.edConfigName->text().isEmpty());
                Type(addGameConfig.edConfigName, "Новая");
                addGameConfig.edConfigFileName->setText(QString::fromStdString(c.typed));
                Click(addGameConfig.btOk);
            });
        Click(form->btAddGame);
        ASSERT_EQ(g_GameConfigs.count, before + 1);
        // The new configuration is appended, so it is selected at the index equal to the old
        // count.
        EXPECT_EQ(form->cbGameCfg->currentIndex(), static_cast<int>(before));
        EXPECT_TRUE(Exists(c.file));
        EXPECT_TRUE(form->restartNeeded);
        const std::string content = app.read(c.file);
        EXPECT_NE(content.find("Новая"), std::string::npos);
    }
}

TEST_F(GameConfigPage, AddTakesTheFirstDefaultPluginMatchedIgnoringCase)
{
    ListedPlugins plugins;
    plugins.Add(g_TexturePlugins, 0x21, "Другой");
    plugins.Add(g_TexturePlugins, 0x22, "загрузчик WAD");
    plugins.Add(g_TexturePlugins, 0x23, "ЗАГРУЗЧИК wad");
    plugins.Add(g_RenderPlugins, 0x41, "Отрисовка");
    // The texture default matches two plug-ins once case is ignored; the first listed, 0x22, is
    // the one taken. The export default matches nothing, so the exporter stays 0.
    strcpy(EditorOptions.m_szDefaultTexturesPlugin, "Загрузчик Wad");
    strcpy(EditorOptions.m_szDefaultRenderPlugin, "отрисовка");
    strcpy(EditorOptions.m_szDefaultExportPlugin, "нет такого");
    Open();
    WhenModalShown(
        [&](QWidget*)
        {
            Type(addGameConfig.edConfigName, "Новая");
            Click(addGameConfig.btOk);
        });
    Click(form->btAddGame);
    ASSERT_EQ(g_GameConfigs.count, 1u);
    EXPECT_EQ(g_GameConfigs[0]->m_uidTextureLoader, 0x22u);
    EXPECT_EQ(g_GameConfigs[0]->m_uidRenderEngine, 0x41u);
    EXPECT_EQ(g_GameConfigs[0]->m_uidMapExporter, 0u);
    EXPECT_EQ(QTE_ChosenPluginIdentity(form->cbTexturesPlugin), 0x22u);
    // The file names the plug-ins the page shows, with no apply.
    const std::string file = g_GameConfigs[0]->m_szConfigPath;
    form.reset();
    QTE_FreeGameConfigs();
    const qte_game_cfg_s* written = ReadBack(file);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->m_uidTextureLoader, 0x22u);
    EXPECT_EQ(written->m_uidRenderEngine, 0x41u);
    EXPECT_EQ(written->m_uidMapExporter, 0u);
    EXPECT_EQ(written->m_uidGameSimulator, 0u);
}

TEST_F(GameConfigPage, DefaultsKeepWholeNumbersAndListOneClassOfEachKind)
{
    app.dir().write("game.fgd", TEST_FGD);
    const std::string fgd = app.dir().file("game.fgd");
    WriteConfig("configs/a.cfg", "Half-Life",
                [&](qte_game_cfg_s* config)
                {
                    // The created configuration's FGD array is resized to one entry holding a copy
                    // of the test file's path, so the defaults window can read its classes.
                    config->m_pszFGDFiles =
                        static_cast<char**>(realloc(config->m_pszFGDFiles, sizeof(char*)));
                    config->m_pszFGDFiles[0] = strdup(fgd.c_str());
                    config->m_iFGDCount = 1;
                });
    Open();
    // The pointer is taken once; the defaults window changes this configuration in memory, and
    // each row reads the result through it.
    qte_game_cfg_s* config = g_GameConfigs[0];
    const struct
    {
        const char* texture;
        const char* lightmap;
        float storedTexture;
        int storedLightmap;
    } cases[] = {{"0.5", "16", 1.0f, 16}, {"2.7", "0", 2.0f, 1}, {"x", "-4", 1.0f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.texture);
        WhenModalShown(
            [&](QWidget*)
            {
                EXPECT_EQ(defaultParams.cbDefaultPointEntity->count(), 1);
                EXPECT_EQ(defaultParams.cbDefaultPointEntity->itemText(0), "info_player_start");
                EXPECT_EQ(defaultParams.cbDefaultBrushEntity->count(), 1);
                EXPECT_EQ(defaultParams.cbDefaultBrushEntity->itemText(0), "func_wall");
                defaultParams.edDefaultTextScale->setText(c.texture);
                defaultParams.edDefaultLMScale->setText(c.lightmap);
                defaultParams.cbDefaultBrushEntity->setCurrentIndex(0);
                defaultParams.close();
            });
        Click(form->btDefaultParams);
        EXPECT_FLOAT_EQ(config->m_fDefaultTextureScale, c.storedTexture);
        EXPECT_EQ(config->m_iDefaultLightmapScale, c.storedLightmap);
        EXPECT_STREQ(config->m_szDefaultBrushEntity, "func_wall");
        // Only the brush box is set, so the point class stays empty even though the list offers
        // one.
        EXPECT_STREQ(config->m_szDefaultPointEntity, "");
    }
}
} // namespace
