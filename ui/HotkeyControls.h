#pragma once

#include "core/HotkeySettings.h"

#include <QTableWidget>
#include <QTreeWidget>

#include <vector>

// The settings window's hotkey controls, as the hotkey tree's fillers see them.

// The groups: each item carries its group node.
class QTE_HotkeyGroupTree : public QTreeWidget, public QTE_HotkeyTreeView
{
public:
    explicit QTE_HotkeyGroupTree(QWidget* parent);

    void Clear() override;
    int AddItem(int parent, const char* caption, qteHotkeyDescriptor_s* group) override;

    // The group of the selected item; null without a selection or for the top item.
    qteHotkeyDescriptor_s* SelectedGroup() const;

private:
    std::vector<QTreeWidgetItem*> m_Items;
};

// The commands of a group, "Команда" and "Комбинация клавиш"; row r shows display-list entry r.
class QTE_HotkeyKeyTable : public QTableWidget, public QTE_HotkeyKeyList
{
public:
    explicit QTE_HotkeyKeyTable(QWidget* parent);

    void DeleteAllRows() override;
    void AppendRow(const char* key, const char* value) override;

    void SetChordText(int row, const QString& text);
};
