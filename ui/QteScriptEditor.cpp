/*
 * Builds the Lua script editor: a highlighted source edit, a read-only output pane that scripts
 * print into, a status bar showing the insert mode and caret position, and a floating completion
 * list with an argument hint placed at the caret. While the window is shown, an application-wide
 * filter sends each key press of the focused widget to EventsMessage, which drives the list and
 * then reruns UpdateCompletion. A 10 ms timer keeps the list and the hint next to the caret.
 * Running a script hands the source text to a QTE_LuaState and runs it.
 */
#include "ui/QteScriptEditor.h"

#include "core/ConsoleOutput.h"
#include "scripting/LuaState.h"
#include "scripting/SSCore.h"
#include "ui/DisplayText.h"
#include "ui/RichEditStyleFix.h"
#include "ui/ScriptCompletionIcons.h"
#include "ui/ScriptCompletionWord.h"
#include "ui/ScriptRunInput.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TQteScriptEditor* qteScriptEditor = nullptr;

namespace
{
// This is the client area under the menu; the window's fixed height adds the menu bar's height to
// it.
constexpr int CLIENT_WIDTH = 726;
constexpr int CLIENT_HEIGHT = 502;
constexpr int OUTPUT_HEIGHT = 103;
constexpr int PANEL_WIDTH = 50;
constexpr int SOURCE_FONT_PIXELS = 15;
constexpr int OUTPUT_FONT_PIXELS = 11;
constexpr int LIST_FONT_PIXELS = 14;
// The list's rows and the hint are this high; the list is as high as its rows.
constexpr int POPUP_ROW_HEIGHT = 20;
// Room for the row's icon beside the widest name.
constexpr int LIST_ICON_ROOM = 32;
constexpr int ICON_TEXT_GAP = 2;
// The popup positions follow the caret every 10 ms while the window is shown.
constexpr int POPUP_INTERVAL_MS = 10;

const char* const SAMPLE_SCRIPT = "--Простейший скрипт\n"
                                  "--Строит 60 кубов, поднимающихся спиралью вокруг точки origin\n"
                                  "--Каждый следующий куб на 16 единиц выше предыдущего\n"
                                  "\n"
                                  "function Spiral(origin)\n"
                                  "\tfor i = 1, 60 do\n"
                                  "\t\tlocal angle = 2 * math.pi * i / 60\n"
                                  "\t\tlocal point = Vector:new(math.cos(angle), math.sin(angle), 0)\n"
                                  "\t\tlocal mins = Vector:new(-16, -16, -16)\n"
                                  "\t\tlocal maxs = mins * -1\n"
                                  "\t\tlocal shift = point * 200 + origin\n"
                                  "\t\tshift.z = shift.z + 16 * i\n"
                                  "\t\tBrushWork.CreatePrimitiveBrush(mins + shift, maxs + shift)\n"
                                  "\tend\n"
                                  "end\n"
                                  "\n"
                                  "--Спираль с центром в точке (320, 0, 0)\n"
                                  "Spiral(Vector:new(320, 0, 0))";

// The line rule, one block at a time: a block's formats live in its layout, so colouring raises no
// change of the text.
class ScriptHighlighter : public QSyntaxHighlighter
{
public:
    // Its own copy of the keywords: the document, and this with it, outlives the form's members.
    ScriptHighlighter(QTextDocument* document, std::vector<QTE_ScriptKeyword> keywords)
        : QSyntaxHighlighter(document), m_keywords(std::move(keywords))
    {
    }

protected:
    void highlightBlock(const QString& text) override
    {
        for (const QTE_ScriptSpan& span : QTE_ScriptLineSpans(text, m_keywords))
        {
            QTextCharFormat format;
            // Any alpha byte in span.colour is ignored by QColor::fromRgb, so every span colour is
            // opaque.
            format.setForeground(QColor::fromRgb(span.colour));
            format.setFontWeight(span.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(span.italic);
            // Spans are applied in order, so a later span that overlaps an earlier one overrides
            // its format.
            setFormat(span.start, span.length, format);
        }
    }

private:
    const std::vector<QTE_ScriptKeyword> m_keywords;
};

// The completion rows, drawn by the form.
class CompletionRows : public QStyledItemDelegate
{
public:
    explicit CompletionRows(const TQteScriptEditor& form) : QStyledItemDelegate(nullptr), m_form(form) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Drawing is passed to the form so that the row can use the form's icons and the list's
        // font.
        m_form.lbStupidlySenseDrawItem(*painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Every row is POPUP_ROW_HEIGHT high and as wide as the list offers.
        return {option.rect.width(), m_form.lbStupidlySenseMeasureItem()};
    }

private:
    const TQteScriptEditor& m_form;
};

// The application's key presses, each once, as its focus widget receives it (the same event passed up
// to a parent, or through the window, is not a second press).
class ApplicationKeys : public QObject
{
public:
    // The filter is parented to the form, so it is deleted with the form; the form's destructor
    // still removes it from the application first.
    explicit ApplicationKeys(TQteScriptEditor& form) : QObject(&form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses delivered to the focus widget count, and returning true consumes the
        // press so it never reaches that widget.
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        return m_form.EventsMessage(static_cast<const QKeyEvent&>(*event));
    }

private:
    TQteScriptEditor& m_form;
};

QFont FontOf(const char* family, QFont::StyleHint hint, int pixels)
{
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    return font;
}

// Where a run of `count` characters (a surrogate pair is one) ends that ends at `column` of the line.
int StartOfCharacters(const QString& line, int column, int count)
{
    int start = column;
    for (int n = 0; n < count && start > 0; ++n)
    {
        --start;
        // A low surrogate that follows a high one is stepped over together with it: in "ab"
        // followed by one emoji, column 4 and count 1 give start 2, not 3. The walk also stops at
        // the start of the line when fewer characters exist.
        if (start > 0 && line[start].isLowSurrogate() && line[start - 1].isHighSurrogate())
            --start;
    }
    return start;
}
} // namespace

TQteScriptEditor::TQteScriptEditor(QWidget* mainForm)
    : QTE_CentredDialog(mainForm), keywords(QTE_LuaKeywords()),
      library(std::make_unique<QTE_SSCore>("scripts/stupidly_sense.cfg"))
{
    setObjectName("qteScriptEditor");
    setWindowTitle(QString::fromUtf8("Редактор скриптов"));
    imgSSObject = QTE_ScriptSectionIcon();
    imgSSFunction = QTE_ScriptFunctionIcon();
    BuildMenu();
    BuildControls();
    // The fixed height is 502 plus the menu bar's own height, which is only known after BuildMenu.
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT + MainMenu->sizeHint().height());

