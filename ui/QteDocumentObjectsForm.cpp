/*
 * Lays out a fixed 826 × 490 window with two count labels over a read-only table and refills them
 * from the active document on every show: showEvent calls FormShow before the base class shows the
 * window. QTE_TableOfDocumentObjects supplies the count texts and one string per cell, and the
 * header titles come from QTE_DOCUMENT_OBJECTS_HEADER.
 */
#include "ui/QteDocumentObjectsForm.h"

#include "core/ActiveDocument.h"
#include "ui/DisplayText.h"
#include "ui/DocumentObjectsTable.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

TQteDocumentObjectsForm* qteDocumentObjectsForm = nullptr;

namespace
{
// Pixel widths by column; they add up to 797, inside the 810-wide table (826 - 16).
constexpr int COLUMN_WIDTHS[QTE_DocumentObjectsTable::COLUMN_COUNT] = {58, 91, 107, 111, 118, 108, 117, 87};
} // namespace

TQteDocumentObjectsForm::TQteDocumentObjectsForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteDocumentObjectsForm");
    setWindowTitle("Объекты документа");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    lbTotalObjects = new QLabel("Все объектов:", this);
    lbTotalObjects->setObjectName("lbTotalObjects");
    lbTotalObjects->setGeometry(8, 8, 400, 16);
    lbSelected = new QLabel("Выделено:", this);
    lbSelected->setObjectName("lbSelected");
    lbSelected->setGeometry(8, 28, 400, 16);

    sgDocumentObjects = new QTableWidget(this);
    sgDocumentObjects->setObjectName("sgDocumentObjects");
    // The table starts 50 down and leaves an 8-pixel margin at the right and bottom: 490 - 58 =
    // 432 high, ending at 482.
    sgDocumentObjects->setGeometry(8, 50, CLIENT_WIDTH - 16, CLIENT_HEIGHT - 58);
    sgDocumentObjects->setColumnCount(QTE_DocumentObjectsTable::COLUMN_COUNT);
    // Cells cannot be edited in place; the table only shows data.
    sgDocumentObjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // No fixed column: the header row is the only fixed part.
    sgDocumentObjects->verticalHeader()->hide();
    for (int column = 0; column < QTE_DocumentObjectsTable::COLUMN_COUNT; ++column)
        sgDocumentObjects->setColumnWidth(column, COLUMN_WIDTHS[column]);

    qteDocumentObjectsForm = this;
}

TQteDocumentObjectsForm::~TQteDocumentObjectsForm()
{
    if (qteDocumentObjectsForm == this)
        qteDocumentObjectsForm = nullptr;
}

void TQteDocumentObjectsForm::showEvent(QShowEvent* event)
{
    FormShow();
    QTE_CentredDialog::showEvent(event);
}

void TQteDocumentObjectsForm::FormShow()
{
    const QTE_Document* document = QTE_GetActiveDocument();
    if (!document)
        return;
    const QTE_DocumentObjectsTable table = QTE_TableOfDocumentObjects(*document);
    lbTotalObjects->setText(QString::fromStdString(table.totalText));
    lbSelected->setText(QString::fromStdString(table.selectedText));

    QStringList header;
    for (const char* text : QTE_DOCUMENT_OBJECTS_HEADER)
        header << QString::fromUtf8(text);
    // clearContents drops the old items but not the row count, which is set next; the header
    // labels are written again each time.
    sgDocumentObjects->clearContents();
    sgDocumentObjects->setHorizontalHeaderLabels(header);
    // A row per object, then the one empty row the grid keeps below them.
    sgDocumentObjects->setRowCount(static_cast<int>(table.rows.size()) + 1);
    // Each cell gets a new item owned by the table; the extra last row stays without items.
    for (int row = 0; row < static_cast<int>(table.rows.size()); ++row)
    {
        for (int column = 0; column < QTE_DocumentObjectsTable::COLUMN_COUNT; ++column)
            sgDocumentObjects->setItem(
                row, column, new QTableWidgetItem(QTE_DisplayText(table.rows[row][column].c_str())));
    }
}
