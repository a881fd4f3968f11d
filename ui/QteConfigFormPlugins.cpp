/*
 * Builds the plug-ins tab: a read-only table with each loaded plug-in's description and a yes/no
 * cell per capability, plus a button that opens the selected plug-in's settings. FillPluginGrid
 * walks g_AllPlugins in order, so table row r holds plug-in r; btConfigPluginClick relies on that
 * when it maps the current row back to a plug-in. BuildPluginsPage creates sgPluginsList, so it
 * must run before FillPluginGrid.
 */
#include "ui/QteConfigForm.h"

#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginLists.h"
#include "plugin_host/PluginLoader.h"
#include "plugins/plugin_api/PluginExports.h"
#include "ui/DisplayText.h"
#include "ui/FormControls.h"
#include "ui/GameConfigEditingScope.h"
#include "ui/TextFit.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <iterator>

namespace
{
// The plug-in table's columns after the description: caption and the capability bit it shows.
struct CapabilityColumn
{
    const char* caption;
    int32_t bit;
};
// The entry order sets the order of columns 1–5 after the description column; each entry needs a
// matching width in PLUGIN_COLUMN_WIDTHS.
constexpr CapabilityColumn CAPABILITY_COLUMNS[] = {
    {"Текстуры", QTE_PLUGIN_CAP_TEXTURE_LOADER}, {"Импорт", QTE_PLUGIN_CAP_LOADS_MAPS},
    {"Экспорт", QTE_PLUGIN_CAP_SAVES_MAPS},      {"Рендер", QTE_PLUGIN_CAP_RENDER_ENGINE},
    {"С.И.", QTE_PLUGIN_CAP_GAME_SIMULATION},
};
// The column count is taken from this array, so it must hold 1 + the size of CAPABILITY_COLUMNS
// widths, here the description plus five capabilities.
constexpr int PLUGIN_COLUMN_WIDTHS[] = {208, 100, 101, 62, 60, 64};
} // namespace

void TQteConfigForm::BuildPluginsPage()
{
    tsPlugins = QTE_FormPage(Tabs, "tsPlugins", "Плагины");
    sgPluginsList = new QTableWidget(tsPlugins);
    sgPluginsList->setObjectName("sgPluginsList");
    sgPluginsList->setGeometry(4, 4, 612, 480);
    sgPluginsList->setColumnCount(static_cast<int>(std::size(PLUGIN_COLUMN_WIDTHS)));
    for (int column = 0; column < sgPluginsList->columnCount(); ++column)
        sgPluginsList->setColumnWidth(column, PLUGIN_COLUMN_WIDTHS[column]);
    sgPluginsList->verticalHeader()->hide();
    // Cells cannot be edited, and selection covers one whole row, so currentRow names a single
    // plug-in.
    sgPluginsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgPluginsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgPluginsList->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList header{QString::fromUtf8("Название")};
    for (const CapabilityColumn& column : CAPABILITY_COLUMNS)
        header << QString::fromUtf8(column.caption);
    sgPluginsList->setHorizontalHeaderLabels(header);
    // The grid starts with one empty row; FillPluginGrid keeps this trailing empty row.
    sgPluginsList->setRowCount(1);
    QTE_FitColumnsToTitles(sgPluginsList);

    btConfigPlugin =
        QTE_FormControl<QPushButton>(tsPlugins, "btConfigPlugin", QRect(4, 490, 120, 25), "Настроить");
    // A click opens the settings of the plug-in on the current row.
    connect(btConfigPlugin, &QPushButton::clicked, this, [this] { btConfigPluginClick(); });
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
            // A cell reads yes when the column's bit is set in m_iCaps.
            const bool can = (plugin->m_iCaps & CAPABILITY_COLUMNS[i].bit) != 0;
            sgPluginsList->setItem(row, i + 1, new QTableWidgetItem(QString::fromUtf8(can ? "Да" : "Нет")));
        }
        sgPluginsList->setRowCount(row + 2);
    }
}

void TQteConfigForm::btConfigPluginClick()
{
    // The header is the table's fixed row, so data row r is plug-in r.
    const int row = sgPluginsList->currentRow();
    // No selection (-1) and the trailing empty row both fail this check, so the click does
    // nothing.
    if (row < 0 || static_cast<uint32_t>(row) >= g_AllPlugins.count)
        return;
    // The scope object lives until the method returns, covering the whole configure call.
    QTE_GameConfigEditingScope editing;
    bool storedChange = false;
    QTE_ConfigurePlugin(g_AllPlugins[static_cast<uint32_t>(row)], &storedChange);
    // restartNeeded is only ever set here; a dialog that stores nothing leaves it as it was.
    if (storedChange)
        restartNeeded = true;
}
