/*
 * Builds and runs the window of one map. It holds four GL panels, each with its mode button, two
 * hidden scroll bars that drive the pan, and a viewport, plus the document, hotkeys and menus.
 * Input arrives through an application-wide event filter, and any change calls RequestRedraw,
 * which marks the viewports for redrawing and the status line stale. The heartbeat decides whether
 * the window may draw, redraws the viewports that need it inside one frame set, refreshes the
 * status line and reports whether frames are still pending. A separate resting beat runs the
 * caption update.
 */
#include "views/DocumentWindow.h"

#include "core/Cursor.h"
#include "core/HotkeyExecutor.h"
#include "document/Document.h"
#include "document/HeldRedraws.h"
#include "document/LevelBatches.h"
#include "document/SelectionStatus.h"
#include "document/StatManager.h"
#include "engine/GLContext.h"
#include "views/ButtonPictures.h"
#include "views/DocumentWindowLayout.h"
#include "views/GLPanel.h"
#include "views/QtMenuNode.h"
#include "views/RedrawDecision.h"
#include "views/RestingBeat.h"
#include "views/Tool.h"
#include "views/Viewport.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <utility>

namespace
{
constexpr int CAPTION_INTERVAL_MS = 100;
constexpr int MODE_PICTURE = 16;
constexpr int MODE_WIDTH = 65;

// The laid-out width, or more when the picture and the caption need it in the window's font.
int ModeButtonWidth(const QPushButton* button)
{
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // The caption's advance plus the 16-pixel picture, a 4-pixel gap, the style's margin and both
    // frame sides. For example, a 40-pixel caption with margin 6 and frame 2 needs 70, which beats
    // the 65 of the layout.
    const int needed =
        button->fontMetrics().horizontalAdvance(button->text()) + MODE_PICTURE + 4 + margin + 2 * frame;
    return std::max(MODE_WIDTH, needed);
}
} // namespace

TQteDocumentWindow::TQteDocumentWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Новая карта"));
    resize(517, 512);
    // The gaps between the panels show the splitter's cursor.
    setMouseTracking(true);
    const QIcon modePicture = QTE_ButtonPicture("btViewPortMode");
    // Indexes run 0..3 while object names use number = i + 1, so panel 0 is "pnViewport1".
    for (int i = 0; i < VIEWPORT_COUNT; ++i)
    {
        const int number = i + 1;
        TGLPanel* panel = new TGLPanel(this);
        panel->setObjectName(QStringLiteral("pnViewport%1").arg(number));
        panel->setMouseTracking(true);
        m_pPanels[i] = panel;

        QPushButton* mode = new QPushButton(modePicture, QStringLiteral("Режим"), panel);
        mode->setObjectName(QStringLiteral("btViewPort%1Mode").arg(number));
        mode->setIconSize(QSize(MODE_PICTURE, MODE_PICTURE));
        mode->setGeometry(0, 0, ModeButtonWidth(mode), 25);
        mode->setFocusPolicy(Qt::NoFocus);
        // The lambda captures the panel's index, so one handler serves all four buttons. The
        // button takes no focus, so clicking it leaves the keyboard where it was.
        connect(mode, &QPushButton::clicked, this, [this, i] { btViewPort1ModeClick(i); });
        m_pModeButtons[i] = mode;

        // Each panel gets two bars named by number and suffix, "sb1V" and "sb1H" for the first.
        for (const auto& [suffix, orientation] :
             {std::pair{'V', Qt::Vertical}, std::pair{'H', Qt::Horizontal}})
        {
            QScrollBar* bar = new QScrollBar(orientation, panel);
            bar->setObjectName(QStringLiteral("sb%1%2").arg(number).arg(QChar(suffix)));
            // The range ±4096 with no page step lets a position map straight onto a pan value. The
            // bars stay hidden and are driven from code.
            bar->setRange(-4096, 4096);
            bar->setPageStep(0);
            bar->setVisible(false);
            // The pan of the panel's viewport follows the bar: x its position, y its opposite.
            connect(bar, &QScrollBar::valueChanged, this,
                    [this, i, horizontal = orientation == Qt::Horizontal](int position)
                    {
                        if (horizontal)
                            m_pViewports[i]->m_fPanX = static_cast<float>(position);
                        else
                            m_pViewports[i]->m_fPanY = static_cast<float>(-position);
                    });
        }

        m_pViewports[i] = std::make_unique<QTE_Viewport>(panel, this);
        QTE_Viewport* viewport = m_pViewports[i].get();
        // The view mode equals the panel's index, 0..3; only the first viewport renders textured,
        // the other three wireframe.
        viewport->SetViewMode(i);
        viewport->m_iRenderType =
            i == 0 ? QTE_DocumentViewport::RENDER_TEXTURED : QTE_DocumentViewport::RENDER_WIREFRAME;
        viewport->UpdateCaption();
        panel->PaintCallback = [viewport](TGLPanel* sender)
        {
            // A panel with no area skips the redraw, just as DrawableSize would refuse its
            // context.
            if (sender->width() > 0 && sender->height() > 0)
                viewport->RedrawExposed();
        };
    }
    // Only the first viewport's camera gets a starting place.
    m_pViewports[0]->m_Camera.SetPosition(Vector(-500, -500, 500));
    m_pViewports[0]->m_Camera.SetAngles(Vector(45, 0, 45));

    m_pDocument = std::make_unique<QTE_Document>();
    // The document reaches the window through both interfaces it implements: the window link and
    // the views.
    m_pDocument->m_pWindow = this;
    m_pDocument->m_pViews = this;
    m_pHotkeys = std::make_unique<QTE_HotkeyExecutor>("DocCommands.Main");
    BuildMenus();

    // The caption follows the map's state within a tenth of a second of a change: a reader sees no delay,
    // and an idle editor is not woken for it.
    tmrKeys = new QTE_RestingBeat(this, "tmrKeys", CAPTION_INTERVAL_MS,
                                  [this]
                                  {
                                      tmrKeysTimer();
                                      return false;
                                  });
    // The filter sees every object's events in the application. The destructor removes it first,
    // before anything it touches is torn down.
    QCoreApplication::instance()->installEventFilter(this);
}

