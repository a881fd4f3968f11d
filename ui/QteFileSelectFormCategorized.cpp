/*
 * Edits a plug-in configuration's list of paths through a two-column table, each path tied to one
 * game configuration or to all of them. Execute copies the request's caption, prompt and entries
 * into the window and runs it modally. It then clears the plug-in configuration's entries and adds
 * one for each row whose path cell is not empty. The configuration column is text both ways:
 * ConfigurationText writes "n) name" or "#) Все", and ConfigurationOf reads the leading number
 * back into a list entry. The Add button asks for a folder or for files, as the request chose,
 * using the request's filter.
 */
#include "ui/QteFileSelectFormCategorized.h"

#include "core/PromptService.h"
#include "document/GameConfig.h"
#include "plugin_host/PluginConfigFile.h"
#include "plugins/plugin_api/PluginConfig.h"
#include "plugins/plugin_api/SelectRequests.h"
#include "ui/DisplayText.h"
#include "ui/FormControls.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cstdlib>
#include <cstring>
#include <vector>

TQteFileSelectFormCategorized* qteFileSelectFormCategorized = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 623;
constexpr int CLIENT_HEIGHT = 383;
constexpr const char* EVERY_CONFIGURATION = "#) Все";

QString ConfigurationText(const qte_game_cfg_s* config)
{
    // Null means every configuration. A configuration that is not in the list gets position -1 + 1
    // = 0, shown as "0) ...", which reads back as every configuration.
    if (!config)
        return QString::fromUtf8(EVERY_CONFIGURATION);
    return QString("%1) %2")
        .arg(TQteFileSelectFormCategorized::GameConfigIndex(config) + 1)
        .arg(QTE_DisplayText(config->m_szGameName));
}

// A value "#..." binds to every configuration, as does a number outside the list; otherwise the
// configuration at that position.
const qte_game_cfg_s* ConfigurationOf(const std::string& value)
{
    if (value.empty() || value[0] == '#')
        return nullptr;
    // strtol reads only the leading digits: "2) name" gives 2, the second configuration, while
    // text without digits gives 0 and so every configuration.
    const long position = strtol(value.c_str(), nullptr, 10);
    if (position < 1 || position > static_cast<long>(g_GameConfigs.count))
        return nullptr;
    return g_GameConfigs[static_cast<uint32_t>(position - 1)];
}

std::string FieldText(const char* field, size_t size)
{
    // strnlen stops at size, so a field that fills its whole array without a terminator still
    // gives a bounded string.
    return std::string(field, strnlen(field, size));
}

// Value cells are edited in a combo box offering the pick list; a typed value is kept as typed.
class PickListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName("vlItemsPickList");
        // Editable: a value typed in rather than picked from the list is stored as typed and read
        // through ConfigurationOf like the others.
        box->setEditable(true);
        box->addItems(TQteFileSelectFormCategorized::vlItemsGetPickList());
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};
} // namespace

