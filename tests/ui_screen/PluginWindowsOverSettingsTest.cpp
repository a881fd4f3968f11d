// The windows a plug-in's settings open from the settings window (the texture plug-in's file list, the
// message of a plug-in without settings) belong to the settings window while they show, so that a window
// manager keeps them over it instead of raising the main window over it, and they draw their controls
// while the settings window behind them stays drawn, under a window manager as a user has one.
#include "BuildPaths.h"
#include "document/GameConfig.h"
#include "plugin_host/PluginApiTable.h"
#include "plugin_host/PluginListDialogs.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/ListedPlugins.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/OneColourTexturePack.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/LateWindowManager.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "tests/ui_screen/ShellScreen.h"
#include "ui/QtPluginListDialogs.h"
#include "ui/QtPromptService.h"
#include "ui/QteConfigForm.h"
#include "ui/QteSelectFilesForm.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace
{
// Pixels of text on a control, well above the few a frame or a cursor leaves.
constexpr int CONTROL_TEXT_INK = 40;
constexpr uint32_t MAP_EXPORTER_UID = 0x5e7;

class PluginWindowsOverSettings : public ShellScreen
{
protected:
    PluginWindowsOverSettings()
    {
        QTE_FillPluginApi();
        QTE_SetPluginListDialogs(&listDialogs);
        QTE_SetPromptService(&dialogs);
        plugins.Add(g_TexturePlugins, WAD3_PLUGIN_UID, "Загрузчик Half-life WAD3(Ruvick.dll)",
                    QTE_PROGRAM_DIR "/plugins/Ruvick.so");
        // A map-format plug-in: it has no settings of its own.
        plugins.Add(g_ExportPlugins, MAP_EXPORTER_UID, "Экспортер", QTE_PROGRAM_DIR "/plugins/Kelbor.so");
        // Written as the editor writes it: the settings window reads the configurations' files.
        qte_game_cfg_s* config = QTE_CreateGameConfig("configs/hl.cfg", "Half-Life");
        config->m_uidTextureLoader = WAD3_PLUGIN_UID;
        config->m_uidMapExporter = MAP_EXPORTER_UID;
        EXPECT_TRUE(QTE_UpdateConfig(config));
        QTE_FreeGameConfigs();
        app.dir().write("plugins/cfg/ruvick.cfg",
                        "dir \"/games/hl/valve/halflife.wad\"\nuse_in_cfg \"configs/hl.cfg\"\n");
    }
    ~PluginWindowsOverSettings() override
    {
        QTE_SetPromptService(&prompts);
        QTE_SetPluginListDialogs(nullptr);
        QTE_FreeGameConfigs();
    }

    // The window belongs to the settings window and shows its controls' texts and the list's line; the
    // settings window's own button below it is still drawn.
    static void ExpectDrawnOverSettings(QWidget* shown, TQteConfigForm& settings,
                                        const std::vector<QWidget*>& controls, const char* name)
    {
        EXPECT_TRUE(WaitForExposed(shown)) << name;
        EXPECT_EQ(shown->windowHandle()->transientParent(), settings.windowHandle()) << name;
        const QImage shot = ScreenOf(shown);
        for (QWidget* control : controls)
            EXPECT_GT(InkIn(shot, AreaIn(shown, control)), CONTROL_TEXT_INK)
                << name << " " << control->objectName().toStdString() << " " << SaveScreenshot(shot, name);
        const QImage behind = ScreenOf(&settings);
        EXPECT_GT(InkIn(behind, AreaIn(&settings, settings.btApplyChanges)), CONTROL_TEXT_INK)
            << name << " " << SaveScreenshot(behind, (std::string(name) + "_settings").c_str());
    }

    QTE_QtPromptService dialogs;
    QTE_QtPluginListDialogs listDialogs;
    ListedPlugins plugins;
    TQteSelectFilesForm* files = new TQteSelectFilesForm(window.get());
};

TEST_F(PluginWindowsOverSettings,
       TheFileListAndTheNoSettingsMessageShowOverTheSettingsWindowWithTheirControls)
{
    const LateWindowManager manager;
    ASSERT_TRUE(manager.active());
    TQteConfigForm settings(nullptr);
    bool listShown = false;
    bool messageShown = false;
    WhenModalShown(
        [&](QWidget* modal)
        {
            EXPECT_EQ(modal, &settings);
            EXPECT_TRUE(WaitForExposed(&settings));
            WhenModalShown(
                [&](QWidget* list)
                {
                    listShown = list == files;
                    EXPECT_EQ(files->windowTitle(), "Папки из которых будут загружены текстуры");
                    EXPECT_EQ(files->lbFiles->count(), 1);
                    ExpectDrawnOverSettings(
                        files, settings, {files->lbNoteText, files->lbFiles, files->btAdd, files->btRemove},
                        "plugin_file_list");
                    QTest::keyClick(list, Qt::Key_Escape);
                });
            Click(settings.btConfigTexturePlugin);
            // The main window's form again once it is closed.
            EXPECT_EQ(files->parentWidget(), window.get());

            WhenModalShown(
                [&](QWidget* shown)
                {
                    auto* box = qobject_cast<QMessageBox*>(shown);
                    messageShown = box && box->text() == "Этот плагин не имеет настроек";
                    if (messageShown)
                        ExpectDrawnOverSettings(
                            box, settings,
                            {box->findChild<QLabel*>("qt_msgbox_label"), box->button(QMessageBox::Ok)},
                            "no_settings_message");
                    QTest::keyClick(shown, Qt::Key_Escape);
                });
            Click(settings.btConfigMapExporter);
            // Whatever closing asks is answered by the script.
            QTE_SetPromptService(&prompts);
            settings.close();
        });
    window->miConfigClick();
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(messageShown);
}
} // namespace
