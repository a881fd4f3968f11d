#include "ui/QteMainWindow.h"

#include "core/DocTexture.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/HistoryTracker.h"
#include "persistence/ClipboardProxy.h"
#include "ui/QteHollowThicknessDialog.h"
#include "views/DocumentCloseQuery.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <GL/gl.h>
#include <QComboBox>
#include <QListWidget>
#include <QToolButton>

namespace
{
// The largest grid exponent kept, whatever the world size says.
constexpr int MAX_GRID_EXPONENT = 30;

// The close question's dialogs and caption for one document window.
class CloseQueryHost : public QTE_CloseQueryHost
{
public:
    CloseQueryHost(TQteMainWindow& main, TQteDocumentWindow& window) : m_main(main), m_window(window) {}
    bool RunSaveDialog(std::string& path) override { return m_main.SDSaveTqm(path); }
    void SetCaption(const char* caption) override { m_window.setWindowTitle(QString::fromUtf8(caption)); }

private:
    TQteMainWindow& m_main;
    TQteDocumentWindow& m_window;
};

void SetGridExponent(TQteDocumentWindow& window, int exponent)
{
    window.m_iGridExponent = exponent;
    window.m_iGridStep = 1 << exponent;
    QTE_SetStatusText(1, "Шаг сетки: %d", window.m_iGridStep);
    QTE_InvalidateViewports(&window);
}
} // namespace

void QTE_InvalidateViewports(TQteDocumentWindow* window)
{
    for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
    {
        const TGLPanel* panel = window->m_pPanels[i];
        if (panel->width() > 0 && panel->height() != 0)
            window->m_pViewports[i]->Redraw();
    }
}

bool TQteMainWindow::DocumentMayClose(TQteDocumentWindow* window)
{
    CloseQueryHost host(*this, *window);
    return QTE_DocumentCloseQuery(*window->m_pDocument, window->m_sFileText, host);
}

void TQteMainWindow::miCutClick()
{
    if (QTE_Document* document = ActiveDocument())
        m_pClipboardProxy->Cut(document);
}

void TQteMainWindow::miCopyClick()
{
    if (QTE_Document* document = ActiveDocument())
        m_pClipboardProxy->Copy(document);
}

void TQteMainWindow::miPasteClick()
{
    if (ActiveDocument())
        m_pClipboardProxy->Paste();
}

void TQteMainWindow::miUndoClick()
{
    if (QTE_Document* document = ActiveDocument())
        document->m_pHistory->Undo();
}

void TQteMainWindow::miRedoClick()
{
    if (QTE_Document* document = ActiveDocument())
        document->m_pHistory->Redo();
}

void TQteMainWindow::miDeleteClick()
{
    if (QTE_Document* document = ActiveDocument())
        document->DeleteSelection();
}

void TQteMainWindow::miFlip(bool aboutWorld, int direction)
{
    if (QTE_Document* document = ActiveDocument())
        document->FlipSelection(aboutWorld ? 1 : 0, direction);
}

void TQteMainWindow::miObjectPropsClick()
{
    if (QTE_Document* document = ActiveDocument())
        document->ShowSelectionProperties();
}

void TQteMainWindow::miMapPropsClick()
{
    if (QTE_Document* document = ActiveDocument())
        document->ShowMapProperties();
}

void TQteMainWindow::miCenterViewportsClick()
{
    if (TQteDocumentWindow* window = ActiveDocumentWindow())
    {
        window->m_vLayout.x = 50.0f;
        window->m_vLayout.y = 50.0f;
        window->FormResize();
    }
}

void TQteMainWindow::miToggleClick()
{
    if (TQteDocumentWindow* window = ActiveDocumentWindow())
    {
        window->m_bGridOn = !window->m_bGridOn;
        QTE_InvalidateViewports(window);
    }
}

void TQteMainWindow::miIncreaseGridStepClick()
{
    TQteDocumentWindow* window = ActiveDocumentWindow();
    const qte_game_cfg_s* config = window ? window->m_pDocument->m_pGameConfig : nullptr;
    if (!config)
        return;
    int exponent = std::min(window->m_iGridExponent + 1, MAX_GRID_EXPONENT);
    if ((1 << exponent) > config->m_iGridSize / 16)
        --exponent;
    SetGridExponent(*window, std::max(exponent, 0));
}

void TQteMainWindow::miDecreaseGridStepClick()
{
    if (TQteDocumentWindow* window = ActiveDocumentWindow())
        SetGridExponent(*window, std::max(window->m_iGridExponent - 1, 0));
}

void TQteMainWindow::miMakeHollowClick()
{
    QTE_Document* document = ActiveDocument();
    if (!document || !qteHollowThicknessDialog)
        return;
    if (const int thickness = qteHollowThicknessDialog->Execute())
        document->MakeHollow(thickness);
}

void TQteMainWindow::miCarveClick()
{
    if (QTE_Document* document = ActiveDocument())
        document->CarveSelection();
}

void TQteMainWindow::miUngroupClick()
{
    if (QTE_Document* document = ActiveDocument())
        document->Ungroup();
}

void TQteMainWindow::miMergeToGroupClick()
{
    if (QTE_Document* document = ActiveDocument())
        document->MergeSelectionToGroup();
}

void TQteMainWindow::ToolButtonClick(int button)
{
    // The tools themselves are switched by the document window once it chooses tools.
    if (button == 2)
    {
        m_pToolButtons[button]->setChecked(true);
        return;
    }
    ResetToolButtons();
    m_pToolButtons[button]->setChecked(true);
}

void TQteMainWindow::lbHistoryActionListClick(int row)
{
    QTE_Document* document = ActiveDocument();
    if (document && row >= 0)
        document->m_pHistory->JumpTo(lbHistoryActionList->item(row)->data(Qt::UserRole).toInt());
}

void TQteMainWindow::PaintTexturePreview()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    QTE_Document* document = ActiveDocument();
    if (document && document->m_pCurrentTexture)
        document->m_pCurrentTexture->Bind();
    const float width = static_cast<float>(pnTexturePreview->width());
    const float height = static_cast<float>(pnTexturePreview->height());
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(width, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(width, height);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, height);
    glEnd();
}

void TQteMainWindow::PaintTextureHistory()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (QTE_Document* document = ActiveDocument())
        document->RenderTextureHistory();
}