    // The filter is only created here; showEvent installs it on the application and hideEvent
    // removes it.
    Events = new ApplicationKeys(*this);
    tmrSS = new QTimer(this);
    tmrSS->setInterval(POPUP_INTERVAL_MS);
    connect(tmrSS, &QTimer::timeout, this, [this] { tmrSSTimer(); });

    qteScriptEditor = this;
    // The form is registered as the script output pane last, once the output edit exists, and the
    // destructor unregisters it first.
    QTE_SetScriptOutputPane(this);
}

TQteScriptEditor::~TQteScriptEditor()
{
    QTE_SetScriptOutputPane(nullptr);
    // The filter is removed again in case the window is destroyed without being hidden; removing a
    // filter that is not installed does nothing.
    qApp->removeEventFilter(Events);
    if (qteScriptEditor == this)
        qteScriptEditor = nullptr;
}

void TQteScriptEditor::BuildMenu()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu");
    miFile = MainMenu->addMenu(QString::fromUtf8("Файл"));
    miFile->setObjectName("miFile");
    miFile->menuAction()->setObjectName("miFile");
    const auto item = [this](const char* name, const char* caption, QKeySequence shortCut)
    {
        QAction* action = miFile->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setShortcut(shortCut);
        return action;
    };
    miOpen = item("miOpen", "Открыть", QKeySequence(Qt::CTRL | Qt::Key_O));
    miSave = item("miSave", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S));
    miSaveAs = item("miSaveAs", "Сохранить как", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(miOpen, &QAction::triggered, this, [this] { miOpenClick(); });
    connect(miSave, &QAction::triggered, this, [this] { miSaveClick(); });
    connect(miSaveAs, &QAction::triggered, this, [this] { miSaveAsClick(); });
    // Ctrl+F4 closes the window through the same path as this menu item.
    miExit = item("miExit", "Закрыть", QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(miExit, &QAction::triggered, this, [this] { miExitClick(); });
    // This action sits on the menu bar itself, so a single click runs the script.
    miRunScript = MainMenu->addAction(QString::fromUtf8("Запустить"));
    miRunScript->setObjectName("miRunScript");
    connect(miRunScript, &QAction::triggered, this, [this] { miRunScriptClick(); });
}

void TQteScriptEditor::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);

    // The source first: it takes the focus when the window shows.
    reSourceCode = new QPlainTextEdit(this);
    reSourceCode->setObjectName("reSourceCode");
    reSourceCode->setFont(FontOf("DejaVu Sans Mono", QFont::TypeWriter, SOURCE_FONT_PIXELS));
    reSourceCode->setLineWrapMode(QPlainTextEdit::NoWrap);
    reSourceCode->setTabChangesFocus(false);
    reSourceCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QTE_SetRichEditBackground(reSourceCode, Qt::white);
    new ScriptHighlighter(reSourceCode->document(), keywords);
    reSourceCode->setPlainText(QString::fromUtf8(SAMPLE_SCRIPT));
    // The sample is nobody's unsaved work.
    reSourceCode->document()->setModified(false);
    // Key presses reach the edit through this form's eventFilter first, which handles Insert and
    // Escape.
    reSourceCode->installEventFilter(this);
    layout->addWidget(reSourceCode, 1);

    reDBGOutput = new QPlainTextEdit(this);
    reDBGOutput->setObjectName("reDBGOutput");
    reDBGOutput->setReadOnly(true);
    reDBGOutput->setFont(FontOf("DejaVu Sans", QFont::SansSerif, OUTPUT_FONT_PIXELS));
    reDBGOutput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reDBGOutput->setFixedHeight(OUTPUT_HEIGHT);
    QTE_SetRichEditBackground(reDBGOutput, Qt::white);
    layout->addWidget(reDBGOutput);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    // Panel 0 shows the insert mode, which reSourceCodeKeyDown toggles; panel 1 shows the caret
    // position.
    m_pStatusPanels[0] = new QLabel("INS", StatusBar);
    m_pStatusPanels[0]->setFixedWidth(PANEL_WIDTH);
    StatusBar->addWidget(m_pStatusPanels[0]);
    // The last panel reaches to the bar's end.
    m_pStatusPanels[1] = new QLabel("1:1", StatusBar);
    m_pStatusPanels[1]->setMinimumWidth(PANEL_WIDTH);
    StatusBar->addWidget(m_pStatusPanels[1], 1);
    layout->addWidget(StatusBar);

    // The list and the hint are children of the form outside the layout, so they float over the
    // edit and tmrSSTimer moves them. The list takes no focus, so typing stays in the edit.
    lbStupidlySense = new QListWidget(this);
    lbStupidlySense->setObjectName("lbStupidlySense");
    lbStupidlySense->setFont(FontOf("DejaVu Sans Mono", QFont::TypeWriter, LIST_FONT_PIXELS));
    lbStupidlySense->setFocusPolicy(Qt::NoFocus);
    lbStupidlySense->setUniformItemSizes(true);
    lbStupidlySense->setItemDelegate(new CompletionRows(*this));
    // The delegate was made without a parent; parenting it to the list deletes it along with the
    // list.
    lbStupidlySense->itemDelegate()->setParent(lbStupidlySense);
    lbStupidlySense->hide();

    pnArgs = new QFrame(this);
    pnArgs->setObjectName("pnArgs");
    pnArgs->setFrameShape(QFrame::Panel);
    pnArgs->setFrameShadow(QFrame::Raised);
    // The background is filled so that the hint hides the source text underneath it.
    pnArgs->setAutoFillBackground(true);
    lbArgsDesc = new QLabel(pnArgs);
    lbArgsDesc->setObjectName("lbArgsDesc");
    lbArgsDesc->setWordWrap(true);
    auto* argsLayout = new QVBoxLayout(pnArgs);
    argsLayout->setContentsMargins(0, 0, 0, 0);
    argsLayout->addWidget(lbArgsDesc);
    pnArgs->hide();

    // Connected once the sample is in, so the position panel starts as "1:1".
    connect(reSourceCode, &QPlainTextEdit::textChanged, this, [this] { reSourceCodeChange(); });
    connect(reSourceCode, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { reSourceCodeSelectionChange(); });
    connect(reSourceCode, &QPlainTextEdit::selectionChanged, this, [this] { reSourceCodeSelectionChange(); });
    connect(reDBGOutput, &QPlainTextEdit::textChanged, this, [this] { reDBGOutputChange(); });
}

