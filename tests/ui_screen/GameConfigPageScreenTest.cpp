// The settings window's page "Игровые конфигурации" shows the chosen configuration on the X screen: its
// texts drawn in the enabled controls, the FGD list and the build programs, every caption whole.
#include "document/GameConfig.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "tests/ui_screen/ShellScreen.h"
#include "ui/QteConfigForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <cstring>

namespace
{
// Pixels of text in an edit or a list cell, well above the few a frame or a cursor leaves.
constexpr int TEXT_INK = 40;

using GameConfigPageScreen = ShellScreen;

void ClickTab(QTabWidget* tabs, QWidget* page)
{
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {},
                      tabs->tabBar()->tabRect(tabs->indexOf(page)).center());
    ASSERT_EQ(tabs->currentWidget(), page);
}

// The widget's inside, its frame left out, in the coordinates of the window's screenshot.
QRect Inside(const QWidget* window, const QWidget* widget)
{
    return AreaIn(window, widget).adjusted(3, 3, -3, -3);
}

TEST_F(GameConfigPageScreen, TheChosenConfigurationIsDrawnWholeOnBothInnerPages)
{
    // Written as the editor writes it: the settings window reads the configurations' files.
    qte_game_cfg_s* config = QTE_CreateGameConfig("configs/hl.cfg", "Half-Life");
    strcpy(config->m_szGamePath, "/games/Half-Life/");
    strcpy(config->m_szGameExePath, "/games/Half-Life/hl.exe");
    strcpy(config->m_szModName, "valve");
    // The record's empty lists give way to lists of one.
    free(config->m_pszFGDFiles);
    free(config->m_pBuildPrograms);
    config->m_iFGDCount = 1;
    config->m_pszFGDFiles = static_cast<char**>(calloc(1, sizeof(char*)));
    config->m_pszFGDFiles[0] = strdup("/games/Half-Life/valve/halflife.fgd");
    config->m_iBuildProgramCount = 1;
    config->m_pBuildPrograms = static_cast<qte_build_program_s*>(calloc(1, sizeof(qte_build_program_s)));
    strcpy(config->m_pBuildPrograms[0].m_szAlias, "$csg");
    strcpy(config->m_pBuildPrograms[0].m_szDescription, "CSG");
    strcpy(config->m_pBuildPrograms[0].m_szPath, "/tools/hlcsg");
    ASSERT_TRUE(QTE_UpdateConfig(config));
    QTE_FreeGameConfigs();

    TQteConfigForm form(window.get());
    form.show();
    ASSERT_TRUE(WaitForExposed(&form));
    ClickTab(form.Tabs, form.tsGameConfigs);
    ASSERT_EQ(form.cbGameCfg->currentText(), "Half-Life");

    ClickTab(form.pcGameConfig, form.tsGameCFGPlugins);
    QImage shot = ScreenOf(&form);
    for (QLineEdit* edit : {form.edGamePath, form.edModName, form.edWorldSize})
    {
        EXPECT_TRUE(edit->isEnabled()) << edit->objectName().toStdString();
        EXPECT_GT(InkIn(shot, Inside(&form, edit)), TEXT_INK)
            << edit->objectName().toStdString() << " " << SaveScreenshot(shot, "game_config_main");
    }
    EXPECT_EQ(Lines(CutTexts(form.tsGameCFGPlugins)), "") << SaveScreenshot(shot, "game_config_main");
    EXPECT_EQ(Lines(OverlappingControls(form.tsGameCFGPlugins)), "");

    ClickTab(form.pcGameConfig, form.tsGameCFGFiles);
    shot = ScreenOf(&form);
    const QRect fgdLine = form.lbFGDPaths->visualItemRect(form.lbFGDPaths->item(0))
                              .translated(form.lbFGDPaths->viewport()->mapTo(&form, QPoint(0, 0)))
                              .intersected(Inside(&form, form.lbFGDPaths));
    EXPECT_GT(InkIn(shot, fgdLine), TEXT_INK) << SaveScreenshot(shot, "game_config_files");
    // The program's row under the grid's title row: its alias, description and path each drawn.
    for (int column = 0; column < 3; ++column)
    {
        const QRect cell = form.sgBuildPrograms->visualItemRect(form.sgBuildPrograms->item(0, column))
                               .translated(form.sgBuildPrograms->viewport()->mapTo(&form, QPoint(0, 0)))
                               .adjusted(2, 2, -2, -2);
        EXPECT_GT(InkIn(shot, cell), TEXT_INK / 4)
            << "column " << column << " " << SaveScreenshot(shot, "game_config_files");
    }
    EXPECT_EQ(Lines(CutTexts(form.tsGameCFGFiles)), "") << SaveScreenshot(shot, "game_config_files");
    EXPECT_EQ(Lines(OverlappingControls(form.tsGameCFGFiles)), "");
    form.close();
}
} // namespace
