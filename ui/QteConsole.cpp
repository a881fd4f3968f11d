/*
 * A stay-on-top console window: a read-only log, a command line with an Execute button, and a
 * pop-up completion list above the line. The constructor registers console commands and one
 * variable, then publishes the window through qteConsole and QTE_SetConsoleWindowPane; the
 * destructor withdraws both. Typing refreshes the completions from ConFindCompletions. An event
 * filter routes key presses in the command line to edCommandKeyDown: Enter accepts the highlighted
 * completion or runs the line, and Up and Down move through the list or recall the last line.
 */
#include "ui/QteConsole.h"

#include "core/Console.h"
#include "core/ConsoleCommands.h"
#include "core/EditorOptions.h"
#include "ui/ConsolePaneText.h"
#include "ui/DisplayText.h"
#include "ui/RichEditStyleFix.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

// Set by the constructor and cleared by the destructor only while it still points to that window.
TQteConsole* qteConsole = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 653;
constexpr int CLIENT_HEIGHT = 413;
// The list is 10 px of frame plus 13 px per item for at most five items, so 3 matches give 10 + 39
// = 49 px; it sits 4 px above the command line.
constexpr int COMPLETION_ITEM_HEIGHT = 13;
constexpr int COMPLETION_EMPTY_HEIGHT = 10;
constexpr int COMPLETION_VISIBLE_ITEMS = 5;
constexpr int COMPLETION_GAP = 4;

void ConCmdClear()
{
    // Without a console window, the clear command does nothing.
    if (qteConsole)
        qteConsole->ClearLog();
}
} // namespace

TQteConsole::TQteConsole(QWidget* mainForm) : QWidget(mainForm, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName("qteConsole");
    setWindowTitle("Консоль");
    // The size is fixed, and the child geometries below are absolute positions within 653×413.
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);

    reConsole = new QPlainTextEdit(this);
    reConsole->setObjectName("reConsole");
    reConsole->setReadOnly(true);
    reConsole->setFont(courier);
    reConsole->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reConsole->setGeometry(8, 8, 637, 365);

    edCommand = new QLineEdit(this);
    edCommand->setObjectName("edCommand");
    edCommand->setGeometry(8, 381, 548, 24);
    // The filter sees key presses before the line edit handles them.
    edCommand->installEventFilter(this);
    connect(edCommand, &QLineEdit::textChanged, this, [this] { edCommandChange(); });

    btExecute = new QPushButton("Выполнить", this);
    btExecute->setObjectName("btExecute");
    btExecute->setGeometry(564, 381, 81, 24);
    connect(btExecute, &QPushButton::clicked, this, [this] { btExecuteClick(); });

    lbAutoComplete = new QListWidget(this);
    lbAutoComplete->setObjectName("lbAutoComplete");
    // NoFocus keeps the list from taking focus away from the command line while it is shown.
    lbAutoComplete->setFocusPolicy(Qt::NoFocus);
    lbAutoComplete->hide();

    ConRegisterCommand("exit", "Выход, моментальный", ConCmdExit);
    ConRegisterCommand("clear", "Очищает экран консоли", ConCmdClear);
    ConRegisterCommand("count_textures", "", ConCmdCountTextures);
    ConRegisterCommand("gl_info", "Информация об OpenGL", ConCmdGlInfo);
    ConRegisterVar("compass_rotation", "", "0");
    ConRegisterCommand("key_names", "Отображает имена соответвующие кодам клавиш имена клавиш",
                       ConCmdKeyNames);
    ConRegisterCommand("help", "Выводит список комманд", ConCmdHelp);

    // The window is published only after every child widget exists.
    qteConsole = this;
    QTE_SetConsoleWindowPane(this);
}

TQteConsole::~TQteConsole()
{
    QTE_SetConsoleWindowPane(nullptr);
    if (qteConsole == this)
        qteConsole = nullptr;
}

void TQteConsole::ClearLog()
{
    QTE_ClearConsolePane(reConsole);
}

void TQteConsole::btExecuteClick()
{
    // The text is sent as UTF-8; a button click leaves it in the line, and only the Enter path
    // clears it.
    ConExecuteLine(edCommand->text().toUtf8().constData());
}

