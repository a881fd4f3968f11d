#pragma once

#include "plugin_host/PluginLists.h"

#include <cstdint>
#include <string>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QString;
class QTableWidget;

// What the settings window's configuration page and the configuration wizard both do with their
// controls.

// The executables of a Windows game, and any program here.
constexpr const char* QTE_PROGRAM_FILTER = "Программы|*.exe;*";
// Game data files whatever the letter case of their extension.
constexpr const char* QTE_FGD_FILTER = "Game Data File|*.[fF][gG][dD]";
// The text of a plug-in box before anything is chosen.
constexpr const char* QTE_CHOOSE_TEXT = "<Выберите...>";

// Empties the box and lists "<Нет>" (identity 0) and then each plug-in's description carrying its
// identity; nothing is chosen.
void QTE_FillPluginChoices(QComboBox* box, const TPluginList& plugins);
// The plug-in identity of the box's chosen entry; 0 without one.
uint32_t QTE_ChosenPluginIdentity(const QComboBox* box);
// With an entry chosen, the settings of the plug-ins carrying its identity, in list order, until one has
// them; true when that one stored a changed configuration.
bool QTE_ConfigureChosenPlugin(const QComboBox* box, const TPluginList& plugins);
// The user's editor for a text file, without a shell: $VISUAL, $EDITOR, or the desktop's opener.
void QTE_OpenInTextEditor(const std::string& path);

// Build-program grids: cells written and read, and the top row of the selection (the current row
// without a selection, -1 without either). A cell written from a configuration's bytes reads back
// those bytes while its text is unchanged (QTE_StoredText).
void QTE_SetGridCell(QTableWidget* grid, int row, int column, const QString& text);
void QTE_SetGridCellBytes(QTableWidget* grid, int row, int column, const char* bytes);
std::string QTE_GridCellText(const QTableWidget* grid, int row, int column);
int QTE_TopSelectedRow(const QTableWidget* grid);

// FGD lists: an entry shown from a configuration's bytes reads back those bytes while its text is
// unchanged; an entry the user added reads as its UTF-8 text.
void QTE_AddListItemBytes(QListWidget* list, const char* bytes);
std::string QTE_ListItemText(const QListWidgetItem* item);
