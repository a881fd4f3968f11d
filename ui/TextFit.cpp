/*
 * Widens controls whose fixed layout left their text too little room, and never narrows them. The
 * combo box asks its style for the whole control's size around the text, and the table takes each
 * header section's size hint.
 */
#include "ui/TextFit.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <algorithm>

void QTE_FitComboToText(QComboBox* box, const QString& text)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.currentText = text;
    const QSize contents(box->fontMetrics().horizontalAdvance(text), box->fontMetrics().height());
    const QSize needed = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, box);
    // std::max keeps any larger minimum already set, so calling this once per candidate text
    // leaves the box as wide as the widest one.
    box->setMinimumWidth(std::max(box->minimumWidth(), needed.width()));
}

void QTE_FitColumnsToTitles(QTableWidget* table)
{
    QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column < table->columnCount(); ++column)
        table->setColumnWidth(column, std::max(table->columnWidth(column), header->sectionSizeHint(column)));
}
