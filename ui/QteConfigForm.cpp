#include "ui/QteConfigForm.h"

#include "document/GameConfig.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginLists.h"
#include "plugins/plugin_api/PluginExports.h"
#include "ui/DisplayText.h"
#include "ui/TextFit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <iterator>

TQteConfigForm* qteConfigForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 626;
constexpr int CLIENT_HEIGHT = 580;

// The plug-in table's columns after the description: caption and the capability bit it shows.
struct CapabilityColumn
{
    const char* caption;
    int32_t bit;
};
constexpr CapabilityColumn CAPABILITY_COLUMNS[] = {
    {"Текстуры", QTE_PLUGIN_CAP_TEXTURE_LOADER}, {"Импорт", QTE_PLUGIN_CAP_LOADS_MAPS},
    {"Экспорт", QTE_PLUGIN_CAP_SAVES_MAPS},      {"Рендер", QTE_PLUGIN_CAP_RENDER_ENGINE},
    {"С.И.", QTE_PLUGIN_CAP_GAME_SIMULATION},
};
constexpr int PLUGIN_COLUMN_WIDTHS[] = {208, 100, 101, 62, 60, 64};

QWidget* Page(QTabWidget* tabs, const char* name, const char* caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, QString::fromUtf8(caption));
    return page;
}

void FillGameConfigsOfTheForm()
{
    if (qteConfigForm)
        qteConfigForm->FillGameConfigs();
}
} // namespace

TQteConfigForm::TQteConfigForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteConfigForm");
    setWindowTitle("Настройки");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName("Tabs");
    Tabs->setGeometry(0, 0, CLIENT_WIDTH, CLIENT_HEIGHT);
    tsGameConfigs = Page(Tabs, "tsGameConfigs", "Игровые конфигурации");
    pcGameConfig = new QTabWidget(tsGameConfigs);
    pcGameConfig->setObjectName("pcGameConfig");
    pcGameConfig->setGeometry(4, 4, 612, 540);
    tsGameCFGPlugins = Page(pcGameConfig, "tsGameCFGPlugins", "Основное");
    lbGameCfg = new QLabel(QString::fromUtf8("Конфигурация для:"), tsGameCFGPlugins);
    lbGameCfg->setObjectName("lbGameCfg");
    lbGameCfg->move(8, 12);
    lbGameCfg->adjustSize();
    cbGameCfg = new QComboBox(tsGameCFGPlugins);
    cbGameCfg->setObjectName("cbGameCfg");
    // The list starts after its title, however wide the font makes that.
    cbGameCfg->setGeometry(std::max(112, lbGameCfg->geometry().right() + 5), 8, 300, 21);
    CreateGameConfigPage();

    tsPlugins = Page(Tabs, "tsPlugins", "Плагины");
    sgPluginsList = new QTableWidget(tsPlugins);
    sgPluginsList->setObjectName("sgPluginsList");
    sgPluginsList->setGeometry(4, 4, 612, 500);
    sgPluginsList->setColumnCount(static_cast<int>(std::size(PLUGIN_COLUMN_WIDTHS)));
    for (int column = 0; column < sgPluginsList->columnCount(); ++column)
        sgPluginsList->setColumnWidth(column, PLUGIN_COLUMN_WIDTHS[column]);
    sgPluginsList->verticalHeader()->hide();
    sgPluginsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList header{QString::fromUtf8("Название")};
    for (const CapabilityColumn& column : CAPABILITY_COLUMNS)
        header << QString::fromUtf8(column.caption);
    sgPluginsList->setHorizontalHeaderLabels(header);
    sgPluginsList->setRowCount(1);
    QTE_FitColumnsToTitles(sgPluginsList);

    connect(cbGameCfg, &QComboBox::currentIndexChanged, this, [this](int index) { m_iChosenConfig = index; });
    connect(cbGameCfg, &QComboBox::activated, this, [this] { cbGameCfgChange(); });

    qteConfigForm = this;
    QTE_SetGameConfigListRefresh(FillGameConfigsOfTheForm);
    QTE_ReloadGameConfigs();
}

TQteConfigForm::~TQteConfigForm()
{
    if (qteConfigForm != this)
        return;
    QTE_SetGameConfigListRefresh(nullptr);
    qteConfigForm = nullptr;
}

void TQteConfigForm::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    FillGameConfigPluginChoices();
    ShowChosenGameConfig();
    UpdateFgdListExtent();
    restartNeeded = false;
    m_bShown = true;
}

void TQteConfigForm::hideEvent(QHideEvent* event)
{
    m_bShown = false;
    QTE_CentredDialog::hideEvent(event);
}

void TQteConfigForm::FillPluginGrid()
{
    // The row below the last plug-in stays empty, as the grid starts with one.
    sgPluginsList->clearContents();
    sgPluginsList->setRowCount(1);
    for (QTE_BasicPlugin* plugin : g_AllPlugins)
    {
        const int row = sgPluginsList->rowCount() - 1;
        sgPluginsList->setItem(row, 0, new QTableWidgetItem(QTE_DisplayText(plugin->m_szDescription)));
        for (int i = 0; i < static_cast<int>(std::size(CAPABILITY_COLUMNS)); ++i)
        {
            const bool can = (plugin->m_iCaps & CAPABILITY_COLUMNS[i].bit) != 0;
            sgPluginsList->setItem(row, i + 1, new QTableWidgetItem(QString::fromUtf8(can ? "Да" : "Нет")));
        }
        sgPluginsList->setRowCount(row + 2);
    }
}
