/*
 * Menu and toolbar handlers of the main window that act on the active document or its window. Most
 * of them find the active document or document window and do nothing without one, then hand the
 * work to the document, its history, the clipboard proxy or a dialog. Tool buttons go through
 * RunToolButton, which maps a button index to a tool id through TOOL_BUTTON_TOOLS, and through
 * SyncToolButtons, which sets the button marks from the tool that is shown. Grid step changes keep
 * the exponent and the step together and redraw the viewports. Two paint handlers draw the current
 * texture preview and the texture history with OpenGL.
 */
#include "ui/QteMainWindow.h"

#include "core/ConsoleOutput.h"
#include "core/DocTexture.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "document/HistoryTracker.h"
#include "document/MembershipAction.h"
#include "document/ReplaceAction.h"
#include "document/StatusText.h"
#include "persistence/ClipboardProxy.h"
#include "ui/QteConfigForm.h"
#include "ui/QteEntityGraphEditor.h"
#include "ui/QteHollowThicknessDialog.h"
#include "ui/QteInsertObjectForm.h"
#include "ui/QteMapStatsForm.h"
#include "ui/QteScriptEditor.h"
#include "ui/QteTextureApplication.h"
#include "ui/TexturePreviewQuad.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <GL/gl.h>
#include <QComboBox>
#include <QListWidget>
#include <QToolButton>
#include <memory>

namespace
{
// The largest grid exponent kept, whatever the world size says.
constexpr int MAX_GRID_EXPONENT = 30;

// Indices into the tool buttons. Indices 3, 7 and 11 get no special handling and go through
// TOOL_BUTTON_TOOLS only.
enum
{
    BUTTON_SELECT = 0,
    BUTTON_MAGNIFY = 1,
    BUTTON_CAMERA = 2,
    BUTTON_NEW_BRUSH = 4,
    BUTTON_TEXTURE = 5,
    BUTTON_APPLY_CURRENT = 6,
    BUTTON_CLIP = 8,
    BUTTON_VERTEX = 9,
    BUTTON_PATH = 10
};

// The face texture window is shown.
bool FaceWindowShown()
{
    return qteTextureApplication && qteTextureApplication->isVisible();
}

// A command on the selection with nothing selected says so in the status bar and the console; true
// when there is a selection to work on.
bool SelectionToWorkOn(const QTE_Document& document, const char* command)
{
    if (document.m_Selection.count > 0)
        return true;
    QTE_SetStatusText(4, "%s: ничего не выделено", command);
    QTE_Printf("%s: ничего не выделено", command);
    // The answer stands until the next change: no change made before it writes the selection over it.
    if (TQteDocumentWindow* window = qteMainWindow->ActiveDocumentWindow())
        window->m_bSelectionStatusStale = false;
    return false;
}

// The tool each tool button switches to (0: the button runs a command and stands for no tool).
constexpr int TOOL_BUTTON_TOOLS[TQteMainWindow::TOOL_BUTTON_COUNT] = {1, 3, 2, 7, 4, 0, 0, 0, 6, 5, 0, 8};

// The exponent and the step are set together: exponent 4 gives step 16. The status bar and the
// viewports are refreshed so that the new grid shows at once.
void SetGridExponent(TQteDocumentWindow& window, int exponent)
{
    window.m_iGridExponent = exponent;
    window.m_iGridStep = 1 << exponent;
    QTE_SetStatusText(1, "Шаг сетки: %d", window.m_iGridStep);
    QTE_InvalidateViewports(&window);
}
} // namespace

// Only panels with a non-zero size are redrawn, so a collapsed viewport is skipped.
void QTE_InvalidateViewports(TQteDocumentWindow* window)
{
    for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
    {
        const TGLPanel* panel = window->m_pPanels[i];
        if (panel->width() > 0 && panel->height() != 0)
            window->m_pViewports[i]->Redraw();
    }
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
    QTE_Document* document = ActiveDocument();
    if (!document)
        return;
    // Everything the paste adds is new: later ids, later groups.
    const uint32_t groups = document->m_Groups.count;
    const int32_t lastId = document->m_iLastObjectId;
    // A failed paste records no history entry.
    if (!m_pClipboardProxy->Paste())
        return;
    auto action = std::make_unique<QTE_ReplaceAction>("Вставка");
    // The action collects what was added after the counts taken above. Push puts it on the
    // document's history, so the paste becomes one undoable action.
    action->RecordAdditionsSince(document, groups, lastId);
    QTE_ReplaceAction::Push(std::move(action), document);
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
    // The face window's selection holds faces, which are not deleted on their own.
    if (FaceWindowShown())
        return;
    if (QTE_Document* document = ActiveDocument())
        document->DeleteSelection();
}

