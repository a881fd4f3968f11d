/*
 * Drives the plug-in list dialogs through the host API table. Each test scripts what happens while
 * the dialog is modal, calls the table's select function, then checks the answer written back into
 * the request. File and folder requests answer a name array that the caller frees through the
 * host's free call. The categorized request edits the plug-in configuration's entries in place,
 * binding each path to one game configuration or to all of them. ScriptedQuestions supplies the
 * file and folder choices the dialogs would ask the user for.
 */
#include "ui/QtPluginListDialogs.h"

#include "document/GameConfig.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginConfigFile.h"
#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/SelectRequests.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/TestApplication.h"
#include "ui/QteFileSelectFormCategorized.h"
#include "ui/QteSelectDirectoryForm.h"
#include "ui/QteSelectFilesForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The three list windows as the editor makes them, reached through the host table as a plug-in calls it.
class PluginListDialogs : public testing::Test, public WithTestApplication
{
protected:
    // The API table is filled before the dialogs are installed, since the tests call the dialogs
    // through it.
    PluginListDialogs()
    {
        QTE_FillPluginApi();
        QTE_SetPluginListDialogs(&dialogs);
    }
    ~PluginListDialogs() override
    {
        QTE_SetPluginListDialogs(nullptr);
        // Frees the game configurations a test created, so a later test's pick list does not list
        // them.
        QTE_FreeGameConfigs();
    }

    // The request's answer as a list; the array goes back through the host's free call.
    static std::vector<std::string> Answer(qte_select_list_request_s& request)
    {
        std::vector<std::string> names;
        // The names are copied before the array is freed, because the array belongs to the host.
        for (int32_t i = 0; i < request.nameCount; ++i)
            names.emplace_back(request.names[i]);
        g_PluginApi.pApi_Free(request.names);
        return names;
    }
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    ImageLibraryScope app;
    ScriptedQuestions prompts;
    ConsoleLines console;
    QTE_QtPluginListDialogs dialogs;
    TQteSelectFilesForm files;
    TQteSelectDirectoryForm folders;
    TQteFileSelectFormCategorized categorized;
};

TEST_F(PluginListDialogs, AnEmptyFileRequestClosedAtOnceAnswersNothing)
{
    // Zero-initialised, so every field the test does not set is null or zero.
    qte_select_list_request_s request = {};
    request.caption = "Пакеты";
    request.prompt = "Выберите пакеты";
    strcpy(request.filter.description, "WAD");
    strcpy(request.filter.pattern, "*.wad");
    WhenModalShown(
        [&](QWidget* modal)
        {
            EXPECT_EQ(modal, &files);
            EXPECT_EQ(files.windowTitle(), "Пакеты");
            EXPECT_EQ(files.lbNoteText->text(), "Выберите пакеты");
            EXPECT_EQ(files.lbFiles->count(), 0);
            modal->close();
        });
    g_PluginApi.pApi_SelectFiles(&request);
    // Even an empty answer is an array, holding one empty name, and it still goes back through the
    // free call.
    EXPECT_EQ(request.nameCount, 0);
    ASSERT_NE(request.names, nullptr);
    EXPECT_EQ(request.names[0][0], '\0');
    g_PluginApi.pApi_Free(request.names);
}

TEST_F(PluginListDialogs, TheFileListAnswersEachExactNameOnceAndSkipsOverLongOnes)
{
    const qte_list_name_t initial[] = {"/wads/a.wad"};
    qte_select_list_request_s request = {};
    request.initialNames = initial;
    request.initialCount = 1;
    strcpy(request.filter.description, "WAD");
    strcpy(request.filter.pattern, "*.wad");
    // A name longer than a list name can hold; the answer skips it.
    const std::string tooLong = "/wads/" + std::string(300, 'x') + ".wad";
    // The first Add receives four names and the second is cancelled.
    prompts.openFileLists = {std::vector<std::string>{"/wads/b.wad", "/wads/a.wad", "/wads/A.wad", tooLong},
                             std::nullopt};
    WhenModalShown(
        [&](QWidget*)
        {
            Click(files.btAdd);
            Click(files.btAdd);
            // Nothing selected: remove does nothing.
            Click(files.btRemove);
            // Five rows, the initial a.wad plus all four picks: the list keeps repeats, and the
            // answer drops the second exact a.wad and the long name while the differently cased
            // A.wad stays.
            EXPECT_EQ(files.lbFiles->count(), 5);
            files.close();
        });
    g_PluginApi.pApi_SelectFiles(&request);
    // The filter's description and pattern are joined with '|'.
    EXPECT_EQ(prompts.openFilesFilters.front(), "WAD|*.wad");
    EXPECT_EQ(Answer(request), (std::vector<std::string>{"/wads/a.wad", "/wads/b.wad", "/wads/A.wad"}));
}

