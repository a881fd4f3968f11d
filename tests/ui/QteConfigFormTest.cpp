/*
 * Tests the settings window built on its own over a test program folder. It checks that the game
 * configuration box is filled from g_GameConfigs, which configuration plug-ins see as current
 * while the window is shown, that the chosen configuration's defaults are repaired in memory only,
 * that a reload refills the box, and how the plug-in capability grid is filled. WriteConfig writes
 * configuration files through the editor's writer and frees the records again; constructing the
 * form then finds them in g_GameConfigs. The ConfigForm fixture installs the host shell for each
 * test and frees the configurations at teardown. MainWindowSettings checks the same window when it
 * is opened from the main window's menu.
 */
#include "ui/QteConfigForm.h"
#include "BuildPaths.h"

#include "document/GameConfig.h"
#include "persistence/SerializerRegistry.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/GameConfigSlots.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "tests/support/ImageLibraryScope.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/TestApplication.h"
#include "ui/MainWindowHostShell.h"

#include <QAction>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Dark pixels (text) inside the area of the picture.
int InkIn(const QImage& shot, const QRect& area)
{
    // Counts pixels whose HSL lightness is below 100 on the 0–255 scale; each comparison adds 0 or
    // 1.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += shot.pixelColor(x, y).lightness() < 100;
    return ink;
}

// Configuration files as the editor's own writer makes them; the records are gone again afterwards.
void WriteConfig(const char* fileName, const char* gameName, int worldSize, float textureScale,
                 int lightmapScale)
{
    // The record is filled and written to disk, then every record is freed, so the test starts
    // with none in memory.
    qte_game_cfg_s* config = QTE_CreateGameConfig(fileName, gameName);
    config->m_iGridSize = worldSize;
    config->m_fDefaultTextureScale = textureScale;
    config->m_iDefaultLightmapScale = lightmapScale;
    ASSERT_TRUE(QTE_UpdateConfig(config));
    QTE_FreeGameConfigs();
}

// The settings window built over a program folder of its own, with the editor's shell installed so
// that plug-ins' questions are answered as in the editor.
class ConfigForm : public testing::Test, public WithTestApplication
{
protected:
    // Installed for the whole test, so plug-ins' questions reach the editor's shell.
    ConfigForm() { QTE_SetPluginHostShell(&shell); }
    ~ConfigForm() override
    {
        // Removed and freed at teardown, so the next test's form starts with no shell and no
        // configurations.
        QTE_SetPluginHostShell(nullptr);
        QTE_FreeGameConfigs();
    }

    std::vector<std::string> Entries(const TQteConfigForm& form) const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < form.cbGameCfg->count(); ++i)
            entries.push_back(form.cbGameCfg->itemText(i).toStdString());
        return entries;
    }

    // Declared before shell, so it is built first and destroyed last.
    ImageLibraryScope app;
    QTE_MainWindowHostShell shell;
};

TEST_F(ConfigForm, ListsTheConfigurationsInFolderOrderAndChoosesTheLast)
{
    // Files named in folder order: config0000 comes before config0001.
    WriteConfig("configs/config0000.cfg", "Half-Life", 8192, 1.0f, 16);
    WriteConfig("configs/config0001.cfg", "Counter-Strike", 16384, 0.5f, 8);
    TQteConfigForm form;
    // Constructing the form sets the global qteConfigForm to point at it.
    EXPECT_EQ(qteConfigForm, &form);
    EXPECT_EQ(form.windowTitle(), "Настройки");
    EXPECT_EQ(form.size(), QSize(626, 580));
    ASSERT_EQ(g_GameConfigs.count, 2u);
    EXPECT_EQ(Entries(form), (std::vector<std::string>{"Half-Life", "Counter-Strike"}));
    // The last configuration in folder order is the one chosen.
    EXPECT_EQ(form.cbGameCfg->currentIndex(), 1);
    // Hidden, the window answers no plug-in: the current configuration is the active map's (none).
    EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), nullptr);

    form.show();
    ASSERT_TRUE(WaitForExposed(&form));
    EXPECT_EQ(form.Tabs->tabText(0), "Игровые конфигурации");
    EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), g_GameConfigs[1]);
    const QImage shot = ScreenshotOf(&form);
    const QRect box(form.cbGameCfg->mapTo(&form, QPoint(0, 0)), form.cbGameCfg->size());
    // The right 24 pixels are left out, so only the box's text is counted, not its drop-down
    // button.
    EXPECT_GT(InkIn(shot, box.adjusted(4, 4, -24, -4)), 20) << SaveScreenshot(shot, "config_form_games");

    // The user chooses the other one: plug-ins are told it.
    QTest::keyClick(form.cbGameCfg, Qt::Key_Up);
    EXPECT_EQ(form.cbGameCfg->currentText(), "Half-Life");
    EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), g_GameConfigs[0]);
    form.hide();
    // Once hidden, the window again answers no plug-in.
    EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), nullptr);
}

