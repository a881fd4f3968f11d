// The document window's view menus ("Режим" buttons) and its right-button menu.
#include "views/DocumentWindow.h"

#include "core/Cursor.h"
#include "document/BoxGizmo.h"
#include "document/ClassDescriptors.h"
#include "document/Document.h"
#include "views/DocumentWindowHost.h"
#include "views/GLPanel.h"
#include "views/QtMenuNode.h"
#include "views/Tool.h"
#include "views/Viewport.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace
{
// One menu item: its object name, before any suffix is added, and its UTF-8 caption.
struct MenuItem
{
    const char* name;
    const char* caption;
};

// In the order of the render types 1..7.
constexpr MenuItem RENDER_TYPE_ITEMS[7] = {
    {"miTextured", "C текстурированием"},
    {"miFlatshaded", "Без текстурирования"},
    {"miLighted", "С Освещением"},
    {"miLightmapScale", "Масштаб лайтмап"},
    {"miWireframe", "Каркасная модель"},
    {"miRenderFx", "Эффекты"},
    {"miColisionZone", "Зоны колизии(Отладочный)"},
};
// The order the render-type items stand in the menus.
constexpr int RENDER_TYPE_MENU_ORDER[7] = {2, 1, 3, 4, 5, 6, 7};

// In the order of the view modes 0..3, and the order they stand in the menus after the divider.
constexpr const char* PROJECTION_NAMES[4] = {"N3D", "N2DXY", "N2DXZ", "N2DYZ"};
constexpr const char* PROJECTION_CAPTIONS[4] = {"3D", "2D X/Y", "2D X/Z", "2D Y/Z"};
// Mode 0 goes above the divider. This order then adds modes 1, 3, 2, so the menu reads X/Y, Y/Z,
// X/Z.
constexpr int PROJECTION_MENU_ORDER[3] = {1, 3, 2};

QAction* AddItem(QMenu* menu, const QString& name, const char* caption)
{
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    return action;
}

// Checks only the item that equals checked and unchecks the rest; a null checked leaves every item
// unchecked.
void CheckOnly(QAction* const* items, int count, QAction* checked)
{
    for (int i = 0; i < count; ++i)
        items[i]->setChecked(items[i] == checked);
}
} // namespace