namespace
{
// aboutWorld becomes 1 or 0 for the document call. Direction 0 is used by the horizontal menu
// items and 1 by the vertical ones.
void FlipSelection(QTE_Document* document, bool aboutWorld, int direction)
{
    if (document)
        document->FlipSelection(aboutWorld ? 1 : 0, direction);
}
} // namespace

void TQteMainWindow::miFlipHorOriginClick()
{
    FlipSelection(ActiveDocument(), false, 0);
}

void TQteMainWindow::miFlipVerOriginClick()
{
    FlipSelection(ActiveDocument(), false, 1);
}

void TQteMainWindow::miFlipHorWorldClick()
{
    FlipSelection(ActiveDocument(), true, 0);
}

// Vertical flip about the world, the pair of miFlipHorWorldClick.
void TQteMainWindow::N3Click()
{
    FlipSelection(ActiveDocument(), true, 1);
}

namespace
{
// Nothing happens without a window or a gizmo. The mode is stored on the gizmo, and a redraw is
// asked for so that the view shows the new mode.
void SetGizmoMode(TQteDocumentWindow* window, int mode)
{
    if (!window || !window->m_pDocument->m_pBoxGizmo)
        return;
    window->m_pDocument->m_pBoxGizmo->m_iMode = mode;
    window->RequestRedraw();
}
} // namespace

void TQteMainWindow::miGizmoModeScaleClick()
{
    SetGizmoMode(ActiveDocumentWindow(), QTE_BoxGizmo::MODE_RESIZE);
}

void TQteMainWindow::miGizmoModeRotateClick()
{
    SetGizmoMode(ActiveDocumentWindow(), QTE_BoxGizmo::MODE_ROTATE);
}

