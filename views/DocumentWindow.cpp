#include "views/DocumentWindow.h"

#include "core/Cursor.h"
#include "document/Document.h"
#include "views/GLPanel.h"
#include "views/Tool.h"
#include "views/Viewport.h"

#include <QPushButton>
#include <QScrollBar>
#include <utility>

TQteDocumentWindow::TQteDocumentWindow(QWidget* parent) : QWidget(parent)
{
    for (int i = 0; i < VIEWPORT_COUNT; ++i)
    {
        const int number = i + 1;
        TGLPanel* panel = new TGLPanel(this);
        panel->setObjectName(QStringLiteral("pnViewport%1").arg(number));
        m_pPanels[i] = panel;

        QPushButton* mode = new QPushButton(QStringLiteral("Режим"), panel);
        mode->setObjectName(QStringLiteral("btViewPort%1Mode").arg(number));
        mode->setGeometry(0, 0, 65, 25);
        mode->setFocusPolicy(Qt::NoFocus);
        m_pModeButtons[i] = mode;

        for (const auto& [suffix, orientation] :
             {std::pair{'V', Qt::Vertical}, std::pair{'H', Qt::Horizontal}})
        {
            QScrollBar* bar = new QScrollBar(orientation, panel);
            bar->setObjectName(QStringLiteral("sb%1%2").arg(number).arg(QChar(suffix)));
            bar->setRange(-4096, 4096);
            bar->setPageStep(0);
            bar->setVisible(false);
        }

        m_pViewports[i] = std::make_unique<QTE_Viewport>(panel, this);
        QTE_Viewport* viewport = m_pViewports[i].get();
        viewport->SetViewMode(i);
        viewport->m_iRenderType =
            i == 0 ? QTE_DocumentViewport::RENDER_TEXTURED : QTE_DocumentViewport::RENDER_WIREFRAME;
        viewport->UpdateCaption();
        panel->PaintCallback = [viewport](TGLPanel* sender)
        {
            if (sender->width() > 0 && sender->height() > 0)
                viewport->Redraw();
        };
    }
    m_pViewports[0]->m_Camera.SetPosition(Vector(-500, -500, 500));
    m_pViewports[0]->m_Camera.SetAngles(Vector(45, 0, 45));

    m_pDocument = std::make_unique<QTE_Document>();
    m_pDocument->m_pWindow = this;
    m_pDocument->m_pViews = this;
}

TQteDocumentWindow::~TQteDocumentWindow()
{
    m_bDestroying = true;
    for (auto& viewport : m_pViewports)
        viewport.reset();
    m_pDocument.reset();
}

QTE_Viewport* TQteDocumentWindow::ViewportUnder() const
{
    const void* widget = QTE_WidgetUnderCursor();
    for (int i = 0; i < VIEWPORT_COUNT; ++i)
    {
        if (widget && widget == static_cast<const QWidget*>(m_pPanels[i]))
            return m_pViewports[i].get();
    }
    return nullptr;
}

int TQteDocumentWindow::IndexOfViewport(const QTE_DocumentViewport* viewport) const
{
    for (int i = 0; i < VIEWPORT_COUNT; ++i)
    {
        if (viewport && static_cast<const QTE_DocumentViewport*>(m_pViewports[i].get()) == viewport)
            return i;
    }
    return -1;
}

void TQteDocumentWindow::RequestRedraw()
{
    if (!m_bDestroying)
        m_pDocument->SetViewportsRedraw(1);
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
    return index >= 0 && index < VIEWPORT_COUNT ? m_pViewports[index].get() : nullptr;
}

bool TQteDocumentWindow::CursorClientPosition(const QTE_DocumentViewport* viewport, float& x, float& y) const
{
    const int index = IndexOfViewport(viewport);
    if (index < 0)
        return false;
    m_pViewports[index]->CursorClientPos(x, y);
    return true;
}

QTE_RecordedView* TQteDocumentWindow::GetRecordedView(int index)
{
    return index >= 0 && index < VIEWPORT_COUNT ? m_pViewports[index].get() : nullptr;
}