void TQteConsole::edCommandChange()
{
    QString typed = edCommand->text();
    // Empty text hides the list without querying for completions.
    if (typed.isEmpty())
    {
        lbAutoComplete->hide();
        return;
    }
    lbAutoComplete->clear();
    std::vector<ConCompletion> found = ConFindCompletions(typed.toUtf8().constData());
    if (found.empty())
    {
        lbAutoComplete->hide();
        return;
    }

    int widest = 0;
    for (const ConCompletion& entry : found)
    {
        auto* item = new QListWidgetItem(QTE_DisplayText(entry.text.c_str()), lbAutoComplete);
        // The row shows entry.text but stores entry.name, which Enter inserts.
        item->setData(Qt::UserRole, QTE_DisplayText(entry.name.c_str()));
        item->setSizeHint(QSize(0, COMPLETION_ITEM_HEIGHT));
        widest = std::max(widest, lbAutoComplete->fontMetrics().horizontalAdvance(item->text()));
    }
    int visible = std::min(static_cast<int>(found.size()), COMPLETION_VISIBLE_ITEMS);
    int height = COMPLETION_EMPTY_HEIGHT + visible * COMPLETION_ITEM_HEIGHT;
    // The width is the widest row's text plus a scroll bar's width.
    int width = widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The bottom edge sits 4 px above the line: with height 49, y = 381 - 4 - 49 = 328.
    lbAutoComplete->setGeometry(edCommand->x(), edCommand->y() - COMPLETION_GAP - height, width, height);
    lbAutoComplete->show();
    lbAutoComplete->raise();
    // The first row is preselected so that Enter accepts it at once.
    lbAutoComplete->setCurrentRow(0);
}

void TQteConsole::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QWidget* mainForm = parentWidget())
        move(mainForm->geometry().center() - rect().center());
    // Colours are reapplied on each show, so changes made in the options form take effect the next
    // time the console opens.
    const QTE_Color3& background = EditorOptions.m_cDebugConsoleBG;
    const QTE_Color3& text = EditorOptions.m_cDebugConsoleFG;
    QTE_SetRichEditBackground(reConsole, QColor(background[0], background[1], background[2]));
    QPalette colours = reConsole->palette();
    colours.setColor(QPalette::Text, QColor(text[0], text[1], text[2]));
    reConsole->setPalette(colours);
    reConsole->moveCursor(QTextCursor::End);
    reConsole->ensureCursorVisible();
    edCommand->setFocus();
}

bool TQteConsole::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edCommand && event->type() == QEvent::KeyPress)
        return edCommandKeyDown(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

bool TQteConsole::edCommandKeyDown(int key)
{
    bool listShown = !lbAutoComplete->isHidden();
    switch (key)
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    {
        QListWidgetItem* selected = lbAutoComplete->currentItem();
        QString name = selected ? selected->data(Qt::UserRole).toString() : QString();
        // Enter inserts the name plus a space when the list is shown and the text is not already
        // that name; otherwise it runs the line.
        if (listShown && selected && edCommand->text() != name)
        {
            edCommand->setText(name + " ");
            edCommand->end(false);
        }
        else
        {
            btExecuteClick();
            // Clearing fires edCommandChange with empty text, which hides the list.
            edCommand->clear();
        }
        return true;
    }
    case Qt::Key_Up:
        if (listShown)
        {
            if (lbAutoComplete->currentRow() > 0)
                lbAutoComplete->setCurrentRow(lbAutoComplete->currentRow() - 1);
        }
        else if (std::string last = ConLastLine(); !last.empty())
        {
            edCommand->setText(QString::fromStdString(last));
            edCommand->end(false);
        }
        return true;
    case Qt::Key_Down:
        // Down stops at the last row; both Up and Down are always consumed.
        if (listShown && lbAutoComplete->currentRow() < lbAutoComplete->count() - 1)
            lbAutoComplete->setCurrentRow(lbAutoComplete->currentRow() + 1);
        return true;
    default:
        // Every other key reaches the line edit as usual.
        return false;
    }
}

void TQteConsole::AppendLine(const char* line)
{
    QTE_AppendConsolePaneLine(reConsole, QTE_DisplayText(line),
                              [this]
                              {
                                  // The command line takes focus only while the window is visible.
                                  if (isVisible())
                                      edCommand->setFocus();
                              });
}
