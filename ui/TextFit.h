#pragma once

class QComboBox;
class QString;
class QTableWidget;

// Controls laid out at fixed sizes grow where their texts need more room than the layout gave them.

// At least as wide as the text needs in the box's edit field, arrow and frame included.
void QTE_FitComboToText(QComboBox* box, const QString& text);
// Each column at least as wide as its title.
void QTE_FitColumnsToTitles(QTableWidget* table);
