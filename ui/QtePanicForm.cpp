/*
 * Shows a fatal error in a fixed-size dialog and holds the process there until the user ends it.
 * The constructor builds the widgets and registers the form in the global qtePanicForm.
 * ShowFatalMessage fills the message label, hides the stack-trace memo and runs FormShow. FormShow
 * centres the window and pumps events with every timer event dropped, until Quit sets m_bQuit. The
 * button and closing the window both end the process at once.
 */
#include "ui/QtePanicForm.h"

#include "core/ConsoleOutput.h"
#include "core/Cursor.h"
#include "ui/DisplayText.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <unistd.h>

TQtePanicForm* qtePanicForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 589;
constexpr int CLIENT_HEIGHT = 282;

// Keeps every timer of the program silent while the panic loop runs: no view redraws, no heartbeat.
class TimerSilencer : public QObject
{
protected:
    // Returning true swallows each timer event before it reaches its object; every other event
    // passes through.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer; }
};
} // namespace

TQtePanicForm::TQtePanicForm(QWidget* mainForm)
    : QWidget(mainForm, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName("qtePanicForm");
    setWindowTitle("Паника:");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    imgPanic = new QLabel("!", this);
    imgPanic->setObjectName("imgPanic");
    imgPanic->setGeometry(8, 8, 153, 266);
    imgPanic->setAlignment(Qt::AlignCenter);
    QFont mark = imgPanic->font();
    mark.setPixelSize(160);
    mark.setBold(true);
    imgPanic->setFont(mark);
    imgPanic->setStyleSheet("color: #d03030; border: 2px solid #d03030;");

    lbMessage = new QLabel(this);
    lbMessage->setObjectName("lbMessage");
    lbMessage->setGeometry(180, 27, 401, 214);
    lbMessage->setWordWrap(true);
    lbMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lbStackTraceCaption =
        new QLabel("Случилось чтото плохое, вот stack trace, если вы конечно знаете что это:", this);
    lbStackTraceCaption->setObjectName("lbStackTraceCaption");
    lbStackTraceCaption->setGeometry(180, 8, 401, 16);

    // The memo covers the message label's area, so ShowFatalMessage hides it for the label to be
    // seen.
    meStackTrace = new QPlainTextEdit(this);
    meStackTrace->setObjectName("meStackTrace");
    meStackTrace->setGeometry(180, 27, 401, 221);
    meStackTrace->setReadOnly(true);
    meStackTrace->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);
    meStackTrace->setFont(courier);

    btOk = new QPushButton("-> Выход Здесь <-", this);
    btOk->setObjectName("btOk");
    btOk->setGeometry(411, 249, 170, 25);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });

    qtePanicForm = this;
}

TQtePanicForm::~TQtePanicForm()
{
    // Cleared only while it still points here, so a newer form's registration survives.
    if (qtePanicForm == this)
        qtePanicForm = nullptr;
}

void TQtePanicForm::ShowFatalMessage(const char* message)
{
    lbMessage->setText(QTE_DisplayText(message));
    meStackTrace->hide();
    lbStackTraceCaption->hide();
    setWindowModality(Qt::ApplicationModal);
    FormShow();
}

void TQtePanicForm::FormShow()
{
    const QSize screenSize = screen()->geometry().size();
    show();
    // Read after show() so the window frame counts, e.g. screen 1920x1080 and frame 601x313 give
    // (659, 383).
    const QSize windowSize = frameGeometry().size();
    move((screenSize.width() - windowSize.width()) / 2, (screenSize.height() - windowSize.height()) / 2);

    TimerSilencer silencer;
    // The filter lives on this stack frame, so it must be removed before the function returns.
    qApp->installEventFilter(&silencer);
    QEventLoop loop;
    m_bQuit = false;
    while (!m_bQuit)
    {
        // A tool may have hidden the cursor; the user needs it to reach the button.
        QTE_ShowCursor(true);
        // Blocks until an event arrives, so the loop does not spin; m_bQuit is checked after each
        // batch.
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    qApp->removeEventFilter(&silencer);
}

void TQtePanicForm::Quit()
{
    m_bQuit = true;
}

void TQtePanicForm::btOkClick()
{
    // _exit skips atexit handlers and static destructors.
    _exit(QTE_FATAL_EXIT_CODE);
}

void TQtePanicForm::closeEvent(QCloseEvent*)
{
    // Hidden, the window would leave its loop running where nobody can end it.
    _exit(QTE_FATAL_EXIT_CODE);
}