TEST_F(ConfigForm, NoConfigurationsLeaveTheBoxEmptyAndNothingChosen)
{
    TQteConfigForm form;
    form.show();
    ASSERT_TRUE(WaitForExposed(&form));
    EXPECT_EQ(form.cbGameCfg->count(), 0);
    // With no configurations, nothing is chosen and the index is -1.
    EXPECT_EQ(form.ChosenGameConfigIndex(), -1);
    EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), nullptr);
}

TEST_F(ConfigForm, TheChosenConfigurationsDefaultsAreRepairedInMemoryButNotOnDisk)
{
    struct Case
    {
        int worldSize;
        float textureScale;
        int lightmapScale;
        int shownWorldSize;
        float shownTextureScale;
        int shownLightmapScale;
    };
    // From the cases: a world size of 0 becomes 8192 while -1 stays; a texture scale of 0, 0.00005
    // or -2 becomes 1.0 while 0.0001 stays; a lightmap scale of 0 or -3 becomes 1.
    const Case cases[] = {
        {0, 0.0f, 0, 8192, 1.0f, 1},      {4096, 0.00005f, -3, 4096, 1.0f, 1},
        {-1, 0.0001f, 1, -1, 0.0001f, 1}, {131072, -2.0f, 16, 131072, 1.0f, 16},
        {8192, 0.25f, 8, 8192, 0.25f, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.worldSize);
        // The first configuration has every field at zero, so it shows when a configuration is
        // repaired.
        WriteConfig("configs/a.cfg", "Первая", 0, 0.0f, 0);
        WriteConfig("configs/b.cfg", "Вторая", c.worldSize, c.textureScale, c.lightmapScale);
        const std::string first = app.read("configs/a.cfg");
        const std::string last = app.read("configs/b.cfg");
        {
            TQteConfigForm form;
            ASSERT_EQ(g_GameConfigs.count, 2u);
            const qte_game_cfg_s* shown = g_GameConfigs[1];
            EXPECT_EQ(shown->m_iGridSize, c.shownWorldSize);
            EXPECT_FLOAT_EQ(shown->m_fDefaultTextureScale, c.shownTextureScale);
            EXPECT_EQ(shown->m_iDefaultLightmapScale, c.shownLightmapScale);
            // Only the configuration shown is repaired.
            EXPECT_EQ(g_GameConfigs[0]->m_iGridSize, 0);
            EXPECT_EQ(g_GameConfigs[0]->m_iDefaultLightmapScale, 0);
            EXPECT_EQ(app.read("configs/a.cfg"), first);
            // Only the memory is repaired; both files stay as they were written.
            EXPECT_EQ(app.read("configs/b.cfg"), last);

            // Choosing the first one shows, and so repairs, it.
            form.show();
            ASSERT_TRUE(WaitForExposed(&form));
            QTest::keyClick(form.cbGameCfg, Qt::Key_Up);
            EXPECT_EQ(g_GameConfigs[0]->m_iGridSize, 8192);
            EXPECT_FLOAT_EQ(g_GameConfigs[0]->m_fDefaultTextureScale, 1.0f);
            EXPECT_EQ(g_GameConfigs[0]->m_iDefaultLightmapScale, 1);
            EXPECT_EQ(app.read("configs/a.cfg"), first);
        }
        // Freed after each case, so the next case's WriteConfig starts from no records.
        QTE_FreeGameConfigs();
    }
}

