/*
 * Provides the settings window's hotkey group tree and command table as Qt widgets that implement
 * the hotkey fillers' interfaces. The tree keeps its items in m_Items in creation order, so the
 * index AddItem returns can name a parent in later calls. Each tree item stores its group pointer
 * in a user-data role for SelectedGroup to read back. The table only grows row by row, and a chord
 * cell can be rewritten later by row.
 */
#include "ui/HotkeyControls.h"

#include "ui/DisplayText.h"

#include <QHeaderView>

namespace
{
constexpr int TREE_INDENT = 19;
constexpr int COMMAND_COLUMN_WIDTH = 150;
constexpr int CHORD_COLUMN_WIDTH = 186;
// The item data role that holds the group pointer, stored as a void*.
constexpr int GROUP_ROLE = Qt::UserRole;
} // namespace

QTE_HotkeyGroupTree::QTE_HotkeyGroupTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setIndentation(TREE_INDENT);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void QTE_HotkeyGroupTree::Clear()
{
    // clear() deletes every item, so m_Items must be emptied with it, or a later AddItem could
    // hang a new item under a deleted parent.
    clear();
    m_Items.clear();
}

int QTE_HotkeyGroupTree::AddItem(int parent, const char* caption, qteHotkeyDescriptor_s* group)
{
    // A parent index that AddItem returned earlier nests the item; a negative or not-yet-issued
    // index makes it top-level. For example, AddItem(-1, ...) returns 0, and AddItem(0, ...) then
    // nests under that item and returns 1.
    QTreeWidgetItem* item = parent >= 0 && static_cast<size_t>(parent) < m_Items.size()
                                ? new QTreeWidgetItem(m_Items[static_cast<size_t>(parent)])
                                : new QTreeWidgetItem(this);
    item->setText(0, QTE_DisplayText(caption));
    item->setData(0, GROUP_ROLE, QVariant::fromValue(static_cast<void*>(group)));
    item->setExpanded(true);
    m_Items.push_back(item);
    return static_cast<int>(m_Items.size()) - 1;
}

qteHotkeyDescriptor_s* QTE_HotkeyGroupTree::SelectedGroup() const
{
    const QTreeWidgetItem* item = currentItem();
    // A current item that is not selected, such as after the selection is cleared, counts as no
    // selection.
    if (!item || !item->isSelected())
        return nullptr;
    // Returns whatever pointer AddItem stored for this item, which may be null.
    return static_cast<qteHotkeyDescriptor_s*>(item->data(0, GROUP_ROLE).value<void*>());
}

QTE_HotkeyKeyTable::QTE_HotkeyKeyTable(QWidget* parent) : QTableWidget(0, 2, parent)
{
    setHorizontalHeaderLabels({QString::fromUtf8("Команда"), QString::fromUtf8("Комбинация клавиш")});
    setColumnWidth(0, COMMAND_COLUMN_WIDTH);
    setColumnWidth(1, CHORD_COLUMN_WIDTH);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void QTE_HotkeyKeyTable::DeleteAllRows()
{
    // clearContents deletes the cells and setRowCount(0) drops the rows, so the next AppendRow
    // starts again at row 0.
    clearContents();
    setRowCount(0);
}

void QTE_HotkeyKeyTable::AppendRow(const char* key, const char* value)
{
    // The new row's index is the count before growing, so rows keep the order of the calls.
    const int row = rowCount();
    setRowCount(row + 1);
    setItem(row, 0, new QTableWidgetItem(QTE_DisplayText(key)));
    setItem(row, 1, new QTableWidgetItem(QTE_DisplayText(value)));
}

void QTE_HotkeyKeyTable::SetChordText(int row, const QString& text)
{
    // A row with no chord cell, including a row out of range, is left alone.
    if (QTableWidgetItem* cell = item(row, 1))
        cell->setText(text);
}