// Builds the view-mode popup, the right-button popup and the create-brush popup once, with the
// window as their parent. Each popup's aboutToShow refreshes its check marks from m_pMenuViewport,
// so that viewport must be set before a popup opens.
void TQteDocumentWindow::BuildMenus()
{
    PopupViewportMode = new QMenu(this);
    PopupViewportMode->setObjectName("PopupViewportMode");
    PopupRightButton = new QMenu(this);
    PopupRightButton->setObjectName("PopupRightButton");
    connect(PopupViewportMode, &QMenu::aboutToShow, this, &TQteDocumentWindow::PopupViewportModePopup);
    connect(PopupRightButton, &QMenu::aboutToShow, this, &TQteDocumentWindow::PopupRightButtonPopup);

    pmCreateBrush = new QMenu(this);
    pmCreateBrush->setObjectName("pmCreateBrush");
    // The create-brush popup's only item calls the same slot as the right-button menu's "create
    // selected object" item.
    miCreateObject = AddItem(pmCreateBrush, "miCreateObject", "Создать");
    connect(miCreateObject, &QAction::triggered, this, &TQteDocumentWindow::miCreateSelectedObjectClick);

    miCreateSelectedObject = AddItem(PopupRightButton, "miCreateSelectedObject", "Создать(объект)");
    connect(miCreateSelectedObject, &QAction::triggered, this,
            &TQteDocumentWindow::miCreateSelectedObjectClick);
    QMenu* createItem = PopupRightButton->addMenu(QString::fromUtf8("Создать"));
    createItem->setObjectName("miCreateItem");
    connect(createItem->menuAction(), &QAction::triggered, this, &TQteDocumentWindow::miCreateItemClick);
    // The node wraps the "Создать" submenu; CreateItemMenu hands it out for others to fill.
    m_pCreateItemMenu = std::make_unique<QTE_QtMenuNode>(createItem);
    miEnts = PopupRightButton->addMenu(QString::fromUtf8("Сущности"));
    miEnts->setObjectName("miEnts");
    // ShowContextMenu clears and refills this node each time the right-button menu opens.
    m_pEntsMenu = std::make_unique<QTE_QtMenuNode>(miEnts);
    PopupRightButton->addSeparator();

    // Menu 0 is the "Режим" button's (item names end in 1), menu 1 the right button's.
    QMenu* const menus[2] = {PopupViewportMode, PopupRightButton};
    for (int m = 0; m < 2; ++m)
    {
        // Gives the two menus distinct object names, for example "miTextured1" in menu 0 and
        // "miTextured" in menu 1.
        const QString suffix = m == 0 ? QStringLiteral("1") : QString();
        QMenu* options = menus[m]->addMenu(QString::fromUtf8("Режим"));
        options->setObjectName("miOptions" + suffix);
        // Items are added in menu order, but m_RenderTypeItems is indexed by type - 1. The slot
        // for type 2 is therefore filled first, even though its item stands first in the menu.
        for (int type : RENDER_TYPE_MENU_ORDER)
        {
            const MenuItem& item = RENDER_TYPE_ITEMS[type - 1];
            QAction* action = AddItem(options, item.name + suffix, item.caption);
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, type] { SetMenuRenderType(type); });
            m_RenderTypeItems[m][type - 1] = action;
        }
        // The item for render type 1 starts checked, although it is the second item in the menu.
        m_RenderTypeItems[m][0]->setChecked(true);

        QMenu* projection = menus[m]->addMenu(QString::fromUtf8("Проекция"));
        projection->setObjectName("miProjection" + suffix);
        // Projection names end in "1" in menu 0 and "2" in menu 1, for example "N2DXZ2".
        const QString number = m == 0 ? QStringLiteral("1") : QStringLiteral("2");
        // Captures projection and m by reference. This is safe because it is called only within
        // this loop iteration; each action's own slot captures mode by value.
        auto addProjection = [&](int mode)
        {
            QAction* action = AddItem(projection, PROJECTION_NAMES[mode] + number, PROJECTION_CAPTIONS[mode]);
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, mode] { SetMenuViewMode(mode); });
            m_ProjectionItems[m][mode] = action;
        };
        addProjection(0);
        projection->addSeparator();
        for (int mode : PROJECTION_MENU_ORDER)
            addProjection(mode);
    }

    PopupRightButton->addSeparator();
    miLoadReference = AddItem(PopupRightButton, "miLoadReference", "Загрузить рефренс...");
    connect(miLoadReference, &QAction::triggered, this, &TQteDocumentWindow::miLoadReferenceClick);
    miRayTracer = AddItem(PopupRightButton, "miRayTracer", "Рейтрейсинг....");
    connect(miRayTracer, &QAction::triggered, this, &TQteDocumentWindow::miRayTracerClick);
    PopupRightButton->addSeparator();
    miObjectProps = AddItem(PopupRightButton, "miObjectProps", "Свойства объекта...");
    connect(miObjectProps, &QAction::triggered, this, &TQteDocumentWindow::miObjectPropsClick);
}

void TQteDocumentWindow::btViewPort1ModeClick(int index)
{
    // Records the viewport before the popup opens, so that its aboutToShow marks this viewport's
    // current modes.
    m_pMenuViewport = m_pViewports[index].get();
    QTE_GetDocumentWindowHost().FocusSink();
    int x, y;
    QTE_GetCursorPos(x, y);
    PopupViewportMode->popup(QPoint(x, y));
}

void TQteDocumentWindow::PopupViewportModePopup()
{
    CheckMenuViewportItems(0);
}

void TQteDocumentWindow::PopupRightButtonPopup()
{
    CheckMenuViewportItems(1);
}

// Does nothing when no viewport is recorded. m_iViewMode indexes the four projection items
// directly. A render type outside 1..7 leaves all seven render items unchecked.
void TQteDocumentWindow::CheckMenuViewportItems(int menu)
{
    if (!m_pMenuViewport)
        return;
    CheckOnly(m_ProjectionItems[menu], 4, m_ProjectionItems[menu][m_pMenuViewport->m_iViewMode]);
    const int type = m_pMenuViewport->m_iRenderType;
    CheckOnly(m_RenderTypeItems[menu], 7,
              type >= 1 && type <= 7 ? m_RenderTypeItems[menu][type - 1] : nullptr);
}

void TQteDocumentWindow::SetMenuRenderType(int renderType)
{
    // Updates the marks in both menus, even when no viewport is recorded.
    for (auto& items : m_RenderTypeItems)
        CheckOnly(items, 7, items[renderType - 1]);
    if (!m_pMenuViewport)
        return;
    m_pMenuViewport->m_iRenderType = renderType;
    m_pMenuViewport->UpdateCaption();
}

