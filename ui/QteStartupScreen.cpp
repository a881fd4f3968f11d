/*
 * Builds the start-up screen as a frameless fixed-size dialog: a background picture, white labels,
 * three command buttons, the recent-map list and the "show again" check box. A command button
 * first closes the dialog and then runs the matching std::function set from outside. A double
 * click on the recent list is caught by an event filter on the list's viewport and opens that map.
 * Each show refills the list from the recent-files store, and each close through done() writes the
 * check box into EditorOptions.
 */
#include "ui/QteStartupScreen.h"

#include "core/EditorOptions.h"
#include "persistence/RecentFiles.h"
#include "ui/DisplayText.h"
#include "ui/RecentFilesMenu.h"
#include "views/ButtonPictures.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

TQteStartupScreen* qteStartupScreen = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 512;
constexpr int CLIENT_HEIGHT = 394;
constexpr int HEADING_PIXELS = 24;
constexpr int TEXT_GAP = 4;
// The backdrop the white texts stand on.
const QColor BACKDROP(0x1E, 0x24, 0x2C);

QLabel* WhiteLabel(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

QPushButton* Button(const char* name, const char* text, const QRect& place, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}
} // namespace

TQteStartupScreen::TQteStartupScreen(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteStartupScreen");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, BACKDROP);
    setPalette(palette);
    // Without auto-fill, the palette's backdrop colour would not be painted behind the picture and
    // the labels.
    setAutoFillBackground(true);
    // Made first, so that every control stands over it.
    imBackground = new QLabel(this);
    imBackground->setObjectName("imBackground");
    imBackground->setGeometry(0, 0, CLIENT_WIDTH, CLIENT_HEIGHT);
    imBackground->setPixmap(QTE_DataPicture("pictures/startup_screen.svg", imBackground->size()));

    lbChooseAction = WhiteLabel("lbChooseAction", "Выберите действие:", this);
    QFont heading = lbChooseAction->font();
    heading.setPixelSize(HEADING_PIXELS);
    lbChooseAction->setFont(heading);
    lbChooseAction->move(8, 53);
    lbChooseAction->adjustSize();

    btCreateNewMap = Button("btCreateNewMap", "Создать новую карту", {8, 88, 145, 25}, this);
    btLoadOldMap = Button("btLoadOldMap", "Открыть карту(TQM)", {8, 119, 145, 25}, this);
    btSetupEditor = Button("btSetupEditor", "Настроить редактор", {8, 150, 145, 25}, this);

    lbRecentMaps = WhiteLabel("lbRecentMaps", "Прошлые карты(двойной щелчок для открытия):", this);
    lbRecentMaps->move(8, 189);
    lbRecentMaps->adjustSize();
    lbMRU = new QListWidget(this);
    lbMRU->setObjectName("lbMRU");
    lbMRU->setGeometry(8, 208, 496, 145);
    // Double clicks arrive at the viewport, not at the list widget itself, so the filter has to
    // sit there.
    lbMRU->viewport()->installEventFilter(this);

    cbShowThisAgain = new QCheckBox(this);
    cbShowThisAgain->setObjectName("cbShowThisAgain");
    cbShowThisAgain->move(8, 363);
    cbShowThisAgain->adjustSize();
    cbShowThisAgain->setChecked(true);
    lbShowThisAgain = WhiteLabel(
        "lbShowThisAgain", " Показывать это окно при запуске(включить показ можно также через опции)", this);
    btClosewindow = Button("btClosewindow", "Закрыть", {432, 359, 72, 25}, this);
    // The sentence is longer than the room left of "Закрыть": it wraps, and rises as far as its lines
    // need to stay inside the screen.
    lbShowThisAgain->setWordWrap(true);
    // With "Закрыть" at x 432, the width is 432 − 4 − 24 = 404 pixels, starting at x 24.
    const int textWidth = btClosewindow->x() - TEXT_GAP - 24;
    const int textHeight = lbShowThisAgain->heightForWidth(textWidth);
    // For example, a two-line text 34 pixels high gives min(363, 394 − 4 − 34) = 356, so the label
    // rises 7 pixels from 363.
    lbShowThisAgain->setGeometry(24, std::min(363, CLIENT_HEIGHT - TEXT_GAP - textHeight), textWidth,
                                 textHeight);
    // The check box follows the label's top so the two stay on one line.
    cbShowThisAgain->move(8, lbShowThisAgain->y());

    connect(btCreateNewMap, &QPushButton::clicked, this, [this] { btCreateNewMapClick(); });
    connect(btLoadOldMap, &QPushButton::clicked, this, [this] { btLoadOldMapClick(); });
    connect(btSetupEditor, &QPushButton::clicked, this, [this] { btSetupEditorClick(); });
    connect(btClosewindow, &QPushButton::clicked, this, [this] { btClosewindowClick(); });

    qteStartupScreen = this;
}

TQteStartupScreen::~TQteStartupScreen()
{
    if (qteStartupScreen == this)
        qteStartupScreen = nullptr;
}

void TQteStartupScreen::showEvent(QShowEvent* event)
{
    FormShow();
    QTE_CentredDialog::showEvent(event);
}

void TQteStartupScreen::done(int result)
{
    FormClose();
    QTE_CentredDialog::done(result);
}

bool TQteStartupScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbMRU->viewport() && event->type() == QEvent::MouseButtonDblClick)
    {
        lbMRUDblClick();
        // Returning true keeps the double click from reaching the list.
        return true;
    }
    return QTE_CentredDialog::eventFilter(watched, event);
}

void TQteStartupScreen::FormShow()
{
    // Cleared first, so a second show or a dropped entry leaves no stale or doubled rows.
    lbMRU->clear();
    for (int i = 0; i < QTE_GetMRUCount(); ++i)
        lbMRU->addItem(QTE_DisplayText(QTE_GetMRUPath(i)));
}

void TQteStartupScreen::FormClose()
{
    EditorOptions.m_bShowStartupScreen = cbShowThisAgain->isChecked();
}

void TQteStartupScreen::CloseAndRun(const std::function<void()>& command)
{
    // close() passes through done() and FormClose before the command runs. The option is therefore
    // stored and the screen gone when, for example, the settings window opens modally.
    close();
    if (command)
        command();
}

void TQteStartupScreen::btCreateNewMapClick()
{
    CloseAndRun(m_CreateNewMap);
}

void TQteStartupScreen::btLoadOldMapClick()
{
    CloseAndRun(m_OpenMap);
}

void TQteStartupScreen::btSetupEditorClick()
{
    CloseAndRun(m_SetupEditor);
}

void TQteStartupScreen::btClosewindowClick()
{
    close();
}

void TQteStartupScreen::lbMRUDblClick()
{
    const int index = lbMRU->currentRow();
    // The first press of a double click selects the row under the mouse. A double click on empty
    // space leaves the current row unselected, or leaves no current row at all, and is ignored.
    if (index < 0 || !lbMRU->currentItem()->isSelected())
        return;
    // The row number serves as the recent-list index, which holds because FormShow adds rows in
    // that order.
    if (QTE_OpenMRU(index))
    {
        close();
        return;
    }
    // A map that is gone is said and may leave the list, as in the menu; the screen stays for another
    // choice.
    if (QTE_OfferToDropMissingRecentFile(QTE_GetMRUPath(index)))
        FormShow();
}