TEST_F(PluginListDialogs, TheFolderListAddsThroughTheFolderBrowserAndRemovesTheSelection)
{
    const qte_list_name_t initial[] = {"/textures/one", "/textures/two"};
    qte_select_list_request_s request = {};
    request.initialNames = initial;
    request.initialCount = 2;
    request.caption = "Папки";
    request.prompt = "Где текстуры";
    // The first Add browses to /textures/Two and the second to /textures/one.
    prompts.folderPaths = {"/textures/Two", "/textures/one"};
    WhenModalShown(
        [&](QWidget* modal)
        {
            EXPECT_EQ(modal, &folders);
            Click(folders.btAdd);
            Click(folders.btAdd);
            // Row 1 is /textures/two, so removing it leaves one and Two; the case difference keeps
            // Two distinct from two.
            folders.lbFiles->item(1)->setSelected(true);
            Click(folders.btRemove);
            folders.close();
        });
    g_PluginApi.pApi_SelectDirectories(&request);
    EXPECT_EQ(prompts.folderTitles, (std::vector<std::string>{"Выберите каталог", "Выберите каталог"}));
    EXPECT_EQ(Answer(request), (std::vector<std::string>{"/textures/one", "/textures/Two"}));
}

// A plug-in configuration of the entries (path, configuration or null), as the host's reader makes it.
struct PluginConfig
{
    // Owns the configuration and frees it through the host's call.
    PluginConfig() : config(new qte_plugin_cfg_s()) {}
    ~PluginConfig() { QTE_pApi_FreeConfig(config); }
    std::vector<std::pair<std::string, const qte_game_cfg_s*>> Entries() const
    {
        std::vector<std::pair<std::string, const qte_game_cfg_s*>> entries;
        for (const qte_plugin_cfg_entry_s* entry : config->entries)
            entries.emplace_back(entry->path, entry->gameConfig);
        return entries;
    }
    qte_plugin_cfg_s* config;
};

// Cell texts of one column, top to bottom; every cell of the column must hold an item.
std::vector<std::string> Column(const QTableWidget* grid, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts.push_back(grid->item(row, column)->text().toStdString());
    return texts;
}

TEST_F(PluginListDialogs, TheCategorizedListRoundTripsItsEntriesInOrder)
{
    qte_game_cfg_s* halfLife = QTE_CreateGameConfig("configs/a.cfg", "Half-Life");
    qte_game_cfg_s* counterStrike = QTE_CreateGameConfig("configs/b.cfg", "Counter-Strike");
    // Not made by QTE_CreateGameConfig, so it is in no configuration list.
    qte_game_cfg_s gone = {};
    PluginConfig plugin;
    QTE_AddPluginCfgEntry(plugin.config, "/z/last", nullptr);
    QTE_AddPluginCfgEntry(plugin.config, "/a/first", counterStrike);
    QTE_AddPluginCfgEntry(plugin.config, "/m/gone", &gone);
    QTE_AddPluginCfgEntry(plugin.config, "/b/hl", halfLife);
    qte_select_categorized_request_s request = {};
    request.config = plugin.config;
    strcpy(request.caption, "Папки текстур");
    strcpy(request.prompt, "Для каждой конфигурации");
    request.folders = 1;
    WhenModalShown(
        [&](QWidget* modal)
        {
            EXPECT_EQ(modal, &categorized);
            EXPECT_EQ(categorized.windowTitle(), "Папки текстур");
            EXPECT_EQ(Column(categorized.vlItems, 0),
                      (std::vector<std::string>{"/z/last", "/a/first", "/m/gone", "/b/hl"}));
            // Values read "position) name": halfLife was created first and is 1, counterStrike is
            // 2, a null entry shows "#) Все", and the unlisted one shows position 0 with no name.
            EXPECT_EQ(Column(categorized.vlItems, 1),
                      (std::vector<std::string>{"#) Все", "2) Counter-Strike", "0) ", "1) Half-Life"}));
            modal->close();
        });
    EXPECT_EQ(g_PluginApi.pApi_SelectFilesCategorized(&request), 5);
    // Unchanged but for the configuration no longer listed, which now binds to every one.
    EXPECT_EQ(
        plugin.Entries(),
        (std::vector<std::pair<std::string, const qte_game_cfg_s*>>{
            {"/z/last", nullptr}, {"/a/first", counterStrike}, {"/m/gone", nullptr}, {"/b/hl", halfLife}}));
}

