#include "ui/QteProgressForm.h"

#include "document/DocLoaderThread.h"
#include "ui/ExposedPaint.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

TQteProgressForm* qteProgressForm = nullptr;

namespace
{
constexpr int CLIENT_WIDTH = 421;
constexpr int CLIENT_HEIGHT = 82;
constexpr int HIDE_INTERVAL_MS = 500;

const QTE_ProgressWindowCalls g_relayedCalls = {QTE_ProgressBegin, QTE_ProgressStep, QTE_ProgressEnd,
                                                QTE_ProgressClose};
} // namespace

TQteProgressForm::TQteProgressForm(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteProgressForm");
    setWindowTitle("Прогресс");
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);

    lbCurrentAction = new QLabel("Текущее действие:", this);
    lbCurrentAction->setObjectName("lbCurrentAction");
    lbCurrentAction->setGeometry(10, 8, 401, 16);

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setGeometry(10, 30, 401, 17);
    pbProgress->setTextVisible(false);
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);

    lbProgress = new QLabel(this);
    lbProgress->setObjectName("lbProgress");
    lbProgress->setGeometry(10, 54, 401, 16);

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(HIDE_INTERVAL_MS);
    // Armed by the end of a progress run, it hides the window once and rests.
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    Timer->start();

    qteProgressForm = this;
    QTE_DocLoaderThread::SetProgressWindow(&g_relayedCalls);
}

TQteProgressForm::~TQteProgressForm()
{
    QTE_DocLoaderThread::SetProgressWindow(nullptr);
    if (qteProgressForm == this)
        qteProgressForm = nullptr;
}

void TQteProgressForm::Begin(int total, const char* caption)
{
    QTE_ProgressRestart(m_State, total);
    // A negative total makes no range; the bar then stays empty, as no refresh will come.
    SetBar(0, std::max(total, 0));
    lbCurrentAction->setText(QString("Текущее действие: ") + QString::fromUtf8(caption ? caption : ""));
    const bool appearing = !isVisible();
    show();
    Refresh();
    // The operation keeps the GUI thread until it ends: a window it shows would never be mapped before.
    if (appearing)
    {
        QTE_PaintOnceExposed(this);
        m_LastRepaint.start();
    }
    else
    {
        RepaintAtMostEveryInterval(this);
    }
    Timer->stop();
}

void TQteProgressForm::Step(int n)
{
    QTE_ProgressAdvance(m_State, n);
    Refresh();
}

void TQteProgressForm::End()
{
    Timer->start();
}

void TQteProgressForm::Close()
{
    End();
    hide();
}

void TQteProgressForm::TimerTimer()
{
    hide();
}

void TQteProgressForm::Refresh()
{
    if (!QTE_ProgressRefreshDue(m_State))
        return;
    const int32_t shown = QTE_ProgressShownPosition(m_State);
    // The bar ignores a value past its maximum; it stays full instead.
    SetBar(std::min(shown, pbProgress->maximum()), pbProgress->maximum());
    lbProgress->setText(QString::asprintf("<%d/%d>", shown, pbProgress->maximum()));
    RepaintAtMostEveryInterval(lbProgress);
}

bool TQteProgressForm::WithinRepaintInterval() const
{
    return m_LastRepaint.isValid() && m_LastRepaint.elapsed() < m_iRepaintIntervalMs;
}

void TQteProgressForm::SetBar(int value, int maximum)
{
    // The bar repaints itself at once when its picture changes; within the interval it paints later.
    const bool later = WithinRepaintInterval();
    if (later)
        pbProgress->setUpdatesEnabled(false);
    pbProgress->setRange(0, maximum);
    pbProgress->setValue(value);
    if (later)
        pbProgress->setUpdatesEnabled(true);
}

void TQteProgressForm::RepaintAtMostEveryInterval(QWidget* widget)
{
    if (WithinRepaintInterval())
    {
        widget->update();
        return;
    }
    widget->repaint();
    m_LastRepaint.start();
}

void QTE_ProgressBegin(int total, const char* caption)
{
    if (qteProgressForm)
        qteProgressForm->Begin(total, caption);
}

void QTE_ProgressStep(int n)
{
    if (qteProgressForm)
        qteProgressForm->Step(n);
}

void QTE_ProgressEnd()
{
    if (qteProgressForm)
        qteProgressForm->End();
}

void QTE_ProgressClose()
{
    if (qteProgressForm)
        qteProgressForm->Close();
}