void TQteScriptEditor::miExitClick()
{
    close();
}

void TQteScriptEditor::miRunScriptClick()
{
    // The script runs as it was typed, in UTF-8, so texts it writes into the map are stored like any
    // other typed text.
    const QByteArray script = reSourceCode->toPlainText().toUtf8();
    // The state and the run input exist only for the length of this call.
    QTE_LuaState state(script.constData());
    QTE_ScriptRunInput input;
    state.Run(&input);
}

void TQteScriptEditor::reSourceCodeChange()
{
    // Text changes made while the window is hidden do not update the completion.
    if (isVisible())
        UpdateCompletion();
}

bool TQteScriptEditor::reSourceCodeKeyDown(const QKeyEvent& key)
{
    constexpr Qt::KeyboardModifiers SHIFT_KEYS = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Insert with no Shift, Ctrl or Alt toggles overwrite mode and switches the panel between INS
    // and OVR, and the edit never sees the key.
    if (key.key() == Qt::Key_Insert && !(key.modifiers() & SHIFT_KEYS))
    {
        QLabel* panel = m_pStatusPanels[0];
        panel->setText(panel->text() == "INS" ? "OVR" : "INS");
        reSourceCode->setOverwriteMode(!reSourceCode->overwriteMode());
        return true;
    }
    // Escape only hides the list, and it is consumed before the edit sees it.
    if (key.key() == Qt::Key_Escape)
    {
        lbStupidlySense->hide();
        return true;
    }
    return false;
}