TEST_F(ConfigForm, ReloadingTheConfigurationsRefillsTheBox)
{
    WriteConfig("configs/a.cfg", "Half-Life", 8192, 1.0f, 16);
    TQteConfigForm form;
    EXPECT_EQ(Entries(form), std::vector<std::string>{"Half-Life"});
    // A file that holds only the game name.
    app.dir().write("configs/b.cfg", "GameConfig { m_szGameName = \"Opposing Force\"; }");
    // A reload leaves the old records to the document windows that hold them: none here.
    QTE_FreeGameConfigs();
    QTE_ReloadGameConfigs();
    EXPECT_EQ(Entries(form), (std::vector<std::string>{"Half-Life", "Opposing Force"}));
    EXPECT_EQ(form.ChosenGameConfigIndex(), 1);
    // The new configuration is chosen as the last, and its missing world size reads as 8192.
    EXPECT_EQ(g_GameConfigs[1]->m_iGridSize, 8192);
}

// One row per plug-in record in load order, "Да" under each capability it has; the row below the last
// stays empty, however often the grid is filled.
TEST_F(ConfigForm, PluginGridShowsEachLoadedPluginsCapabilities)
{
    struct Case
    {
        const char* description;
        int32_t caps;
        std::vector<std::string> row;
    };
    // Each row is the description followed by the capability columns. 0x3 marks the second and
    // third columns, and 0x8 marks none of them.
    const std::vector<Case> cases = {
        {"Текстуры", 0x10, {"Текстуры", "Да", "Нет", "Нет", "Нет", "Нет"}},
        {"Карты", 0x3, {"Карты", "Нет", "Да", "Да", "Нет", "Нет"}},
        {"Рендер", 0x4, {"Рендер", "Нет", "Нет", "Нет", "Да", "Нет"}},
        {"Игра", 0x20, {"Игра", "Нет", "Нет", "Нет", "Нет", "Да"}},
        {"Всё", 0x37, {"Всё", "Да", "Да", "Да", "Да", "Да"}},
        {"Ничего", 0x8, {"Ничего", "Нет", "Нет", "Нет", "Нет", "Нет"}},
    };
    // The vector owns the records; g_AllPlugins only points at them and is cleared before they are
    // destroyed.
    std::vector<std::unique_ptr<QTE_BasicPlugin>> records;
    for (const Case& c : cases)
    {
        records.push_back(std::make_unique<QTE_BasicPlugin>());
        records.back()->m_iCaps = c.caps;
        strcpy(records.back()->m_szDescription, c.description);
        g_AllPlugins.push_back(records.back().get());
    }
    TQteConfigForm form;
    // Filling twice must rebuild the grid and not append to it: the row count stays at the number
    // of cases plus one.
    for (int fill = 0; fill < 2; ++fill)
    {
        form.FillPluginGrid();
        const QTableWidget* grid = form.sgPluginsList;
        ASSERT_EQ(grid->rowCount(), static_cast<int>(cases.size()) + 1);
        for (size_t i = 0; i < cases.size(); ++i)
        {
            std::vector<std::string> row;
            for (int column = 0; column < grid->columnCount(); ++column)
                row.push_back(grid->item(static_cast<int>(i), column)->text().toStdString());
            EXPECT_EQ(row, cases[i].row) << "fill " << fill;
        }
        // The last row has no items at all.
        for (int column = 0; column < grid->columnCount(); ++column)
            EXPECT_EQ(grid->item(grid->rowCount() - 1, column), nullptr);
    }
    g_AllPlugins.clear();
}