void TQteDocumentWindow::SetMenuViewMode(int viewMode)
{
    // The projection marks are not changed here; they are refreshed the next time a menu is shown.
    if (m_pMenuViewport)
        m_pMenuViewport->SetViewMode(viewMode);
}

void TQteDocumentWindow::ShowContextMenu(QTE_DocumentViewport* documentViewport)
{
    QTE_Viewport* viewport = static_cast<QTE_Viewport*>(documentViewport);
    const QTE_BoxGizmo* gizmo = m_pDocument->m_pBoxGizmo;
    bool thin = false;
    // A gizmo thinner than one unit on any axis offers point-entity classes, for example maxs
    // minus mins of (64, 64, 0.5). A thicker gizmo, or no gizmo at all, offers solid classes.
    if (gizmo)
    {
        for (int axis = 0; axis < 3; ++axis)
            thin = thin || gizmo->m_vMaxs[axis] - gizmo->m_vMins[axis] < 1.0f;
    }
    // The entity submenu is cleared first so that its entries do not pile up over repeated right
    // clicks.
    m_pEntsMenu->ClearChildren();
    m_pDocument->BuildEntityMenu(m_pEntsMenu.get(), thin ? CK_POINT : CK_SOLID);
    int x, y;
    QTE_GetCursorPos(x, y);
    // The screen point where the menu opened is kept; ContextMenuPoint later maps it into the
    // panel's coordinates.
    m_vContextMenuPos = Vector(static_cast<float>(x), static_cast<float>(y), 0.0f);
    // Recorded before the popup, so its aboutToShow marks this viewport in menu 1.
    m_pMenuViewport = viewport;
    PopupRightButton->popup(QPoint(x, y));
}

void TQteDocumentWindow::PopupCreateBrush(int screenX, int screenY)
{
    pmCreateBrush->popup(QPoint(screenX, screenY));
}

void TQteDocumentWindow::miCreateSelectedObjectClick()
{
    m_pDocument->CreateObjectInGizmo();
}

void TQteDocumentWindow::miCreateItemClick()
{
    // Only the point-entity tool creates an entity here; any other tool ignores the click.
    if (ActiveToolId() == QTE_DocumentWindowLink::TOOL_POINT_ENTITY)
        m_pActiveTool->CreateEntity();
}

void TQteDocumentWindow::miObjectPropsClick()
{
    if (m_pDocument->m_Selection.count > 0)
        m_pDocument->ShowSelectionProperties();
    else
        m_pDocument->ShowMapProperties();
}

void TQteDocumentWindow::miRayTracerClick()
{
    QTE_GetDocumentWindowHost().ShowRayTracer();
}

void TQteDocumentWindow::miLoadReferenceClick()
{
    if (!m_pMenuViewport)
        return;
    const TGLPanel* panel = m_pPanels[IndexOfViewport(m_pMenuViewport)];
    QTE_DocumentWindowHost& host = QTE_GetDocumentWindowHost();
    int width, height;
    host.ReferenceLoadSize(width, height);
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    // Centres the dialog on the panel in screen coordinates. Example: a panel at (100, 200) sized
    // 400 by 300 with a 200 by 100 dialog gives (200, 300).
    host.ShowReferenceLoad(m_pMenuViewport, origin.x() + (panel->width() - width) / 2,
                           origin.y() + (panel->height() - height) / 2);
}

QTE_MenuNode* TQteDocumentWindow::CreateItemMenu()
{
    return m_pCreateItemMenu.get();
}

void TQteDocumentWindow::SetCreateSelectedCaption(const char* caption)
{
    miCreateSelectedObject->setText(QString::fromUtf8(caption));
}

// Returns false when the recorded viewport has no index. Otherwise it converts the screen point
// stored by ShowContextMenu into that viewport's panel coordinates.
bool TQteDocumentWindow::ContextMenuPoint(QTE_DocumentViewport*& viewport, float& x, float& y) const
{
    const int index = IndexOfViewport(m_pMenuViewport);
    if (index < 0)
        return false;
    const QPoint client = m_pPanels[index]->mapFromGlobal(
        QPoint(static_cast<int>(m_vContextMenuPos.x), static_cast<int>(m_vContextMenuPos.y)));
    viewport = m_pMenuViewport;
    x = static_cast<float>(client.x());
    y = static_cast<float>(client.y());
    return true;
}

void TQteDocumentWindow::SetPointEntityClass(const char* name, QTE_ObjectClassDescriptor* objectClass)
{
    // Without an active tool the class is ignored.
    if (m_pActiveTool)
        m_pActiveTool->SetEntityClass(name, objectClass);
}
