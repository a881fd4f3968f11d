// The document window as a form: activation, caption, object lists, splitter and closing.
#include "views/DocumentWindow.h"

#include "core/DevTextures.h"
#include "document/Document.h"
#include "document/EditorWindowServices.h"
#include "document/Game.h"
#include "document/GameConfig.h"
#include "document/HeartBeatWake.h"
#include "document/HistoryTracker.h"
#include "document/ObjectProvider.h"
#include "document/RenderPluginGame.h"
#include "document/SelectionStatus.h"
#include "document/StatusText.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "views/DocumentCloseQuery.h"
#include "views/DocumentWindowHost.h"
#include "views/DocumentWindowLayout.h"
#include "views/GLPanel.h"
#include "views/RestingBeat.h"
#include "views/Tool.h"
#include "views/Viewport.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

namespace
{
// The close question's reach to the main window's saves.
class CloseQueryHost : public QTE_CloseQueryHost
{
public:
    explicit CloseQueryHost(TQteDocumentWindow& window) : m_Window(window) {}
    void ShowInFront() override
    {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(m_Window.parentWidget()))
        {
            if (QMdiArea* area = frame->mdiArea())
                area->setActiveSubWindow(frame);
        }
    }
    std::string NewMapName() const override { return m_Window.windowTitle().toStdString(); }
    bool SaveMap(bool withDialog) override
    {
        return QTE_GetDocumentWindowHost().SaveMap(m_Window, withDialog);
    }

private:
    TQteDocumentWindow& m_Window;
};

QTE_PanelLayout CurrentPanels(TGLPanel* const* panels)
{
    QTE_PanelLayout layout{};
    for (int i = 0; i < 4; ++i)
    {
        const QRect r = panels[i]->geometry();
        layout[i] = {r.left(), r.top(), r.width(), r.height()};
    }
    return layout;
}

