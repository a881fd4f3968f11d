/*
 * Builds the main window's menu bar, its two context menus and the per-thread pause items, and
 * finds actions in them later. Small helpers create each submenu, item and separator with an
 * object name, so MenuItem can find an action by name under the menu bar. Each item gets its
 * default shortcut through the menu node of its action, and a click handler that is a lambda bound
 * to this window. Some menus refill themselves on aboutToShow, so what they list matches the state
 * at the moment they open rather than at build time.
 */
#include "ui/QteMainWindow.h"

#include "core/EditorOptions.h"
#include "core/MenuNode.h"
#include "core/ThreadPauseFlags.h"
#include "ui/MainMenuNode.h"
#include "ui/MdiArrangement.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <functional>

namespace
{
// Virtual-key codes of the default shortcuts.
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_F4 = 115;
constexpr uint16_t VK_F9 = 120;
constexpr uint16_t VK_OPEN_BRACKET = 219;
constexpr uint16_t VK_CLOSE_BRACKET = 221;
// A modifier is joined to a key with bitwise OR, as in CTRL | 'N', so each shortcut is held in one
// uint16_t value; 0 means no shortcut.
constexpr uint16_t CTRL = SHORTCUT_CTRL;
constexpr uint16_t SHIFT = SHORTCUT_SHIFT;
constexpr uint16_t ALT = SHORTCUT_ALT;

// The parent is either the menu bar or a menu; anything that is not a QMenuBar is cast to QMenu
// without a check, so it must be a menu. The name is put on the menu and also on its menuAction,
// so a search of the bar's child actions finds submenus as well as items.
QMenu* SubMenu(QWidget* parent, const char* name, const char* caption)
{
    auto* menu = new QMenu(QString::fromUtf8(caption), parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(menu);
    else
        static_cast<QMenu*>(parent)->addMenu(menu);
    return menu;
}

// The action is owned by the menu, and its default shortcut is set through the action's menu node.
// An empty onClick leaves the action unconnected, as with miCheckErrors and the auto-action items,
// which are wired separately. The menu is the context of the connection, so the connection ends
// when the menu is destroyed.
QAction* Item(QMenu* menu, const char* name, const char* caption, uint16_t shortCut = 0,
              std::function<void()> onClick = {})
{
    auto* action = new QAction(QString::fromUtf8(caption), menu);
    action->setObjectName(name);
    QTE_MainMenuNode::Of(action)->SetShortCut(shortCut);
    if (onClick)
        QObject::connect(action, &QAction::triggered, menu, [onClick = std::move(onClick)] { onClick(); });
    menu->addAction(action);
    return action;
}

// Separators are named too, because the Windows menu's refill deletes every unnamed action; a
// separator without a name would be removed along with the window list.
void Separator(QMenu* menu, const char* name)
{
    menu->addSeparator()->setObjectName(name);
}
} // namespace

// Must run before AddThreadPauseItem, the node accessors and the fill functions, because all of
// them use the mi* and pm* members stored here.
void TQteMainWindow::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");

    miFile = SubMenu(bar, "miFile", "Файл");
    Item(miFile, "miCreateNew", "Создать", CTRL | 'N', [this] { miCreateNewClick(); });
    Item(miFile, "miOpen", "Открыть...", CTRL | 'O', [this] { miOpenClick(); });
    Item(miFile, "miSave", "Сохранить...", CTRL | 'S', [this] { miSaveClick(); });
    Item(miFile, "miSaveAs", "Сохранить как...", CTRL | ALT | 'S', [this] { miSaveAsClick(); });
    Item(miFile, "miCloseCurrentDoc", "Закрыть", CTRL | VK_F4, [this] { miCloseCurrentDocClick(); });
    Separator(miFile, "miFileSeparator1");
    // Import and Export are created empty here; ImportMenuNode and ExportMenuNode return the nodes
    // through which they are filled.
    miImport = SubMenu(miFile, "miImport", "Импорт");
    miExport = SubMenu(miFile, "miExport", "Экспорт");
    Separator(miFile, "miFileSeparator2");
    // Created empty here; FillMRUMenu fills it.
    miRecentFiles = SubMenu(miFile, "miRecentFiles", "Последние файлы");
    Separator(miFile, "miFileSeparator3");
    Item(miFile, "miExit", "Выход...", 0, [this] { miExitClick(); });