TQteDocumentWindow::~TQteDocumentWindow()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // Setting this early makes RequestRedraw and FormResize return at once while the members below
    // are being destroyed.
    m_bDestroying = true;
    // The tools outlive the window: they let go of its viewports and its document's objects first.
    QTE_ReleaseWindowFromTools(*this);
    // The viewports' framebuffers go while their panels' contexts live; the document's GL objects
    // then go in the shared context.
    for (auto& viewport : m_pViewports)
        viewport.reset();
    qe_gl_make_shared_current();
    m_pDocument.reset();
}

QTE_Viewport* TQteDocumentWindow::ViewportUnder() const
{
    return ViewportFromHandle(
        static_cast<const QObject*>(static_cast<const QWidget*>(QTE_WidgetUnderCursor())));
}

QTE_Viewport* TQteDocumentWindow::ViewportFromHandle(const QObject* widget) const
{
    for (int i = 0; i < VIEWPORT_COUNT; ++i)
    {
        // A null widget matches no panel, so it gives null.
        if (widget && widget == static_cast<const QObject*>(m_pPanels[i]))
            return m_pViewports[i].get();
    }
    return nullptr;
}

int TQteDocumentWindow::IndexOfViewport(const QTE_DocumentViewport* viewport) const
{
    for (int i = 0; i < VIEWPORT_COUNT; ++i)
    {
        // A null or foreign viewport gives -1.
        if (viewport && static_cast<const QTE_DocumentViewport*>(m_pViewports[i].get()) == viewport)
            return i;
    }
    return -1;
}

// Whatever changed the map, its selection or a tool's state asks for this: the one place after which the
// status line follows too.
void TQteDocumentWindow::RequestRedraw()
{
    if (m_bDestroying)
        return;
    m_pDocument->SetViewportsRedraw(1);
    m_bSelectionStatusStale = true;
}

QTE_DocumentViewport* TQteDocumentWindow::ViewportUnderCursor() const
{
    return ViewportUnder();
}

int TQteDocumentWindow::ActiveToolId() const
{
    return m_pActiveTool ? m_pActiveTool->GetID() : 0;
}

QTE_DocumentTool* TQteDocumentWindow::ActiveTool() const
{
    return m_pActiveTool;
}

QTE_DocumentViewport* TQteDocumentWindow::Viewport(int index) const
{
    // An index outside 0..VIEWPORT_COUNT-1 gives null.
    return index >= 0 && index < VIEWPORT_COUNT ? m_pViewports[index].get() : nullptr;
}

bool TQteDocumentWindow::CursorClientPosition(const QTE_DocumentViewport* viewport, float& x, float& y) const
{
    const int index = IndexOfViewport(viewport);
    // Returns false for a viewport not of this window, leaving x and y untouched.
    if (index < 0)
        return false;
    m_pViewports[index]->CursorClientPos(x, y);
    return true;
}

QTE_RecordedView* TQteDocumentWindow::GetRecordedView(int index)
{
    return index >= 0 && index < VIEWPORT_COUNT ? m_pViewports[index].get() : nullptr;
}

void TQteDocumentWindow::FormResize()
{
    if (m_bDestroying)
        return;
    // Inside an MDI sub-window the layout uses the sub-window's frame size, and otherwise the
    // window's own.
    const QWidget* outer = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    const QSize size = outer->frameGeometry().size();
    const QTE_PanelLayout panels = QTE_LayoutPanels(size.width(), size.height(), m_vLayout);
    for (int i = 0; i < VIEWPORT_COUNT; ++i)
    {
        const QTE_PanelRect& rect = panels[i];
        m_pPanels[i]->setGeometry(rect.left, rect.top, rect.width, rect.height);
        m_pViewports[i]->Resize(rect.width, rect.height);
    }
}

