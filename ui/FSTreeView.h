#pragma once

#include <QByteArray>
#include <QString>

class QListWidget;
class QListWidgetItem;
class QTreeWidget;
struct QTE_FSNode;

// The browsers' folder tree and file list over a QTE_FSNode tree.

// Empties the tree and shows the root's folders, each item carrying its node; files directly in the root
// get no item.
void QTE_ShowFSTree(QTreeWidget* tree, const QTE_FSNode& root);
// Refills the list with the full paths of the selected folder's files that contain the filter (with the
// same case; every file for an empty filter), each item carrying the path's bytes. Nothing without a
// selected folder.
void QTE_ListFolderFiles(QListWidget* list, const QTreeWidget* tree, const QString& filter);
// The path bytes a list item carries.
QByteArray QTE_ListedPath(const QListWidgetItem* item);