    miEdit = SubMenu(bar, "miEdit", "Правка");
    Item(miEdit, "miCut", "Вырезать", CTRL | 'X', [this] { miCutClick(); });
    Item(miEdit, "miCopy", "Копировать", CTRL | 'C', [this] { miCopyClick(); });
    Item(miEdit, "miPaste", "Вставить", CTRL | 'V', [this] { miPasteClick(); });
    Separator(miEdit, "miEditSeparator1");
    Item(miEdit, "miUndo", "Отменить", CTRL | 'Z', [this] { miUndoClick(); });
    Item(miEdit, "miRedo", "Повторить", CTRL | 'Y', [this] { miRedoClick(); });
    Separator(miEdit, "miEditSeparator2");
    Item(miEdit, "miDelete", "Удалить Обьект", SHIFT | VK_DELETE, [this] { miDeleteClick(); });
    QMenu* gizmo = SubMenu(miEdit, "miGizmoMode", "Режим гизмо");
    Item(gizmo, "miGizmoModeScale", "Перенос\\Масштаб", 0, [this] { miGizmoModeScaleClick(); });
    Item(gizmo, "miGizmoModeRotate", "Поворот", 0, [this] { miGizmoModeRotateClick(); });
    // Built with its handler but hidden, so it still exists for lookups by name.
    Item(gizmo, "miGizmoModeShear", "Наклон", 0, [this] { miGizmoModeShearClick(); })->setVisible(false);
    QMenu* flip = SubMenu(miEdit, "miFlip", "Перевернуть выделение");
    Item(flip, "miFlipHorOrigin", "По горизонтали ( относительно центра )", CTRL | 'H',
         [this] { miFlipHorOriginClick(); });
    Item(flip, "miFlipVerOrigin", "По вертикали ( относительно центра )", CTRL | 'J',
         [this] { miFlipVerOriginClick(); });
    Item(flip, "miFlipHorWorld", "По горизонтали ( относительно мира )", CTRL | SHIFT | 'H',
         [this] { miFlipHorWorldClick(); });
    Item(flip, "N3", "По вертикали ( относительно мира )", CTRL | SHIFT | 'J', [this] { N3Click(); });
    Separator(miEdit, "miEditSeparator3");
    Item(miEdit, "miObjectProps", "Свойства объекта...", ALT | VK_RETURN, [this] { miObjectPropsClick(); });

    miView = SubMenu(bar, "miView", "Вид");
    Item(miView, "miCenterViewports", "Отцентровать вьюпорты", CTRL | 'A',
         [this] { miCenterViewportsClick(); });
    QMenu* grid = SubMenu(miView, "miGrid", "Сетка");
    Item(grid, "miToggle", "Включить\\Выключить", SHIFT | 'R', [this] { miToggleClick(); });
    Item(grid, "miIncreaseGridStep", "Увеличить шаг", VK_CLOSE_BRACKET,
         [this] { miIncreaseGridStepClick(); });
    Item(grid, "miDecreaseGridStep", "Уменьшить шаг", VK_OPEN_BRACKET, [this] { miDecreaseGridStepClick(); });
    Separator(miView, "miViewSeparator1");
    // Both lists start empty. Toolbars are refilled when View opens. Tool windows are refilled by
    // FillToolWindowsMenu when the Windows menu opens.
    miToolWindows = SubMenu(miView, "miToolWindows", "Плавающие окна");
    miToolbars = SubMenu(miView, "miToolbars", "Плавающие панели инструментов");
    // Rebuilt on every opening, so the list reflects toolbars shown or hidden since the last time.
    connect(miView, &QMenu::aboutToShow, this, [this] { FillToolbarsMenu(); });