Qt::CursorShape SplitterCursor(QTE_SplitterMode mode)
{
    switch (mode)
    {
    case SPLITTER_COLUMNS:
        return Qt::SizeHorCursor;
    case SPLITTER_ROWS:
        return Qt::SizeVerCursor;
    case SPLITTER_BOTH:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

void TQteDocumentWindow::FormActivate()
{
    if (m_bDestroying)
        return;
    // The heartbeat serves the active window alone: this one's waiting redraws are now its.
    QTE_WakeHeartBeat();
    QTE_DocumentWindowHost& host = QTE_GetDocumentWindowHost();
    if (m_pGame && m_pGame->m_pConfig)
        QTE_SetStatusText(0, "Игра: %s", m_pGame->m_pConfig->m_szGameName);
    QTE_SetStatusText(1, "Шаг сетки: %d", m_iGridStep);
    if (const QTE_Viewport* viewport = ViewportUnder())
        QTE_SetStatusText(2, "Приближение: X%0.3f", viewport->m_fZoom);
    if (m_pDocument)
        QTE_ShowSelectionStatus(*m_pDocument);
    if (!m_pActiveTool)
        host.SelectToolButtonClick(*this);
    else
        host.SyncToolButtons(ShownToolId());
    // The terrain editor works for the terrain tool of the active map only.
    QTE_EditorWindowServices* windows = QTE_GetEditorWindowServices();
    const bool terrainTool = ActiveToolId() == TOOL_TERRAIN;
    if (terrainTool && !windows->TerrainEditorVisible())
        windows->ShowTerrainEditor();
    else if (!terrainTool && windows->TerrainEditorVisible())
        windows->CloseTerrainEditor();
    // A window opened after another of the same texture plug-in closed still starts on the built-in
    // category: without one the texture browser would list nothing for it.
    if (m_pDocument->m_pTexturePlugin != host.BoundTexturePlugin() || !m_pTextureCategory)
    {
        host.BindTexturePlugin(m_pDocument->m_pTexturePlugin);
        qte_textures_category_s* category = DevTex_Category();
        if (m_pDocument->m_pTexturePlugin && category && category->textures.count > 0)
        {
            m_pDocument->UseTexture(category->textures[0]);
            m_pTextureCategory = category;
        }
    }
    host.ClearObjectTypes();
    FillObjectTypes();
    RefreshHistoryList();
    host.ObjectTypeChanged();
    host.ObjectChanged();
    m_pDocument->UpdateStatusCounts();
    if (m_pGame && m_pDocument->m_pRenderPlugin)
        QTE_SetRenderPluginGame(m_pDocument.get());
}

void TQteDocumentWindow::tmrKeysTimer()
{
    if (m_pDocument->m_iModified == DOC_MODIFIED)
        setWindowTitle(QString::fromStdString(m_sFileText) + "*");
    else if (m_pDocument->m_iModified == DOC_UNMODIFIED)
        setWindowTitle(QString::fromStdString(m_sFileText));
}

namespace
{
// The object-type list holds the document's providers of the kind, the one at typeIndex chosen; its
// change refills the object list, which the provider fills and chooses in.
void FillProviders(QTE_Document& document, int kind, int typeIndex)
{
    QTE_DocumentWindowHost& host = QTE_GetDocumentWindowHost();
    host.ClearObjects();
    host.ClearObjectTypes();
    for (QTE_ObjectProvider* provider : document.m_Providers)
    {
        if (provider->Kind() == kind)
            host.AddObjectType(provider->Name(), provider);
    }
    host.SelectObjectType(typeIndex);
    host.ObjectTypeChanged();
}
} // namespace

void TQteDocumentWindow::FillObjectTypes()
{
    if (m_bDestroying)
        return;
    FillProviders(*m_pDocument, PROVIDER_BRUSH_PRIMITIVES, m_iObjectTypeIndex);
    QTE_DocumentWindowHost& host = QTE_GetDocumentWindowHost();
    host.SelectObject(m_iObjectIndex);
    host.ObjectChanged();
}

void TQteDocumentWindow::FillPointObjectTypes()
{
    // The list keeps the class chosen in it last; before any, or when the classes have changed so that
    // it names none, the class the provider chose: the configuration's default point entity, or else the
    // first.
    FillProviders(*m_pDocument, PROVIDER_POINT_ENTITIES, 0);
    QTE_DocumentWindowHost& host = QTE_GetDocumentWindowHost();
    const int providersChoice = host.ObjectIndex();
    if (m_iPointClassIndex >= 0)
        host.SelectObject(m_iPointClassIndex);
    if (host.ObjectIndex() < 0)
        host.SelectObject(providersChoice);
    host.ObjectChanged();
    // The chosen class goes to the tool as a choice in the list does; the list holds the provider's
    // classes in its order. A game without point classes leaves the tool without a class rather than
    // with another map's.
    for (QTE_ObjectProvider* provider : m_pDocument->m_Providers)
    {
        if (provider->Kind() == PROVIDER_POINT_ENTITIES && host.ObjectIndex() >= 0)
        {
            provider->OnObjectChosen(host.ObjectIndex());
            return;
        }
    }
    SetPointEntityClass("", nullptr);
}

void TQteDocumentWindow::SetFileName(const char* name)
{
    m_sFileText = name;
    tmrKeys->Wake();
}

void TQteDocumentWindow::RefreshHistoryList()
{
    // A step done, undone or redone changes the map the caption marks.
    tmrKeys->Wake();
    QTE_HistoryListView* list = QTE_GetDocumentWindowHost().HistoryList();
    if (list && m_pDocument->m_pHistory)
        m_pDocument->m_pHistory->FillList(list);
}

void TQteDocumentWindow::pnViewport4MouseLeave(int index)
{
    QTE_Viewport* viewport = m_pViewports[index].get();
    viewport->HandleMoveKey(-1, false);
    if (viewport->Is2DView())
        viewport->Redraw();
}

void TQteDocumentWindow::mousePressEvent(QMouseEvent* event)
{
    m_iSplitterMode = QTE_SplitterModeAt(CurrentPanels(m_pPanels), event->position().toPoint().x(),
                                         event->position().toPoint().y());
    m_bSplitterDragging = m_iSplitterMode != SPLITTER_NONE;
    QWidget::mousePressEvent(event);
}

void TQteDocumentWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_bSplitterDragging)
        m_vLayout = QTE_DragSplitter(static_cast<QTE_SplitterMode>(m_iSplitterMode), m_vLayout, point.x(),
                                     point.y(), width(), height());
    else
        setCursor(SplitterCursor(QTE_SplitterModeAt(CurrentPanels(m_pPanels), point.x(), point.y())));
    FormResize();
    QWidget::mouseMoveEvent(event);
}

void TQteDocumentWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_bSplitterDragging = false;
    m_iSplitterMode = SPLITTER_NONE;
    QWidget::mouseReleaseEvent(event);
}

void TQteDocumentWindow::leaveEvent(QEvent* event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

bool TQteDocumentWindow::FormCloseQuery()
{
    CloseQueryHost host(*this);
    return QTE_DocumentCloseQuery(*m_pDocument, m_sFileText, host);
}

void TQteDocumentWindow::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery())
    {
        event->ignore();
        return;
    }
    event->accept();
    // The terrain editor edits this map's terrain through its tool: it closes with the map.
    if (ActiveToolId() == TOOL_TERRAIN)
        QTE_GetEditorWindowServices()->CloseTerrainEditor();
    QTE_GetDocumentWindowHost().DocumentWindowClosed(this);
}
