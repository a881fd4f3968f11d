#include "ui/QteConfigForm.h"

#include "document/GameConfig.h"
#include "ui/DisplayText.h"
#include "ui/FormControls.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>

namespace
{
constexpr int DEFAULT_WORLD_SIZE = 8192;
constexpr float SMALLEST_TEXTURE_SCALE = 0.0001f;

void FillGameConfigsOfTheForm()
{
    if (qteConfigForm)
        qteConfigForm->FillGameConfigs();
}
} // namespace

void TQteConfigForm::BuildGameConfigsPage()
{
    tsGameConfigs = QTE_FormPage(Tabs, "tsGameConfigs", "Игровые конфигурации");
    pcGameConfig = new QTabWidget(tsGameConfigs);
    pcGameConfig->setObjectName("pcGameConfig");
    pcGameConfig->setGeometry(4, 4, 612, 540);
    tsGameCFGPlugins = QTE_FormPage(pcGameConfig, "tsGameCFGPlugins", "Основное");
    lbGameCfg = new QLabel(QString::fromUtf8("Конфигурация для:"), tsGameCFGPlugins);
    lbGameCfg->setObjectName("lbGameCfg");
    lbGameCfg->move(8, 12);
    lbGameCfg->adjustSize();
    cbGameCfg = new QComboBox(tsGameCFGPlugins);
    cbGameCfg->setObjectName("cbGameCfg");
    // The list starts after its title, however wide the font makes that.
    cbGameCfg->setGeometry(std::max(112, lbGameCfg->geometry().right() + 5), 8, 300, 21);

    connect(cbGameCfg, &QComboBox::currentIndexChanged, this, [this](int index) { m_iChosenConfig = index; });
    connect(cbGameCfg, &QComboBox::activated, this, [this] { cbGameCfgChange(); });
}

void TQteConfigForm::LoadGameConfigs()
{
    QTE_SetGameConfigListRefresh(FillGameConfigsOfTheForm);
    QTE_ReloadGameConfigs();
}

void TQteConfigForm::ForgetGameConfigs()
{
    QTE_SetGameConfigListRefresh(nullptr);
}

void TQteConfigForm::FillGameConfigs()
{
    cbGameCfg->clear();
    for (qte_game_cfg_s* config : g_GameConfigs)
        cbGameCfg->addItem(QTE_DisplayText(config->m_szGameName),
                           QVariant::fromValue(static_cast<void*>(config)));
    if (cbGameCfg->count() == 0)
        return;
    cbGameCfg->setCurrentIndex(cbGameCfg->count() - 1);
    cbGameCfgChange();
}

void TQteConfigForm::cbGameCfgChange()
{
    if (void* config = cbGameCfg->currentData().value<void*>())
        ShowGameConfig(static_cast<qte_game_cfg_s*>(config));
}

void TQteConfigForm::ShowGameConfig(qte_game_cfg_s* config)
{
    if (config->m_iGridSize == 0)
        config->m_iGridSize = DEFAULT_WORLD_SIZE;
    if (config->m_fDefaultTextureScale < SMALLEST_TEXTURE_SCALE)
        config->m_fDefaultTextureScale = 1.0f;
    if (config->m_iDefaultLightmapScale < 1)
        config->m_iDefaultLightmapScale = 1;
}