    miMap = SubMenu(bar, "miMap", "Карта");
    Item(miMap, "miMapStats", "Статистика...", 0, [this] { miMapStatsClick(); });
    Item(miMap, "miDocumentObjects", "Объекты документа...", 0, [this] { miDocumentObjectsClick(); });
    // No check of the map exists yet: a shown item would seem to do nothing when chosen.
    Item(miMap, "miCheckErrors", "Проверить на ошибки...")->setVisible(false);
    Item(miMap, "miCompile", "Скомпилировать...", VK_F9, [this] { miCompileClick(); });
    Separator(miMap, "miMapSeparator1");
    Item(miMap, "miMapProps", "Свойства...", 0, [this] { miMapPropsClick(); });

    miTools = SubMenu(bar, "miTools", "Инструменты");
    Item(miTools, "miMakeHollow", "Сделать полым", CTRL | 'H', [this] { miMakeHollowClick(); });
    Item(miTools, "miCarve", "Вырезать в", CTRL | SHIFT | 'C', [this] { miCarveClick(); });
    Item(miTools, "miInsertObject", "Вставить объект...", VK_INSERT, [this] { miInsertObjectClick(); });
    Item(miTools, "miUngroup", "Разгруппировать", CTRL | 'U', [this] { miUngroupClick(); });
    Item(miTools, "miMergeToGroup", "Сгруппировать", CTRL | 'G', [this] { miMergeToGroupClick(); });
    Separator(miTools, "miToolsSeparator1");
    Item(miTools, "miResumeThreads", "Возобновить потоки", 0, [this] { miResumeThreadsClick(); });
    miPauseThreads = SubMenu(miTools, "miPauseThreads", "Приостановить потоки");
    // Opening the submenu pauses nothing, since resting the pointer on its item opens it: all three are
    // paused by an item of their own, each thread by its own below it (OnCreate).
    Item(miPauseThreads, "miPauseAllThreads", "Все потоки", 0, [this] { miPauseThreadsClick(); });
    Separator(miTools, "miToolsSeparator2");
    Item(miTools, "miScriptEditor", "Редактор скриптов...", 0, [this] { miScriptEditorClick(); });
    Item(miTools, "miConfig", "Настройки...", 0, [this] { miConfigClick(); });

    miWindows = SubMenu(bar, "miWindows", "Окна");
    // These items act on m_pMdiArea, which must exist before any of them is chosen.
    Item(miWindows, "miWindowClose", "Закрыть", 0, [this] { m_pMdiArea->closeActiveSubWindow(); });
    Item(miWindows, "miWindowCascade", "Каскадом", 0, [this] { QTE_CascadeChildren(m_pMdiArea); });
    Item(miWindows, "miWindowTileHorizontal", "Упорядочить по горизонтали", 0,
         [this] { QTE_TileChildrenInRows(m_pMdiArea); });
    Item(miWindows, "miWindowTileVertical", "Упорядочить по вертикали", 0,
         [this] { QTE_TileChildrenInColumns(m_pMdiArea); });
    Item(miWindows, "miWindowMinimizeAll", "Минимизировать все", 0,
         [this]
         {
             // Minimizes every subwindow one at a time; the Arrange item then lines up the
             // minimized ones.
             for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
                 window->showMinimized();
         });
    Item(miWindows, "miWindowArrange", "&Упорядочить", 0,
         [this] { QTE_LineUpMinimisedChildren(m_pMdiArea); });
    // Runs each time Windows opens. It deletes the unnamed actions, which are the window entries
    // added last time, and appends one checkable entry per MDI subwindow. Only the current
    // subwindow's entry is checked. The named items and separators stay because the helpers gave
    // them names.
    connect(miWindows, &QMenu::aboutToShow, this,
            [this]
            {
                FillToolWindowsMenu();
                // The framework's list of open document windows follows the window actions.
                const QList<QAction*> actions = miWindows->actions();
                // The loop walks a copy of the action list, so deleting actions inside it does not
                // disturb the iteration.
                for (QAction* action : actions)
                {
                    if (action->objectName().isEmpty())
                        delete action;
                }
                for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
                {
                    // addAction leaves the new action without a name, and that is what lets the
                    // next opening delete it.
                    QAction* item = miWindows->addAction(window->windowTitle());
                    item->setCheckable(true);
                    item->setChecked(window == m_pMdiArea->currentSubWindow());
                    // The subwindow is captured by pointer; the entry only lasts until the menu
                    // next opens.
                    connect(item, &QAction::triggered, this,
                            [this, window] { m_pMdiArea->setActiveSubWindow(window); });
                }
            });