TEST_F(ConfigForm, PluginPageListsThePluginsTheLoaderLoaded)
{
    // The real plug-in binaries are linked into the test folder's plugins directory, where the
    // loader looks for them.
    std::filesystem::create_directories(app.dir().file("plugins"));
    for (const char* plugin : {"Ruvick.so", "Dostrel.so"})
        std::filesystem::create_symlink(std::string(QTE_PROGRAM_DIR) + "/plugins/" + plugin,
                                        app.dir().file(std::string("plugins/") + plugin));
    TQteConfigForm form;
    // The map plug-in brings its serializers.
    QTE_InitSerializers();
    QTE_LoadAllPlugins();
    form.FillPluginGrid();
    form.show();
    ASSERT_TRUE(WaitForExposed(&form));
    QTabBar* tabs = form.Tabs->tabBar();
    // A real click on the tab, as the user opens the page.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(form.Tabs->indexOf(form.tsPlugins)).center());
    ASSERT_EQ(form.Tabs->currentWidget(), form.tsPlugins);

    const QTableWidget* grid = form.sgPluginsList;
    std::vector<std::string> header;
    for (int column = 0; column < grid->columnCount(); ++column)
        header.push_back(grid->horizontalHeaderItem(column)->text().toStdString());
    EXPECT_EQ(header,
              (std::vector<std::string>{"Название", "Текстуры", "Импорт", "Экспорт", "Рендер", "С.И."}));
    const int widths[] = {208, 100, 101, 62, 60, 64};
    for (int column = 0; column < grid->columnCount(); ++column)
        EXPECT_EQ(grid->columnWidth(column), widths[column]);
    // Two loaded plug-ins plus the empty row below them.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), "Импортер-Экспортер в .map версии 220");
    EXPECT_EQ(grid->item(0, 2)->text(), "Да");
    EXPECT_EQ(grid->item(1, 0)->text(), "Загрузчик Half-life WAD3(Ruvick.dll)");
    EXPECT_EQ(grid->item(1, 1)->text(), "Да");
    EXPECT_EQ(grid->item(1, 2)->text(), "Нет");

    // On screen: text in the plug-ins' cells, none in the empty row below.
    const QImage shot = ScreenshotOf(&form);
    // The cell's rectangle in form coordinates, less 2 pixels on each side.
    auto cell = [&](int row, int column)
    {
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        return QRect(grid->viewport()->mapTo(&form, rect.topLeft()), rect.size()).adjusted(2, 2, -2, -2);
    };
    for (int row = 0; row < 2; ++row)
        EXPECT_GT(InkIn(shot, cell(row, 0)), 20) << SaveScreenshot(shot, "config_form_plugins");
    EXPECT_EQ(InkIn(shot, cell(2, 0)), 0) << SaveScreenshot(shot, "config_form_plugins");
    // The serializers are freed before the plug-in that registered them is unloaded.
    QTE_FreeSerializers();
    QTE_UnloadAllPlugins();
}
} // namespace

// The main window fixture, used here under its own name.
class MainWindowSettings : public MainWindowFixture
{
};

// The main window's settings item shows the window modally; meanwhile its chosen configuration is the
// plug-ins' current one.
TEST_F(MainWindowSettings, SettingsItemShowsTheSettingsWindowModally)
{
    WriteConfig("configs/valve.cfg", "Half-Life", 8192, 1.0f, 16);
    // The form is parented to the main window, so "miConfig" shows this object.
    TQteConfigForm form(window.get());
    ASSERT_EQ(g_GameConfigs.count, 1u);
    const qte_game_cfg_s* during = nullptr;
    QWidget* shown = nullptr;
    WhenModalShown(
        [&](QWidget* modal)
        {
            shown = modal;
            // Read while the modal window is open; the only configuration must be the current one.
            during = QTE_pApi_GetCurrentGameConfig();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
    Item("miConfig")->trigger();
    EXPECT_EQ(shown, &form);
    EXPECT_EQ(during, g_GameConfigs[0]);
    EXPECT_FALSE(form.isVisible());
    // After closing, no configuration is current, since no map is open.
    EXPECT_EQ(QTE_pApi_GetCurrentGameConfig(), nullptr);
}