void TQteMainWindow::miGizmoModeShearClick()
{
    SetGizmoMode(ActiveDocumentWindow(), QTE_BoxGizmo::MODE_SHEAR);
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

// Both layout values go to 50. FormResize lays the panels out with them first, so that CentreViews
// centres on the new panel sizes.
void TQteMainWindow::miCenterViewportsClick()
{
    if (TQteDocumentWindow* window = ActiveDocumentWindow())
    {
        window->m_vLayout.x = 50.0f;
        window->m_vLayout.y = 50.0f;
        window->FormResize();
        window->CentreViews();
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

// Without a game configuration nothing changes.
void TQteMainWindow::miIncreaseGridStepClick()
{
    TQteDocumentWindow* window = ActiveDocumentWindow();
    const qte_game_cfg_s* config = window ? window->m_pDocument->m_pGameConfig : nullptr;
    if (!config)
        return;
    int exponent = std::min(window->m_iGridExponent + 1, MAX_GRID_EXPONENT);
    // The step never exceeds a sixteenth of the configured grid size. With m_iGridSize 4096 the
    // limit is 256, so from exponent 8 the try for 9 (step 512) falls back to 8.
    if ((1 << exponent) > config->m_iGridSize / 16)
        --exponent;
    // The clamp at 0 covers a grid size below 16: the limit is then 0, and the exponent ends at 0,
    // which gives step 1.
    SetGridExponent(*window, std::max(exponent, 0));
}

void TQteMainWindow::miDecreaseGridStepClick()
{
    // The step stops at 1, which is exponent 0.
    if (TQteDocumentWindow* window = ActiveDocumentWindow())
        SetGridExponent(*window, std::max(window->m_iGridExponent - 1, 0));
}

void TQteMainWindow::miMakeHollowClick()
{
    QTE_Document* document = ActiveDocument();
    if (!document || !qteHollowThicknessDialog || !SelectionToWorkOn(*document, "Сделать полым"))
        return;
    // A thickness of 0 from the dialog does nothing.
    if (const int thickness = qteHollowThicknessDialog->Execute())
        document->MakeHollow(thickness);
}

void TQteMainWindow::miMapStatsClick()
{
    QTE_Document* document = ActiveDocument();
    if (document && qteMapStatsForm)
        qteMapStatsForm->Fill(document);
}

void TQteMainWindow::miInsertObjectClick()
{
    // The insert form opens only while a document is active.
    if (ActiveDocument() && qteInsertObjectForm)
        qteInsertObjectForm->exec();
}

void TQteMainWindow::miScriptEditorClick()
{
    if (qteScriptEditor)
        qteScriptEditor->exec();
}

void TQteMainWindow::miCarveClick()
{
    QTE_Document* document = ActiveDocument();
    if (document && SelectionToWorkOn(*document, "Вырезать в"))
        document->CarveSelection();
}

void TQteMainWindow::miUngroupClick()
{
    if (QTE_Document* document = ActiveDocument())
        QTE_RecordRegrouping(document, "Разгруппировка", [document] { return document->Ungroup(); });
}

void TQteMainWindow::miMergeToGroupClick()
{
    if (QTE_Document* document = ActiveDocument())
        QTE_RecordRegrouping(document, "Группировка",
                             [document] { return document->MergeSelectionToGroup(); });
}

void TQteMainWindow::miConfigClick()
{
    if (qteConfigForm)
        qteConfigForm->exec();
}

void TQteMainWindow::ToolButtonClick(int button)
{
    RunToolButton(button);
    // A click toggles the button by itself: the marks are set again from the tool that is now active.
    const TQteDocumentWindow* window = ActiveDocumentWindow();
    SyncToolButtons(window ? window->ShownToolId() : 0);
}

// Expects a button index below TOOL_BUTTON_COUNT, since the index is used in TOOL_BUTTON_TOOLS.
void TQteMainWindow::RunToolButton(int button)
{
    // The face window works with the select tool, which these would replace.
    if (FaceWindowShown() && (button == BUTTON_MAGNIFY || button == BUTTON_CAMERA ||
                              button == BUTTON_NEW_BRUSH || button == BUTTON_CLIP || button == BUTTON_VERTEX))
        return;
    // Select and texture both switch to the select tool, and the texture button also shows the
    // face texture window. Neither needs a document window.
    if (button == BUTTON_SELECT || button == BUTTON_TEXTURE)
    {
        btSelectionToolClick();
        if (button == BUTTON_TEXTURE && qteTextureApplication)
            qteTextureApplication->show();
        return;
    }
    // Without the graph editor, the path button falls through to the table, where its entry of 0
    // does nothing.
    if (button == BUTTON_PATH && qteEntityGraphEditor)
    {
        qteEntityGraphEditor->show();
        return;
    }
    TQteDocumentWindow* window = ActiveDocumentWindow();
    if (!window)
        return;
    // A non-zero table entry switches the tool. A 0 entry acts only for BUTTON_APPLY_CURRENT,
    // which applies the document's current texture to the selection.
    if (const int toolId = TOOL_BUTTON_TOOLS[button])
        window->SetTool(toolId);
    else if (button == BUTTON_APPLY_CURRENT)
        window->m_pDocument->ApplyTextureToSelection(window->m_pDocument->m_pCurrentTexture);
}

// A button is checked only when its table entry equals the tool. Tool id 3 checks just
// BUTTON_MAGNIFY, and tool 0 checks none, so buttons whose entry is 0 are never checked.
void TQteMainWindow::SyncToolButtons(int toolId)
{
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i)
        m_pToolButtons[i]->setChecked(toolId != 0 && TOOL_BUTTON_TOOLS[i] == toolId);
}

void TQteMainWindow::lbHistoryActionListClick(int row)
{
    QTE_Document* document = ActiveDocument();
    // row is -1 when nothing is chosen. Each item's UserRole data is the history position passed
    // to JumpTo.
    if (document && row >= 0)
        document->m_pHistory->JumpTo(lbHistoryActionList->item(row)->data(Qt::UserRole).toInt());
}

void TQteMainWindow::PaintTexturePreview()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    // Texture 0 is bound first, so a document without a current texture draws the quad with no
    // texture instead of whatever was bound last.
    glBindTexture(GL_TEXTURE_2D, 0);
    QTE_Document* document = ActiveDocument();
    if (document && document->m_pCurrentTexture)
        document->m_pCurrentTexture->Bind();
    // The quad is sized from the preview panel's current width and height.
    QTE_DrawTexturePreviewQuad(static_cast<float>(pnTexturePreview->width()),
                               static_cast<float>(pnTexturePreview->height()));
}

void TQteMainWindow::PaintTextureHistory()
{
    // The view is cleared to black, so without a document it stays empty.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (QTE_Document* document = ActiveDocument())
        document->RenderTextureHistory();
}