    miHelp = SubMenu(bar, "miHelp", "Помощь");
    Item(miHelp, "miUpdate", "Обновления...", 0, [this] { miUpdateClick(); });
    Item(miHelp, "miAbout", "О программе...", 0, [this] { miAboutClick(); });

    // A context menu parented to the window rather than to the bar, so MenuItem, which searches
    // under the menu bar, never finds its items.
    pm3DGrid = new QMenu(this);
    pm3DGrid->setObjectName("pm3DGrid");
    miGridIn3D =
        Item(pm3DGrid, "miGridIn3D", "Сетка в 3D", 0, [] { EditorOptions.GridOptions.m_bShowIn3D ^= true; });
    miGridOnBrushes = Item(pm3DGrid, "miGridOnBrushes", "Сетка на брашах", 0,
                           [] { EditorOptions.GridOptions.m_bShowOnBrushes ^= true; });
    for (QAction* item : {miGridIn3D, miGridOnBrushes})
        item->setCheckable(true);
    connect(pm3DGrid, &QMenu::aboutToShow, this,
            [this]
            {
                miGridIn3D->setChecked(EditorOptions.GridOptions.m_bShowIn3D);
                miGridOnBrushes->setChecked(EditorOptions.GridOptions.m_bShowOnBrushes);
            });

    // Unlike the grid menu, these items write the option from their checked state. The check mark
    // is the source here, and it is not refreshed from the options when the menu opens.
    pmAutoActions = new QMenu(this);
    pmAutoActions->setObjectName("pmAutoActions");
    miAutoSelect = Item(pmAutoActions, "miAutoSelect", "Автоматическое выделение");
    miAutoBrushes = Item(pmAutoActions, "miAutoBrushes", "Автоматическое создание брашей");
    for (QAction* item : {miAutoSelect, miAutoBrushes})
        item->setCheckable(true);
    // toggled also fires when setChecked changes the state from code, so setting the check mark
    // programmatically writes the option as well.
    connect(miAutoSelect, &QAction::toggled, this, [](bool on) { EditorOptions.m_bAutoSelect = on; });
    connect(miAutoBrushes, &QAction::toggled, this, [](bool on) { EditorOptions.m_bAutoBrushes = on; });
}

// Adds to the Pause threads submenu an item that pauses one thread. The flag is cast to
// QTE_PausedThread, so it must be one of that type's values.
void TQteMainWindow::AddThreadPauseItem(const char* caption, int flag, const char* name)
{
    Item(miPauseThreads, name, caption, 0, [flag] { QTE_PauseThread(static_cast<QTE_PausedThread>(flag)); });
}

void TQteMainWindow::miResumeThreadsClick()
{
    QTE_ResumeThreads();
}

void TQteMainWindow::miPauseThreadsClick()
{
    // Casts each integer from 0 up to QTE_PAUSED_THREAD_COUNT - 1, so every thread is covered only
    // if the enum's values run from 0 without gaps.
    for (int flag = 0; flag < QTE_PAUSED_THREAD_COUNT; ++flag)
        QTE_PauseThread(static_cast<QTE_PausedThread>(flag));
}

QTE_MainMenuNode* TQteMainWindow::MainMenuNode() const
{
    // The bar's node comes from OfContainer. The import and export nodes come from their submenus'
    // menuAction through Of, the same lookup Item uses to set shortcuts.
    return QTE_MainMenuNode::OfContainer(menuBar());
}

QTE_MainMenuNode* TQteMainWindow::ImportMenuNode() const
{
    return QTE_MainMenuNode::Of(miImport->menuAction());
}

QTE_MainMenuNode* TQteMainWindow::ExportMenuNode() const
{
    return QTE_MainMenuNode::Of(miExport->menuAction());
}

// Searches every descendant of the menu bar, so submenu actions and separators match too. It
// returns the first match findChildren yields when names repeat, and nullptr when no action has
// that name.
QAction* TQteMainWindow::MenuItem(const char* name) const
{
    for (QAction* action : menuBar()->findChildren<QAction*>(name))
        return action;
    return nullptr;
}