TEST_F(PluginListDialogs, TheCategorizedListBindsByPickListAndDropsRowsWithoutAPath)
{
    QTE_CreateGameConfig("configs/a.cfg", "Half-Life");
    qte_game_cfg_s* counterStrike = QTE_CreateGameConfig("configs/b.cfg", "Counter-Strike");
    PluginConfig plugin;
    QTE_AddPluginCfgEntry(plugin.config, "/one", nullptr);
    QTE_AddPluginCfgEntry(plugin.config, "/two", counterStrike);
    QTE_AddPluginCfgEntry(plugin.config, "/three", nullptr);
    qte_select_categorized_request_s request = {};
    request.config = plugin.config;
    strcpy(request.filter.description, "WAD");
    strcpy(request.filter.pattern, "*.wad");
    prompts.openFileLists = {std::vector<std::string>{"/new.wad"}};
    WhenModalShown(
        [&](QWidget*)
        {
            QTableWidget* grid = categorized.vlItems;
            // "#) Все" comes first, then the configurations numbered in creation order.
            EXPECT_EQ(TQteFileSelectFormCategorized::vlItemsGetPickList(),
                      (QStringList{"#) Все", "1) Half-Life", "2) Counter-Strike"}));
            // The user picks position 2 for the first row in its value cell's list.
            grid->setCurrentCell(0, 1);
            grid->editItem(grid->item(0, 1));
            auto* pickList = grid->findChild<QComboBox*>("vlItemsPickList");
            EXPECT_NE(pickList, nullptr);
            if (pickList)
            {
                EXPECT_EQ(pickList->count(), 3);
                // Index 2 is "2) Counter-Strike".
                pickList->setCurrentIndex(2);
                // Leaving the cell takes the choice.
                QTest::keyClick(pickList->lineEdit(), Qt::Key_Tab);
            }
            EXPECT_EQ(grid->item(0, 1)->text(), "2) Counter-Strike");
            // Choosing "#) Все" unbinds /two from Counter-Strike.
            grid->item(1, 1)->setText("#) Все");
            // A row whose path is emptied is dropped from the answer, which removes /three.
            grid->item(2, 0)->setText("");
            // Files are added at the current row.
            grid->setCurrentCell(1, 0);
            // /new.wad is inserted at row 1, pushing /two down to row 2.
            Click(categorized.btAdd);
            grid->clearSelection();
            // With nothing selected Remove deletes nothing, so four rows remain.
            Click(categorized.btRemove);
            EXPECT_EQ(grid->rowCount(), 4);
            categorized.close();
        });
    EXPECT_EQ(g_PluginApi.pApi_SelectFilesCategorized(&request), 5);
    EXPECT_EQ(prompts.openFilesFilters, std::vector<std::string>{"WAD|*.wad"});
    // The added file is bound to no configuration; /three is gone.
    EXPECT_EQ(plugin.Entries(), (std::vector<std::pair<std::string, const qte_game_cfg_s*>>{
                                    {"/one", counterStrike}, {"/new.wad", nullptr}, {"/two", nullptr}}));
}

TEST_F(PluginListDialogs, WithoutConfigurationsThePickListHoldsOnlyEvery)
{
    // With no configurations, "#) Все" is the pick list's only entry.
    EXPECT_EQ(TQteFileSelectFormCategorized::vlItemsGetPickList(), QStringList{"#) Все"});
    PluginConfig plugin;
    QTE_AddPluginCfgEntry(plugin.config, "/typed", nullptr);
    qte_select_categorized_request_s request = {};
    request.config = plugin.config;
    WhenModalShown(
        [&](QWidget*)
        {
            // A typed position outside the list binds to every configuration.
            categorized.vlItems->item(0, 1)->setText("3) Нет такой");
            categorized.close();
        });
    g_PluginApi.pApi_SelectFilesCategorized(&request);
    EXPECT_EQ(plugin.Entries(),
              (std::vector<std::pair<std::string, const qte_game_cfg_s*>>{{"/typed", nullptr}}));
}
} // namespace
