/*
 * Builds the settings window's "Общее" tab and fills its default plug-in choices. BuildGeneralPage
 * puts five groups into one grid: editing options across the top row, the other options and the
 * terrain edit in the left column, the update settings spanning two rows on the right, and the
 * default plug-ins across the whole width. FillDefaultPluginBoxes is a separate step, so the
 * plug-in lists can be loaded before the boxes are filled; each box gets its entries from one
 * plug-in list.
 */
#include "ui/QteConfigForm.h"

#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginLists.h"
#include "ui/ConfigFormControls.h"
#include "ui/DisplayText.h"
#include "ui/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// An editable box: the option is the text, so a plug-in that is not loaded is shown and kept as typed.
QComboBox* PluginBox(QWidget* parent, const char* name)
{
    // The box is editable, but with NoInsert, so typed text is kept as the box's text without
    // being added as a new entry.
    QComboBox* box = QTE_ConfigChoice(parent, name, {});
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Each entry shows the plug-in's description and carries its m_uUID as item data. The box is
// cleared first, so refilling it never duplicates entries.
void FillPluginBox(QComboBox* box, const TPluginList& plugins)
{
    box->clear();
    for (QTE_BasicPlugin* plugin : plugins)
        box->addItem(QTE_DisplayText(plugin->m_szDescription), plugin->m_uUID);
}
} // namespace

void TQteConfigForm::BuildGeneralPage()
{
    tsGeneral = QTE_FormPage(Tabs, "tsGeneral", "Общее");
    auto* layout = new QGridLayout(tsGeneral);

    QGroupBox* editing = QTE_ConfigGroup(tsGeneral, "gbEditing", "Процесс редактирования");
    auto* editingLayout = new QVBoxLayout(editing);
    cbSelectByHandles = QTE_ConfigCheckBox(editing, "cbSelectByHandles", "Выделение брашей за центр");
    cbAutoSelect = QTE_ConfigCheckBox(editing, "cbAutoSelect", "Автоматическое выделение объектов в гизмо");
    cbTextureLocking = QTE_ConfigCheckBox(editing, "cbTextureLocking", "Блокировка наложенных текстур");
    cbIgnoreGroups = QTE_ConfigCheckBox(editing, "cbIgnoreGroups", "Игнорирование групп");
    cbUseNegativeSelectionMask =
        QTE_ConfigCheckBox(editing, "cbUseNegativeSelectionMask", "Использовать негатив как маску выделения");
    cbAutoCreateBrushes =
        QTE_ConfigCheckBox(editing, "cbAutoCreateBrushes", "Автоматическое создание брашей");
    for (QWidget* control : {cbSelectByHandles, cbAutoSelect, cbTextureLocking, cbIgnoreGroups,
                             cbUseNegativeSelectionMask, cbAutoCreateBrushes})
        editingLayout->addWidget(control);
    // The editing group spans both columns of row 0.
    layout->addWidget(editing, 0, 0, 1, 2);

    QGroupBox* others = QTE_ConfigGroup(tsGeneral, "gbGeneralOthers", "Прочее");
    auto* othersLayout = new QVBoxLayout(others);
    cbShowStartupScreen = QTE_ConfigCheckBox(others, "cbShowStartupScreen", "Показывать стартовое окно");
    cbRemindAboutEmptyMap = QTE_ConfigCheckBox(others, "cbRemindAboutEmptyMap", "Напоминать о пустой карте");
    cbUseAutoUICompact =
        QTE_ConfigCheckBox(others, "cbUseAutoUICompact", "Авто включение компактной раскладки");
    for (QWidget* control : {cbShowStartupScreen, cbRemindAboutEmptyMap, cbUseAutoUICompact})
        othersLayout->addWidget(control);
    layout->addWidget(others, 1, 0);

    QGroupBox* updates = QTE_ConfigGroup(tsGeneral, "gbUpdates", "Обновления");
    auto* updatesLayout = new QVBoxLayout(updates);
    cbCheckForUpdates = QTE_ConfigCheckBox(updates, "cbCheckForUpdates", "Проверять обновления при старте");
    edDefaultUpdateURL = QTE_ConfigEdit(updates, "edDefaultUpdateURL", false);
    cbUseProxyServer = QTE_ConfigCheckBox(updates, "cbUseProxyServer", "Использовать прокси-сервер");
    edProxyAdress = QTE_ConfigEdit(updates, "edProxyAdress", false);
    updatesLayout->addWidget(cbCheckForUpdates);
    updatesLayout->addWidget(QTE_ConfigLabel(updates, "URL Пакета обновлений:"));
    updatesLayout->addWidget(edDefaultUpdateURL);
    updatesLayout->addWidget(cbUseProxyServer);
    updatesLayout->addWidget(QTE_ConfigLabel(updates, "Адрес и порт прокси сервера:"));
    updatesLayout->addWidget(edProxyAdress);
    // The updates group covers rows 1 and 2 of the right column, next to the other options and the
    // terrain group.
    layout->addWidget(updates, 1, 1, 2, 1);

    QGroupBox* plugins = QTE_ConfigGroup(tsGeneral, "gbDefaultPlugins", "Плагины по умолчанию:");
    auto* pluginsLayout = new QGridLayout(plugins);
    cbDefaultTexturePlugin = PluginBox(plugins, "cbDefaultTexturePlugin");
    cbDefaultExportPlugin = PluginBox(plugins, "cbDefaultExportPlugin");
    cbDefaultRenderPlugin = PluginBox(plugins, "cbDefaultRenderPlugin");
    cbDefaultGameSim = PluginBox(plugins, "cbDefaultGameSim");
    QTE_ConfigRow(pluginsLayout, plugins, "Плагин текстур:", cbDefaultTexturePlugin);
    QTE_ConfigRow(pluginsLayout, plugins, "Экспортер карт:", cbDefaultExportPlugin);
    QTE_ConfigRow(pluginsLayout, plugins, "Рендер энтитей:", cbDefaultRenderPlugin);
    QTE_ConfigRow(pluginsLayout, plugins, "Симулятор игры:", cbDefaultGameSim);
    pluginsLayout->setColumnStretch(1, 1);
    // The plug-ins' descriptions are long: their boxes take the page's whole width.
    layout->addWidget(plugins, 3, 0, 1, 2);

    QGroupBox* terrain = QTE_ConfigGroup(tsGeneral, "gbTerrain", "Ландшафты");
    auto* terrainLayout = new QGridLayout(terrain);
    edTerrainToolResolution = QTE_ConfigEdit(terrain, "edTerrainToolResolution", true);
    QTE_ConfigRow(terrainLayout, terrain, "Разрешение по умолчанию:", edTerrainToolResolution);
    // Top alignment keeps the terrain group at its natural height instead of letting it stretch to
    // match the updates group beside it.
    layout->addWidget(terrain, 2, 0, Qt::AlignTop);
}

void TQteConfigForm::FillDefaultPluginBoxes()
{
    FillPluginBox(cbDefaultTexturePlugin, g_TexturePlugins);
    TPluginList exporters;
    // The map exporters are gathered into a local list on each call. The other boxes use the
    // global lists directly.
    QTE_ListMapExporters(exporters);
    FillPluginBox(cbDefaultExportPlugin, exporters);
    FillPluginBox(cbDefaultRenderPlugin, g_RenderPlugins);
    FillPluginBox(cbDefaultGameSim, g_GameSimPlugins);
}
