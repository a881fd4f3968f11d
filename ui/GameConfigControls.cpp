/*
 * Helpers for the game-configuration pages. Plug-in combo boxes carry each plug-in's identity as
 * item data. An external editor is started without a shell. Grid cells and list items keep the raw
 * bytes they were shown from, so text the user leaves unchanged reads back byte for byte.
 */
#include "ui/GameConfigControls.h"

#include "core/ConsoleOutput.h"
#include "platform/ProgramStart.h"
#include "plugin_host/BasicPlugin.h"
#include "plugin_host/PluginLoader.h"
#include "ui/DisplayText.h"

#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

void QTE_FillPluginChoices(QComboBox* box, const TPluginList& plugins)
{
    box->clear();
    box->setPlaceholderText(QString::fromUtf8(QTE_CHOOSE_TEXT));
    // Identity 0 means no plug-in. The index of -1 set afterwards keeps the placeholder visible
    // until the user picks an entry.
    box->addItem(QString::fromUtf8("<Нет>"), 0u);
    for (QTE_BasicPlugin* plugin : plugins)
        box->addItem(QTE_DisplayText(plugin->m_szDescription), plugin->m_uUID);
    box->setCurrentIndex(-1);
}

uint32_t QTE_ChosenPluginIdentity(const QComboBox* box)
{
    // The placeholder state has no item data, so it maps to 0, the same as "<Нет>".
    return box->currentIndex() < 0 ? 0 : box->currentData().toUInt();
}

bool QTE_ConfigureChosenPlugin(const QComboBox* box, const TPluginList& plugins)
{
    // With nothing chosen, no plug-in is asked, not even one whose identity is 0.
    if (box->currentIndex() < 0)
        return false;
    const uint32_t identity = QTE_ChosenPluginIdentity(box);
    bool storedChange = false;
    for (QTE_BasicPlugin* plugin : plugins)
    {
        // The loop stops at the first plug-in for which QTE_ConfigurePlugin returns true; a false
        // result lets the next plug-in with the same identity try.
        if (plugin->m_uUID == identity && QTE_ConfigurePlugin(plugin, &storedChange))
            break;
    }
    return storedChange;
}

void QTE_OpenInTextEditor(const std::string& path)
{
    // An empty variable counts as unset: VISUAL="" falls through to EDITOR, then to xdg-open.
    const char* editor = getenv("VISUAL");
    if (!editor || !*editor)
        editor = getenv("EDITOR");
    if (!editor || !*editor)
        editor = "xdg-open";
    pid_t child = 0;
    // A nonzero result is an error number, reported through strerror.
    if (const int failed = platform::StartProgram({editor, path}, {}, true, &child))
    {
        QTE_Printf("Не удалось запустить редактор %s: %s", editor, strerror(failed));
        return;
    }
    // The editor outlives the click; its exit is collected so that no zombie stays.
    std::thread([child] { platform::WaitForProgram(child); }).detach();
}

void QTE_SetGridCell(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* cell = grid->item(row, column))
        cell->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

namespace
{
// Where an item keeps the bytes it was shown from.
constexpr int SHOWN_BYTES_ROLE = Qt::UserRole;
} // namespace

void QTE_SetGridCellBytes(QTableWidget* grid, int row, int column, const char* bytes)
{
    QTE_SetGridCell(grid, row, column, QTE_DisplayText(bytes));
    // The bytes are attached after the text is set, so QTE_StoredText can compare the current text
    // with them.
    grid->item(row, column)->setData(SHOWN_BYTES_ROLE, QByteArray(bytes));
}

std::string QTE_GridCellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* cell = grid->item(row, column);
    // A cell that was never created reads as an empty string.
    return cell ? QTE_StoredText(cell->text(), cell->data(SHOWN_BYTES_ROLE).toByteArray()) : std::string();
}

void QTE_AddListItemBytes(QListWidget* list, const char* bytes)
{
    auto* item = new QListWidgetItem(QTE_DisplayText(bytes), list);
    item->setData(SHOWN_BYTES_ROLE, QByteArray(bytes));
}

std::string QTE_ListItemText(const QListWidgetItem* item)
{
    return QTE_StoredText(item->text(), item->data(SHOWN_BYTES_ROLE).toByteArray());
}

int QTE_TopSelectedRow(const QTableWidget* grid)
{
    int top = -1;
    for (const QTableWidgetSelectionRange& range : grid->selectedRanges())
        top = top < 0 ? range.topRow() : std::min(top, range.topRow());
    return top < 0 ? grid->currentRow() : top;
}