void TQteScriptEditor::reSourceCodeSelectionChange()
{
    const QTextCursor cursor = reSourceCode->textCursor();
    // The line comes from the start of the selection, while the column is the cursor's own
    // position in its block; both are counted from 1.
    const int line = reSourceCode->document()->findBlock(cursor.selectionStart()).blockNumber() + 1;
    const int column = cursor.positionInBlock() + 1;
    m_pStatusPanels[1]->setText(QString::fromUtf8("Строка %1 , колонка %2").arg(line).arg(column));
}

void TQteScriptEditor::reDBGOutputChange()
{
    // Each change of the output scrolls it down by one line step.
    reDBGOutput->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void TQteScriptEditor::tmrSSTimer()
{
    // The caret's top-left corner is taken in the form's coordinates, since the list and the hint
    // are children of the form.
    const QPoint caret = reSourceCode->viewport()->mapTo(this, reSourceCode->cursorRect().topLeft());
    // The font's height as a negative number, as the edit's font is given.
    const int height = -reSourceCode->font().pixelSize();
    // With the 15-pixel source font, the top of the list goes 15 pixels below the top of the caret
    // and the top of the hint 15 pixels above it.
    lbStupidlySense->move(caret.x(), caret.y() - height);
    pnArgs->move(caret.x(), caret.y() + height);
}

void TQteScriptEditor::UpdateCompletion()
{
    const QTextCursor cursor = reSourceCode->textCursor();
    const QString line = cursor.block().text();
    // Both the line and the text before the cursor go through QTE_ScriptLineBytes, so the column
    // is an offset into `bytes`, not a UTF-16 index.
    const std::string bytes = QTE_ScriptLineBytes(line);
    const int column =
        static_cast<int>(QTE_ScriptLineBytes(QStringView(line).left(cursor.positionInBlock())).size());
    MiniVector<ss_items_s*> candidates;
    // Match fills the candidates and returns the length that Enter in EventsMessage later
    // replaces.
    completionLength = library->Match(bytes.c_str(), QTE_CompletionPosition(bytes, column), candidates);

    // The update runs on every key, the list's own keys included: the chosen entry stays chosen while
    // it is still offered, or Up, Down and Enter could never act on a row.
    const QListWidgetItem* chosen = lbStupidlySense->currentItem();
    // Each row stores its entry's address under UserRole; 0 here stands for no current row.
    const quintptr chosenEntry = chosen ? chosen->data(Qt::UserRole).value<quintptr>() : 0;
    lbStupidlySense->clear();
    const QFontMetrics listMetrics(lbStupidlySense->font());
    int width = 0;
    for (ss_items_s* entry : candidates)
    {
        auto* row = new QListWidgetItem(QTE_DisplayText(entry->name), lbStupidlySense);
        const auto address = reinterpret_cast<quintptr>(entry);
        row->setData(Qt::UserRole, QVariant::fromValue(address));
        if (address == chosenEntry)
            lbStupidlySense->setCurrentItem(row);
        // The width is that of the widest name plus one 'W' for padding, plus room for the icon.
        width = std::max(width, listMetrics.horizontalAdvance(row->text() + u'W') + LIST_ICON_ROOM);
    }
    // The list is exactly as high as its rows, so 5 candidates make it 100 pixels high.
    lbStupidlySense->resize(width, POPUP_ROW_HEIGHT * static_cast<int>(candidates.count));
    pnArgs->hide();

    // When there is exactly one candidate and Match returns -1, the popup becomes the argument
    // hint: the list is emptied and hidden and completionLength is set to 0. An entry with no
    // args, or with empty args, shows no hint.
    if (candidates.count == 1 && completionLength == -1)
    {
        completionLength = 0;
        const QString hint = candidates[0]->args ? QTE_DisplayText(candidates[0]->args) : QString();
        lbArgsDesc->setText(hint);
        if (!hint.isEmpty())
        {
            pnArgs->resize(QFontMetrics(lbArgsDesc->font()).horizontalAdvance(hint + u'W'), POPUP_ROW_HEIGHT);
            pnArgs->show();
            pnArgs->raise();
        }
        lbStupidlySense->clear();
        lbStupidlySense->hide();
    }
    else if (candidates.count == 0 && completionLength == 0)
        lbStupidlySense->hide();
}

bool TQteScriptEditor::EventsMessage(const QKeyEvent& key)
{
    bool handled = false;
    // Ctrl+Space updates the list, opens it and is consumed.
    if (key.key() == Qt::Key_Space && (key.modifiers() & Qt::ControlModifier))
    {
        UpdateCompletion();
        lbStupidlySense->show();
        lbStupidlySense->raise();
        handled = true;
    }
    else
    {
        const int row = lbStupidlySense->currentRow();
        QTE_Printf("%d", row);
        // An empty list shows nothing: the keys then stay the text's.
        const int rows = lbStupidlySense->count();
        // A hidden list likewise leaves the keys to the text.
        if (!lbStupidlySense->isHidden() && rows > 0)
        {
            switch (key.key())
            {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter without a current row is left to the edit, which inserts a new line.
                if (row >= 0)
                {
                    QTextCursor cursor = reSourceCode->textCursor();
                    const int column = cursor.positionInBlock();
                    const int start = StartOfCharacters(cursor.block().text(), column, completionLength);
                    // This selects back over the last completionLength characters before the
                    // cursor so that the row's text replaces them; for example, at column 10 with
                    // a length of 3, characters 7 to 9 of the line are replaced.
                    cursor.setPosition(cursor.position() - (column - start), QTextCursor::KeepAnchor);
                    cursor.insertText(lbStupidlySense->item(row)->text());
                    reSourceCode->setTextCursor(cursor);
                    handled = true;
                }
                break;
            // Up stops at the first row and Down at the last; with no current row, either key goes
            // to row 0.
            case Qt::Key_Up:
                lbStupidlySense->setCurrentRow(std::max(row - 1, 0));
                handled = true;
                break;
            case Qt::Key_Down:
                lbStupidlySense->setCurrentRow(std::min(row + 1, rows - 1));
                handled = true;
                break;
            default:
                break;
            }
        }
    }
    // The update runs after every key press, handled or not, and before the edit receives an
    // unhandled key; the key's own edit then updates it again through textChanged.
    UpdateCompletion();
    return handled;
}

void TQteScriptEditor::lbStupidlySenseDrawItem(QPainter& painter, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter.fillRect(option.rect, selected ? palette.highlight() : palette.base());
    const auto* entry = reinterpret_cast<const ss_items_s*>(index.data(Qt::UserRole).value<quintptr>());
    // Sections get the object icon; any other kind, or a row without an entry, gets the function
    // icon.
    const QPixmap& icon = entry && entry->kind == SS_SECTION ? imgSSObject : imgSSFunction;
    painter.drawPixmap(option.rect.topLeft(), icon);
    painter.setFont(lbStupidlySense->font());
    painter.setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
    // The text starts past the icon, with a 2-pixel gap.
    painter.drawText(option.rect.adjusted(icon.width() + ICON_TEXT_GAP, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
}

int TQteScriptEditor::lbStupidlySenseMeasureItem() const
{
    return POPUP_ROW_HEIGHT;
}

void TQteScriptEditor::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // The application filter and the caret timer run only while the window is shown, so key
    // presses elsewhere are left alone while it is hidden.
    qApp->installEventFilter(Events);
    tmrSS->start();
}

void TQteScriptEditor::hideEvent(QHideEvent* event)
{
    tmrSS->stop();
    qApp->removeEventFilter(Events);
    QTE_CentredDialog::hideEvent(event);
}

void TQteScriptEditor::keyPressEvent(QKeyEvent* event)
{
    // Escape belongs to the completion list: the window closes through its menu only.
    if (event->key() == Qt::Key_Escape)
    {
        event->accept();
        return;
    }
    QTE_CentredDialog::keyPressEvent(event);
}

bool TQteScriptEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Only the source edit's key presses go to reSourceCodeKeyDown, and its result decides whether
    // the edit gets the key.
    if (watched == reSourceCode && event->type() == QEvent::KeyPress)
        return reSourceCodeKeyDown(static_cast<const QKeyEvent&>(*event));
    return QTE_CentredDialog::eventFilter(watched, event);
}

void TQteScriptEditor::AppendLine(const char* line)
{
    QTextCursor cursor(reDBGOutput->document());
    cursor.movePosition(QTextCursor::End);
    // Each line is appended with its own newline at the end of the document, whatever the reader's
    // cursor position; the visible cursor is then moved to the end so that the new line scrolls
    // into view.
    cursor.insertText(QTE_DisplayText(line) + u'\n');
    reDBGOutput->moveCursor(QTextCursor::End);
    reDBGOutput->ensureCursorVisible();
}
