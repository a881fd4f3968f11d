/*
 * Fills Qt tree and list widgets from a QTE_FSNode tree, storing node pointers in tree items and
 * path bytes in list items so that a selection maps back to the data.
 */
#include "ui/FSTreeView.h"

#include "ui/DisplayText.h"
#include "ui/FSNode.h"

#include <QListWidget>
#include <QTreeWidget>

namespace
{
void AddFolders(QTreeWidgetItem* parent, const QTE_FSNode& node)
{
    for (const auto& child : node.children)
    {
        auto* item = new QTreeWidgetItem(parent, {QTE_DisplayText(child->name)});
        // The pointer is stored as an integer; it stays valid only while the node tree outlives
        // the widget's items.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(child.get())));
        AddFolders(item, *child);
    }
}

const QTE_FSNode* SelectedFolder(const QTreeWidget* tree)
{
    const QTreeWidgetItem* item = tree->currentItem();
    // A current item that is not selected counts as no folder.
    if (!item || !item->isSelected())
        return nullptr;
    return reinterpret_cast<const QTE_FSNode*>(item->data(0, Qt::UserRole).value<quintptr>());
}
} // namespace

void QTE_ShowFSTree(QTreeWidget* tree, const QTE_FSNode& root)
{
    tree->clear();
    AddFolders(tree->invisibleRootItem(), root);
}

void QTE_ListFolderFiles(QListWidget* list, const QTreeWidget* tree, const QString& filter)
{
    const QTE_FSNode* folder = SelectedFolder(tree);
    // Without a selected folder the list keeps its old contents.
    if (!folder)
        return;
    list->clear();
    for (const std::string& path : folder->files)
    {
        const QString text = QTE_DisplayText(path.c_str());
        if (!filter.isEmpty() && !text.contains(filter, Qt::CaseSensitive))
            continue;
        auto* item = new QListWidgetItem(text, list);
        // The stored bytes are kept, not the display text, so the path comes back exactly as
        // stored rather than as shown.
        item->setData(Qt::UserRole, QByteArray::fromStdString(path));
    }
}

QByteArray QTE_ListedPath(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toByteArray();
}