void TQteDocumentWindow::ToggleMaximizedViewport(const QTE_DocumentViewport* viewport)
{
    m_vLayout = QTE_ToggleMaximizedLayout(m_vLayout, IndexOfViewport(viewport));
    FormResize();
}

// A hidden window keeps its panels where they are; showing it lays them out.
void TQteDocumentWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        FormResize();
}

void TQteDocumentWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing always lays out, catching the resizes that resizeEvent skipped while the window was
    // hidden.
    FormResize();
}

bool TQteDocumentWindow::HeartBeatTimer()
{
    const QTE_HeartBeatWindowState state{m_bActiveChild,      m_bDestroying,
                                         isVisible(),         window()->isMinimized(),
                                         m_bSplitterDragging, QTE_RedrawsHeldDocument() == m_pDocument.get()};
    // The views draw what changed: the caption may have to show it too.
    tmrKeys->Wake();
    if (!QTE_HeartBeatMayRedraw(state))
    {
        // Showing, restoring or activating the window, the splitter's release and the hold's end wake
        // the heartbeat again.
        m_bViewsResting = true;
        return false;
    }
    const bool pending = RedrawViewports();
    // Refreshed only after the frames showing the change were drawn, and at most once per
    // heartbeat however many changes came.
    if (m_bSelectionStatusStale)
    {
        m_bSelectionStatusStale = false;
        QTE_ShowSelectionStatus(*m_pDocument);
    }
    if (m_pDocument->m_pStatManager)
        m_pDocument->m_pStatManager->AccumulateEditTime();
    return pending;
}

QTE_ViewportRedrawState TQteDocumentWindow::RedrawStateOf(const QTE_Viewport& viewport) const
{
    const qe_gl_context_descriptor_s* context = viewport.m_pGLContext;
    const Vector& turn = viewport.m_Camera.m_vTurnRates;
    const QTE_Camera& camera = viewport.m_Camera;
    // The fields in order: a context of positive size; motion from capture, pan velocity or turn
    // rates; flying speeds, which count only outside 2D views; a pending redraw count; and a busy
    // active tool.
    return QTE_ViewportRedrawState{
        context && context->size.x > 0 && context->size.y > 0,
        viewport.m_bCursorCaptured || viewport.m_fPanVelocityX != 0.0f || viewport.m_fPanVelocityY != 0.0f ||
            turn.x != 0.0f || turn.y != 0.0f || turn.z != 0.0f,
        !viewport.Is2DView() && (camera.GetForwardSpeed() != 0.0f || camera.GetSideSpeed() != 0.0f ||
                                 camera.GetUpSpeed() != 0.0f),
        viewport.m_iRedrawCounter > 0,
        m_pActiveTool && m_pActiveTool->IsBusy(),
    };
}

bool TQteDocumentWindow::RedrawViewports()
{
    // An inactive window draws nothing and reports nothing pending.
    if (!m_bActiveChild)
        return false;
    // The level batches and the GL frame set bracket all four viewports' drawing, so each is begun
    // and ended once per heartbeat.
    m_pDocument->m_pLevelBatches->BeginFrameSet();
    qe_gl_begin_frame_set();
    for (const std::unique_ptr<QTE_Viewport>& viewport : m_pViewports)
    {
        // After a rest each viewport restarts its frame time; otherwise the time since its last
        // frame is taken.
        if (m_bViewsResting)
            viewport->RestartFrameTime();
        else
            viewport->UpdateFrameTime();
        if (QTE_ViewportNeedsRedraw(RedrawStateOf(*viewport)))
        {
            viewport->Redraw();
            // Each drawn frame uses up one of the requested frames counted in m_iRedrawCounter.
            --viewport->m_iRedrawCounter;
        }
    }
    qe_gl_end_frame_set();
    m_pDocument->m_pLevelBatches->EndFrameSet();
    // Entity animations advance once per heartbeat, after all four views drew.
    m_pDocument->AdvanceEntityAnimations();
    // Rest is judged on the states after drawing. A viewport still needing a frame, or one waiting
    // for its panel, keeps the heartbeat going.
    m_bViewsResting =
        std::none_of(std::begin(m_pViewports), std::end(m_pViewports),
                     [this](const std::unique_ptr<QTE_Viewport>& viewport)
                     {
                         const QTE_ViewportRedrawState state = RedrawStateOf(*viewport);
                         return QTE_ViewportNeedsRedraw(state) || QTE_ViewportWaitsForItsPanel(state);
                     });
    return !m_bViewsResting;
}
