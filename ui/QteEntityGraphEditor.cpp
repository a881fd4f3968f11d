/*
 * Runs a modal window that shows entity nodes on a GL panel and drives it from two sources. A 1 ms
 * timer renders a frame on each tick while the window is shown, and an application-wide event
 * filter turns mouse presses, releases and wheel turns into picking, panning and zoom requests on
 * the QTE_EGEditorGUI object. LoadEntities fills the GUI's nodes from the entity objects of a
 * list, links them by target through the active document, then blocks in exec. Both the timer and
 * the filter live only between showEvent and hideEvent, and the window closes itself once no
 * document is active.
 */
#include "engine/GLEntryPoints.h"

#include "ui/QteEntityGraphEditor.h"

#include "core/ActiveDocument.h"
#include "core/MouseMessages.h"
#include "document/Entity.h"
#include "document/EntityNodeLinks.h"
#include "engine/GLContext.h"
#include "ui/EntityGraphCanvas.h"
#include "views/GLPanel.h"
#include "views/MouseEventMessages.h"

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

TQteEntityGraphEditor* qteEntityGraphEditor = nullptr;

namespace
{
constexpr int HEARTBEAT_MS = 1;

// The application's mouse input, handed to the form while it is installed (while the form shows).
class ApplicationEvents : public QObject
{
public:
    // Parented to the form, so it is destroyed with it; it only forwards events and holds no
    // state.
    explicit ApplicationEvents(TQteEntityGraphEditor& form) : QObject(&form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_form.AEMessage(watched, event);
        // Returning false lets every event go on to its own target; the form only watches.
        return false;
    }

private:
    TQteEntityGraphEditor& m_form;
};
} // namespace

