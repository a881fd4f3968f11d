#include "ui/QteConfigForm.h"

#include "core/EditorOptions.h"
#include "core/HotkeySettings.h"
#include "ui/HotkeyControls.h"
#include "ui/RestartQuestion.h"

#include <QApplication>
#include <QShowEvent>
#include <QTabWidget>

TQteConfigForm* qteConfigForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 626;
constexpr int CLIENT_HEIGHT = 580;
} // namespace

TQteConfigForm::TQteConfigForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteConfigForm");
    setWindowTitle("Настройки");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName("Tabs");
    Tabs->setGeometry(0, 0, CLIENT_WIDTH, CLIENT_HEIGHT);
    BuildGameConfigsPage();
    BuildViewPage();
    BuildHotKeysPage();
    BuildPluginsPage();
    BuildGeneralPage();

    // Keys are tracked for as long as the window exists, hidden too, so a chord captured later knows
    // which keys were already held.
    qApp->installEventFilter(this);

    qteConfigForm = this;
    LoadGameConfigs();
}

TQteConfigForm::~TQteConfigForm()
{
    if (qteConfigForm != this)
        return;
    ForgetGameConfigs();
    qteConfigForm = nullptr;
}

void TQteConfigForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QTE_CentredDialog::showEvent(event);
    m_bShown = true;
}

void TQteConfigForm::hideEvent(QHideEvent* event)
{
    m_bShown = false;
    QTE_CentredDialog::hideEvent(event);
}

void TQteConfigForm::done(int result)
{
    // Every way of closing ends here (Escape, the title bar's button, close()); a text that cannot be
    // read back keeps the window open.
    if (!FormClose())
        return;
    QTE_CentredDialog::done(result);
}

bool TQteConfigForm::eventFilter(QObject* watched, QEvent* event)
{
    return EventsMessage(event) || QTE_CentredDialog::eventFilter(watched, event);
}

void TQteConfigForm::FormShow()
{
    FillDefaultPluginBoxes();
    FillGameConfigPluginChoices();
    ShowChosenGameConfig();
    OptionsToControls();
    Tabs->setCurrentIndex(0);
    restartNeeded = false;
    vlKeys->DeleteAllRows();
    QTE_FillHotkeyTree(*tvKeysCats);
    FillPluginGrid();
    UpdateFgdListExtent();
}

bool TQteConfigForm::FormClose()
{
    if (!ControlsToOptions())
        return false;
    // The hotkeys go with the options, so the file never lacks them until the next exit.
    QTE_SaveOptions(true);
    if (restartNeeded)
        QTE_AskRestart();
    return true;
}
