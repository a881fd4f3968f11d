#pragma once

#include "ui/FormPlacement.h"

#include <QStringList>

#include <string>

class QLabel;
class QPushButton;
class QTableWidget;
struct qte_game_cfg_s;
struct qte_select_categorized_request_s;

// A plug-in's folders or files, each bound to one game configuration or to all of them, edited on its
// behalf. The configuration column shows "#) Все" or the configuration's position in the list (from 1),
// ") " and its game name. No OK or Cancel: closing the window takes the rows as they stand.
class TQteFileSelectFormCategorized : public QTE_CentredDialog
{
public:
    explicit TQteFileSelectFormCategorized(QWidget* mainForm = nullptr);
    ~TQteFileSelectFormCategorized() override;

    QLabel* lbNoteText;
    // Key "Файл" and value "Конфигурация"; the header is the title row.
    QTableWidget* vlItems;
    QPushButton* btAdd;
    QPushButton* btRemove;

    // Shows the request's entries in order, then rebuilds them in place from the rows with a path, and
    // answers the row count, title row included.
    int Execute(qte_select_categorized_request_s* request);
    // The configuration's position in the configuration list; -1 when it is not there.
    static int GameConfigIndex(const qte_game_cfg_s* config);
    // "#) Все" and one line per configuration of the list.
    static QStringList vlItemsGetPickList();
    void btAddClick();
    void btRemoveClick();

private:
    // A row at the current row (after the last without one).
    void InsertRow(const QString& path, const QString& configuration);

    bool m_bFolders = false;
    std::string m_Filter;
};

extern TQteFileSelectFormCategorized* qteFileSelectFormCategorized;