TQteFileSelectFormCategorized::TQteFileSelectFormCategorized(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteFileSelectFormCategorized");
    setWindowTitle(QString::fromUtf8("Настройка файлов"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    lbNoteText = QTE_FormControl<QLabel>(this, "lbNoteText", {8, 4, CLIENT_WIDTH - 16, 32});
    lbNoteText->setWordWrap(true);
    vlItems = QTE_FormControl<QTableWidget>(this, "vlItems", {8, 40, 441, 335});
    vlItems->setColumnCount(2);
    vlItems->setColumnWidth(0, 280);
    vlItems->setColumnWidth(1, 155);
    vlItems->setHorizontalHeaderLabels({QString::fromUtf8("Файл"), QString::fromUtf8("Конфигурация")});
    vlItems->verticalHeader()->hide();
    vlItems->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the configuration column gets the pick-list editor; the path column edits as plain
    // text.
    vlItems->setItemDelegateForColumn(1, new PickListDelegate(vlItems));
    btAdd = QTE_FormControl<QPushButton>(this, "btAdd", {457, 40, 100, 25}, "Добавить...");
    btRemove = QTE_FormControl<QPushButton>(this, "btRemove", {457, 73, 100, 25}, "Удалить");
    connect(btAdd, &QPushButton::clicked, this, [this] { btAddClick(); });
    connect(btRemove, &QPushButton::clicked, this, [this] { btRemoveClick(); });
    qteFileSelectFormCategorized = this;
}

TQteFileSelectFormCategorized::~TQteFileSelectFormCategorized()
{
    if (qteFileSelectFormCategorized == this)
        qteFileSelectFormCategorized = nullptr;
}

int TQteFileSelectFormCategorized::GameConfigIndex(const qte_game_cfg_s* config)
{
    for (uint32_t i = 0; i < g_GameConfigs.count; ++i)
    {
        if (g_GameConfigs[i] == config)
            return static_cast<int>(i);
    }
    return -1;
}

QStringList TQteFileSelectFormCategorized::vlItemsGetPickList()
{
    QStringList lines{QString::fromUtf8(EVERY_CONFIGURATION)};
    for (const qte_game_cfg_s* config : g_GameConfigs)
        lines << ConfigurationText(config);
    return lines;
}

void TQteFileSelectFormCategorized::InsertRow(const QString& path, const QString& configuration)
{
    // With no current row the new row goes last; otherwise it goes before the current row, pushing
    // that row down.
    const int row = vlItems->currentRow() < 0 ? vlItems->rowCount() : vlItems->currentRow();
    vlItems->insertRow(row);
    vlItems->setItem(row, 0, new QTableWidgetItem(path));
    vlItems->setItem(row, 1, new QTableWidgetItem(configuration));
}

int TQteFileSelectFormCategorized::Execute(qte_select_categorized_request_s* request)
{
    setWindowTitle(QString::fromStdString(FieldText(request->caption, sizeof(request->caption))));
    lbNoteText->setText(QString::fromStdString(FieldText(request->prompt, sizeof(request->prompt))));
    vlItems->setRowCount(0);
    qte_plugin_cfg_s* config = request->config;
    if (config)
    {
        // Appended in the entries' order: which folder comes first decides which texture wins.
        for (const qte_plugin_cfg_entry_s* entry : config->entries)
        {
            const int row = vlItems->rowCount();
            vlItems->insertRow(row);
            // A null path shows as an empty cell, and such a row is skipped when the entries are
            // rebuilt.
            vlItems->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(entry->path ? entry->path : "")));
            vlItems->setItem(row, 1, new QTableWidgetItem(ConfigurationText(entry->gameConfig)));
        }
    }
    const qte_file_filter_s& filter = request->filter;
    // The description and the pattern are joined with "|" and passed as they are to OpenFiles.
    m_Filter = FieldText(filter.description, sizeof(filter.description)) + "|" +
               FieldText(filter.pattern, sizeof(filter.pattern));
    m_bFolders = request->folders != 0;
    exec();

    if (config)
    {
        // The entries are rebuilt after exec from the rows as they stand, however the window was
        // closed; rows without a path item or with empty path text are dropped.
        QTE_ClearPluginCfgEntries(config);
        for (int row = 0; row < vlItems->rowCount(); ++row)
        {
            const QTableWidgetItem* key = vlItems->item(row, 0);
            if (!key || key->text().isEmpty())
                continue;
            const QTableWidgetItem* value = vlItems->item(row, 1);
            // A missing configuration cell counts as empty text, and so as every configuration.
            QTE_AddPluginCfgEntry(config, key->text().toUtf8().constData(),
                                  ConfigurationOf(value ? value->text().toStdString() : std::string()));
        }
    }
    // Counts every row, including the ones skipped above, plus 1 for the title row: 3 rows give 4.
    return vlItems->rowCount() + 1;
}

void TQteFileSelectFormCategorized::btAddClick()
{
    QTE_PromptService& prompts = QTE_GetPromptService();
    // One slot for SelectFolder to fill; OpenFiles is given the whole vector.
    std::vector<std::string> chosen(1);
    if (m_bFolders ? !prompts.SelectFolder("Выберите каталог", chosen[0])
                   : !prompts.OpenFiles(m_Filter.c_str(), chosen))
        return;
    // Each path is inserted at the current row and bound to every configuration.
    for (const std::string& path : chosen)
        InsertRow(QString::fromStdString(path), QString::fromUtf8(EVERY_CONFIGURATION));
}

void TQteFileSelectFormCategorized::btRemoveClick()
{
    const QList<QTableWidgetItem*> selected = vlItems->selectedItems();
    // The table allows a single selection, so the first selected item's row is the only selected
    // row; nothing selected removes nothing.
    const int row = selected.isEmpty() ? -1 : selected.front()->row();
    if (row >= 0)
        vlItems->removeRow(row);
}
