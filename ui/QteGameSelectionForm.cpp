/*
 * Builds the modal list of games for a new map and returns the game picked. Each showing refills
 * the list from g_Games and stores each game's pointer in its entry. It then selects the first row
 * and takes that game as the answer. A click on an entry replaces the answer, Ok keeps it, and the
 * hidden cancel button clears it, so Execute returns whatever the last showing or click left in
 * m_pChosenGame.
 */
#include "ui/QteGameSelectionForm.h"

#include "document/Game.h"
#include "document/GameConfig.h"
#include "ui/DisplayText.h"

#include <QListWidget>
#include <QPushButton>

TQteGameSelectionForm* qteGameSelectionForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 428;
constexpr int CLIENT_HEIGHT = 292;
} // namespace

TQteGameSelectionForm::TQteGameSelectionForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteGameSelectionForm");
    setWindowTitle("Выберите игру под которую собираетесь делать карту");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    lsbGames = new QListWidget(this);
    lsbGames->setObjectName("lsbGames");
    lsbGames->setGeometry(8, 8, 412, 241);
    btOk = new QPushButton("Ок", this);
    btOk->setObjectName("btOk");
    btOk->setGeometry(345, 257, 75, 25);
    btCancel = new QPushButton("Не создавать карту", this);
    btCancel->setObjectName("btCancel");
    btCancel->setGeometry(8, 257, 150, 25);
    btCancel->hide();
    connect(lsbGames, &QListWidget::itemClicked, this, [this] { lsbGamesClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });

    // The global names the latest form built; the destructor clears it only while it still names
    // this one.
    qteGameSelectionForm = this;
}

TQteGameSelectionForm::~TQteGameSelectionForm()
{
    if (qteGameSelectionForm == this)
        qteGameSelectionForm = nullptr;
}

QTE_Game* TQteGameSelectionForm::Execute()
{
    exec();
    return m_pChosenGame;
}

void TQteGameSelectionForm::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    FormShow();
}

void TQteGameSelectionForm::FormShow()
{
    lsbGames->clear();
    for (QTE_Game* game : g_Games)
    {
        // The game pointer rides in the entry so a click can get it back without matching names.
        auto* entry = new QListWidgetItem(QTE_DisplayText(game->m_pConfig->m_szGameName), lsbGames);
        entry->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(game)));
    }
    // With no games the row stays unselected and the answer is null; otherwise row 0 and
    // g_Games[0] agree because entries are added in list order.
    lsbGames->setCurrentRow(0);
    m_pChosenGame = g_Games.size() > 0 ? g_Games[0] : nullptr;
}

void TQteGameSelectionForm::lsbGamesClick()
{
    if (QListWidgetItem* entry = lsbGames->currentItem())
        m_pChosenGame = static_cast<QTE_Game*>(entry->data(Qt::UserRole).value<void*>());
}

void TQteGameSelectionForm::btOkClick()
{
    accept();
}

void TQteGameSelectionForm::btCancelClick()
{
    // Clearing before reject makes Execute return null for this showing.
    m_pChosenGame = nullptr;
    reject();
}
