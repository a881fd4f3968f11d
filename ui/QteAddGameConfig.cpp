/*
 * Collects a configuration name and an optional file name, and on OK creates the game
 * configuration. It gives the configuration the options' default texture, export and render
 * plug-ins, writes it through QTE_UpdateConfig and refreshes the settings window's configuration
 * box. Each showing clears both fields; Cancel closes without creating anything.
 */
#include "ui/QteAddGameConfig.h"

#include "core/AppFiles.h"
#include "core/EditorOptions.h"
#include "core/PromptService.h"
#include "document/GameConfig.h"
#include "plugin_host/PluginLists.h"
#include "ui/FormControls.h"
#include "ui/GameConfigWizardSteps.h"
#include "ui/QteConfigForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <string>

TQteAddGameConfig* qteAddGameConfig = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 419;
constexpr int CLIENT_HEIGHT = 164;
} // namespace

TQteAddGameConfig::TQteAddGameConfig(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteAddGameConfig");
    setWindowTitle(QString::fromUtf8("Добавить конфигурацию"));
    // Stays on top of other windows while open.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    QTE_FormControl<QLabel>(this, "lbConfigName", {8, 8, CLIENT_WIDTH - 16, 16}, "Имя конфигурации:");
    edConfigName = QTE_FormControl<QLineEdit>(this, "edConfigName", {8, 26, CLIENT_WIDTH - 16, 21});
    auto* fileCaption =
        QTE_FormControl<QLabel>(this, "lbConfigFileName", {8, 54, CLIENT_WIDTH - 16, 32},
                                "Имя файла конфигурации,без расширения(оставьте пустое если не важно):");
    fileCaption->setWordWrap(true);
    edConfigFileName = QTE_FormControl<QLineEdit>(this, "edConfigFileName", {8, 88, CLIENT_WIDTH - 16, 21});
    btOk = QTE_FormControl<QPushButton>(this, "btOk", {CLIENT_WIDTH - 170, 128, 75, 25}, "Ок");
    btCancel = QTE_FormControl<QPushButton>(this, "btCancel", {CLIENT_WIDTH - 83, 128, 75, 25}, "Отмена");
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    qteAddGameConfig = this;
}

TQteAddGameConfig::~TQteAddGameConfig()
{
    if (qteAddGameConfig == this)
        qteAddGameConfig = nullptr;
}

// Probing goes in order: with config0000 and config0001 present the result is
// "configs/config0002.cfg". The static buffer is overwritten by the next call, so btOkClick copies
// it into a string at once.
const char* TQteAddGameConfig::NextFreeConfigName()
{
    static char name[32];
    for (int number = 0; number < 9999; ++number)
    {
        snprintf(name, sizeof(name), "configs/config%04d.cfg", number);
        // Opening for reading serves only as an existence test; a file that opens is closed and
        // the next number tried.
        FILE* file = QTE_OpenAppFile(name, "r");
        if (!file)
            return name;
        fclose(file);
    }
    snprintf(name, sizeof(name), "configs/out.dat");
    return name;
}

void TQteAddGameConfig::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // Runs at every showing, so a reopened dialog never keeps the last typed names.
    FormShow();
}

void TQteAddGameConfig::FormShow()
{
    edConfigName->clear();
    edConfigFileName->clear();
    // Each showing starts at the name, not at the button clicked the last time.
    edConfigName->setFocus();
}

void TQteAddGameConfig::btOkClick()
{
    const std::string name = edConfigName->text().toStdString();
    // An empty name shows an error and leaves the dialog open, with no configuration created.
    if (name.empty())
    {
        QTE_GetPromptService().ShowMessage("Введите имя конфигурации!", "Ошибка",
                                           QTE_PromptService::ICON_ERROR);
        return;
    }
    const std::string typedFileName = edConfigFileName->text().toStdString();
    // A typed name too long for the record keeps its extension, so that the file is loaded again.
    const std::string fileName =
        typedFileName.empty() ? NextFreeConfigName() : QTE_ConfigFileNameFromTyped(typedFileName);
    qte_game_cfg_s* config = QTE_CreateGameConfig(fileName.c_str(), name.c_str());
    // The default plug-ins go into the file as well: the page shows the new configuration's own
    // plug-ins, which are those its file names.
    config->m_uidTextureLoader =
        QTE_FirstPluginIdentity(g_TexturePlugins, EditorOptions.m_szDefaultTexturesPlugin);
    // The export plug-ins are listed on the spot, while textures and renderers use the global
    // lists.
    TPluginList exporters;
    QTE_ListMapExporters(exporters);
    config->m_uidMapExporter = QTE_FirstPluginIdentity(exporters, EditorOptions.m_szDefaultExportPlugin);
    config->m_uidRenderEngine =
        QTE_FirstPluginIdentity(g_RenderPlugins, EditorOptions.m_szDefaultRenderPlugin);
    QTE_UpdateConfig(config);
    // The settings window, when it exists, refills its box, which then chooses the last
    // configuration.
    if (qteConfigForm)
        qteConfigForm->FillGameConfigs();
    accept();
}

void TQteAddGameConfig::btCancelClick()
{
    // Nothing is created or written.
    reject();
}