TQteEntityGraphEditor::TQteEntityGraphEditor(QWidget* mainForm) : QTE_CentredDialog(mainForm)
{
    setObjectName("qteEntityGraphEditor");
    setWindowTitle(QString::fromUtf8("Редактирование графа сущности"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName("MainMenu");
    // Neither item has an action.
    miApplyChanges = MainMenu->addAction(QString::fromUtf8("Применить изменения"));
    miApplyChanges->setObjectName("miApplyChanges");
    miCancel = MainMenu->addAction(QString::fromUtf8("Отмена"));
    miCancel->setObjectName("miCancel");
    layout->setMenuBar(MainMenu);

    tbLeft = new QWidget(this);
    tbLeft->setObjectName("tbLeft");
    // The left strip keeps DOCK_WIDTH, and the GL panel takes the rest through its stretch of 1.
    tbLeft->setFixedWidth(DOCK_WIDTH);
    auto* dockLayout = new QHBoxLayout(tbLeft);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    tbClasses = new QDockWidget(tbLeft);
    tbClasses->setObjectName("tbClasses");
    tbClasses->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // Nothing fills the class tree.
    tvClasses = new QTreeWidget(tbClasses);
    tvClasses->setObjectName("tvClasses");
    tvClasses->setHeaderHidden(true);
    tbClasses->setWidget(tvClasses);
    dockLayout->addWidget(tbClasses);
    layout->addWidget(tbLeft);

    pnGL = new TGLPanel(this);
    pnGL->setObjectName("pnGL");
    pnGL->resize(CLIENT_WIDTH - DOCK_WIDTH, CLIENT_HEIGHT);
    layout->addWidget(pnGL, 1);
    // The height adds the menu bar's size hint so the panel itself gets CLIENT_HEIGHT.
    resize(CLIENT_WIDTH, CLIENT_HEIGHT + MainMenu->sizeHint().height());

    // The form is still hidden: a native panel gets its window now, so that its view exists for the
    // canvas's picture.
    if (pnGL->testAttribute(Qt::WA_NativeWindow))
        pnGL->winId();
    // Draws through the panel's own context when it has one; a panel without a context draws
    // nothing here.
    pnGL->PaintCallback = [](TGLPanel* sender)
    {
        if (qe_gl_context_descriptor_s* context = sender->Context())
            qe_gl_render_frame(context);
    };
    // Goes through the global pointer, so a paint after the form's destructor has cleared it does
    // nothing.
    pnGL->setPaintCallback(
        []
        {
            if (qteEntityGraphEditor)
                qteEntityGraphEditor->PaintFrame();
        });
    // Built after the panel has its native window; the GUI keeps the panel pointer.
    gui = std::make_unique<QTE_EGEditorGUI>(pnGL);

    tmrHeartbeat = new QTimer(this);
    tmrHeartbeat->setObjectName("tmrHeartbeat");
    tmrHeartbeat->setInterval(HEARTBEAT_MS);
    connect(tmrHeartbeat, &QTimer::timeout, this, [this] { tmrHeartbeatTimer(); });
    AE = new ApplicationEvents(*this);

    qteEntityGraphEditor = this;
}

TQteEntityGraphEditor::~TQteEntityGraphEditor()
{
    // gui is reset here, in the form's own destructor, before QWidget deletes the child panel that
    // gui refers to.
    FormDestroy();
}

void TQteEntityGraphEditor::FormDestroy()
{
    // The filter and the timer are stopped first so that neither can reach gui after the reset
    // below.
    qApp->removeEventFilter(AE);
    tmrHeartbeat->stop();
    gui.reset();
    if (qteEntityGraphEditor == this)
        qteEntityGraphEditor = nullptr;
}

void TQteEntityGraphEditor::LoadEntities(const std::vector<QTE_SelectableObject*>& objects)
{
    Load(objects);
    exec();
}

void TQteEntityGraphEditor::Load(const std::vector<QTE_SelectableObject*>& objects)
{
    // The old nodes are always cleared first, so an empty list leaves an empty graph; objects that
    // are not entities are skipped.
    gui->ClearNodes();
    for (QTE_SelectableObject* object : objects)
    {
        if (object->Classify() == SO_ENTITY)
            gui->AddNode(static_cast<QTE_Entity*>(object)->m_pNode);
    }
    LinkTargets();
}

void TQteEntityGraphEditor::LinkTargets()
{
    // Without an active document the nodes stay unlinked.
    if (QTE_Document* document = QTE_GetActiveDocument())
        QTE_LinkEntityTargets(gui->nodes, gui.get(), *document);
}

void TQteEntityGraphEditor::tmrHeartbeatTimer()
{
    // The nodes belong to the document's entities. The window closes before a frame, never inside
    // one: closing may take the panel's GL context away.
    if (!QTE_GetActiveDocument())
    {
        close();
        return;
    }
    // No context yet means no frame on this tick; FrameDrawn follows only a rendered frame.
    if (qe_gl_context_descriptor_s* context = gui->context())
    {
        qe_gl_render_frame(context);
        pnGL->FrameDrawn();
    }
}

void TQteEntityGraphEditor::PaintFrame()
{
    glClearColor(0.3f, 0.3f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A frame the system asks for after the map closed draws no nodes; the close waits for the frame's end.
    if (!QTE_GetActiveDocument())
    {
        // Queued, so the close runs from the event loop after this paint returns.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    gui->Draw();
}

void TQteEntityGraphEditor::AEMessage(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Mouse moves and all other events pass through untouched.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::Wheel)
        return;
    // The platform's window takes each new mouse event before any widget.
    if (!watched->isWidgetType())
    {
        // Clearing the remembered type lets the first widget delivery of this event count.
        // QTE_SeenMouseEventBefore then drops repeats that match the remembered type, time and
        // point.
        m_iLastMouseType = 0;
        return;
    }
    if (QTE_SeenMouseEventBefore(event, m_iLastMouseType, m_uLastMouseTime, m_LastMousePoint))
        return;
    switch (type)
    {
    case QEvent::MouseButtonRelease:
        // The release of any mapped button ends panning and asks for a pick at release; an
        // unmapped button does nothing.
        if (QTE_ButtonMessage(*static_cast<const QMouseEvent*>(event)))
        {
            gui->mouseUpPickPending = true;
            gui->panning = false;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    {
        const unsigned int message = QTE_ButtonMessage(*static_cast<const QMouseEvent*>(event));
        if (!message)
            break;
        const int button = QTE_MouseKeyFromMessage(message);
        // Button 0 asks for a pick at press and button 1 starts panning; any other button is
        // ignored.
        if (button == 0)
            gui->mouseDownPickPending = true;
        else if (button == 1)
            gui->StartPanning();
        break;
    }
    case QEvent::Wheel:
    {
        // Only the vertical wheel counts, as the system's wheel message has no other.
        const int delta = static_cast<const QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0)
            gui->ZoomStep(delta);
        break;
    }
    default:
        break;
    }
}

void TQteEntityGraphEditor::FormResize()
{
    if (qe_gl_context_descriptor_s* context = gui->context())
    {
        // The view covers the whole panel from its origin; without a context the new size is not
        // stored.
        context->position = Vector(0.0f, 0.0f, 0.0f);
        context->size = Vector(float(pnGL->width()), float(pnGL->height()), 0.0f);
    }
}

void TQteEntityGraphEditor::showEvent(QShowEvent* event)
{
    QTE_CentredDialog::showEvent(event);
    // Installed after the base show; hideEvent removes it before the base hide, in the reverse
    // order.
    qApp->installEventFilter(AE);
    tmrHeartbeat->start();
}

void TQteEntityGraphEditor::hideEvent(QHideEvent* event)
{
    tmrHeartbeat->stop();
    qApp->removeEventFilter(AE);
    QTE_CentredDialog::hideEvent(event);
}

void TQteEntityGraphEditor::resizeEvent(QResizeEvent* event)
{
    QTE_CentredDialog::resizeEvent(event);
    FormResize();
}
