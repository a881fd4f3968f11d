/*
 * Keeps a record for each toolbar and dock window, holding its named dock, row, position and a
 * visibility flag, and rebuilds the main window's layout from those records. PlaceDocked takes out
 * every placed component and adds them again in dock, row and position order.
 * UpdateDockedVisibility shows a component only when both its flag and its dock allow it, so an
 * edited record takes effect only after one of these two runs. The right-hand tabs, the
 * auto-compact rule, floating tool windows, the visibility menus and named layout files all work
 * by editing records and then calling them. Records are found by the widget's object name.
 */
#include "ui/QteMainWindow.h"

#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "ui/QteInputTextWindow.h"
#include "ui/TextFit.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace
{
// Window heights for ApplyAutoCompact. Below 600 the compact tab is used, and the objects window
// shows only from 768 up.
constexpr int AUTO_COMPACT_HEIGHT = 600;
constexpr int AUTO_OBJECTS_HEIGHT = 768;
// Pixels between the cursor and the right edge of a tool window that is floated.
constexpr int FLOAT_GAP = 40;
// Size of the name buffer in SaveLayoutClick, terminator included.
constexpr int LAYOUT_NAME_LENGTH = 128;
constexpr const char* NO_LAYOUT_CHOSEN = "<Выберите компоновку>";
} // namespace

// Each component gets a record that is visible by default. dock names an entry of m_Docks, and row
// and position order the component within it.
void TQteMainWindow::AddDocked(QWidget* widget, bool toolbar, const char* dock, int row, int position)
{
    m_Docked.push_back({widget, toolbar, dock, row, position, true});
    // A window the user floats or moves to another side keeps its record up to date.
    if (auto* window = qobject_cast<QDockWidget*>(widget))
    {
        connect(window, &QDockWidget::dockLocationChanged, this,
                [this, window](Qt::DockWidgetArea area)
                {
                    DockedComponent* docked = FindDocked(window->objectName().toStdString());
                    const Dock* current = FindDock(docked->dock);
                    // A window that is floating, or still in its dock's area, keeps its record.
                    // Otherwise the first dock whose window area is the new one becomes its dock.
                    // If no dock matches, it keeps the old name.
                    if (window->isFloating() || (current && current->windowArea == area))
                        return;
                    for (const Dock& candidate : m_Docks)
                    {
                        if (candidate.windowArea == area)
                        {
                            docked->dock = candidate.name;
                            return;
                        }
                    }
                });
    }
}

// Linear search by object name. With duplicate names the first record wins, and an unknown name
// gives null.
TQteMainWindow::DockedComponent* TQteMainWindow::FindDocked(const std::string& name)
{
    for (DockedComponent& docked : m_Docked)
    {
        if (docked.widget->objectName().toStdString() == name)
            return &docked;
    }
    return nullptr;
}

const TQteMainWindow::DockedComponent* TQteMainWindow::FindDocked(const std::string& name) const
{
    // One search serves both overloads; the const one casts away constness only to reuse it.
    return const_cast<TQteMainWindow*>(this)->FindDocked(name);
}

// Matches on the dock's name; gives null when no dock has that name.
TQteMainWindow::Dock* TQteMainWindow::FindDock(const std::string& name)
{
    for (Dock& dock : m_Docks)
    {
        if (name == dock.name)
            return &dock;
    }
    return nullptr;
}

// Components with no dock or an unknown dock name, such as floated tool windows, are left where
// they are.
void TQteMainWindow::PlaceDocked()
{
    // The order in which a side shows its components: the docks in their order, then row, then position.
    const auto rank = [this](const DockedComponent& docked)
    {
        const auto dock = std::find_if(m_Docks.begin(), m_Docks.end(),
                                       [&docked](const Dock& d) { return docked.dock == d.name; });
        return std::tuple(dock - m_Docks.begin(), docked.row, docked.position);
    };
    std::vector<DockedComponent*> order;
    for (DockedComponent& docked : m_Docked)
    {
        if (!docked.dock.empty() && FindDock(docked.dock))
            order.push_back(&docked);
    }
    // stable_sort keeps registration order among records with the same dock, row and position.
    std::stable_sort(order.begin(), order.end(),
                     [&rank](const DockedComponent* a, const DockedComponent* b)
                     { return rank(*a) < rank(*b); });

    // Everything is taken out first, so that the adds below rebuild each area in rank order. Dock
    // windows are also made non-floating.
    for (DockedComponent* docked : order)
    {
        if (auto* bar = qobject_cast<QToolBar*>(docked->widget))
        {
            removeToolBarBreak(bar);
            removeToolBar(bar);
        }
        else
        {
            auto* window = static_cast<QDockWidget*>(docked->widget);
            window->setFloating(false);
            removeDockWidget(window);
        }
    }
    // previous holds the rank of the last toolbar added; -1 means none has been added yet.
    std::tuple<long, int, int> previous{-1, -1, -1};
    for (DockedComponent* docked : order)
    {
        const Dock* dock = FindDock(docked->dock);
        if (auto* bar = qobject_cast<QToolBar*>(docked->widget))
        {
            const auto place = rank(*docked);
            // A break starts a new line only when this toolbar follows one in the same toolbar
            // area from another dock or row. Dock 0 row 0, then dock 0 row 1, breaks; position 2
            // after position 1 in one row does not. The first toolbar never breaks.
            const bool sameArea =
                std::get<0>(previous) >= 0 &&
                m_Docks[static_cast<size_t>(std::get<0>(previous))].toolbarArea == dock->toolbarArea;
            if (sameArea &&
                (std::get<0>(place) != std::get<0>(previous) || std::get<1>(place) != std::get<1>(previous)))
                addToolBarBreak(dock->toolbarArea);
            // Toolbars on the left or right run vertically; all others run horizontally.
            bar->setOrientation(dock->toolbarArea == Qt::LeftToolBarArea ||
                                        dock->toolbarArea == Qt::RightToolBarArea
                                    ? Qt::Vertical
                                    : Qt::Horizontal);
            addToolBar(dock->toolbarArea, bar);
            previous = place;
        }
        else
        {
            auto* window = static_cast<QDockWidget*>(docked->widget);
            window->setFloating(false);
            // Dock windows on the left or right stack vertically; top and bottom ones sit side by
            // side.
            addDockWidget(dock->windowArea, window,
                          dock->windowArea == Qt::LeftDockWidgetArea ||
                                  dock->windowArea == Qt::RightDockWidgetArea
                              ? Qt::Vertical
                              : Qt::Horizontal);
        }
    }
    // The removals above changed what is shown, so visibility is set again from the records.
    UpdateDockedVisibility();
}

void TQteMainWindow::UpdateDockedVisibility()
{
    for (const DockedComponent& docked : m_Docked)
    {
        const Dock* dock = FindDock(docked.dock);
        // A component with no known dock, such as a floated one, follows only its own flag.
        docked.widget->setVisible(docked.visible && (!dock || dock->visible));
    }
}

void TQteMainWindow::SetDocked(QWidget* widget, bool visible)
{
    // The widget must have a record, because the lookup's result is used without a check.
    FindDocked(widget->objectName().toStdString())->visible = visible;
}

void TQteMainWindow::SetDockVisible(const char* dock, bool visible)
{
    // The dock name must exist, because the lookup's result is used without a check.
    FindDock(dock)->visible = visible;
}

void TQteMainWindow::tsRightClick()
{
    // The three tab docks are hidden first, so that only the current tab's dock is shown below. An
    // unknown tab shows none.
    for (const char* dock : {"dkToolbar3", "dkToolbar3_2", "dkCompact"})
        SetDockVisible(dock, false);
    switch (tsRight->currentIndex())
    {
    case TAB_MAIN:
    {
        SetDockVisible("dkToolbar3", true);
        bool moved = false;
        for (QDockWidget* window : {tbTextures, tbObjects, tbBrushTools})
        {
            DockedComponent* docked = FindDocked(window->objectName().toStdString());
            // The layout is rebuilt only when a window was elsewhere or floating; otherwise
            // dkToolbar3 already holds all three.
            moved |= docked->dock != "dkToolbar3" || window->isFloating();
            docked->dock = "dkToolbar3";
            docked->visible = true;
        }
        if (moved)
            PlaceDocked();
        break;
    }
    case TAB_PROPERTIES:
        SetDockVisible("dkToolbar3_2", true);
        break;
    case TAB_COMPACT:
        SetDockVisible("dkCompact", true);
        // In the compact tab the three tool windows are hidden, but their dock records stay.
        for (QDockWidget* window : {tbTextures, tbObjects, tbBrushTools})
            SetDocked(window, false);
        break;
    default:
        break;
    }
    UpdateDockedVisibility();
    // The properties window takes the dock's height.
    if (twPropsEditor->isVisible())
        twPropsEditor->resize(twPropsEditor->width(), centralWidget()->height());
}

void TQteMainWindow::ApplyAutoCompact()
{
    // A height of 700 picks the main tab with the objects window hidden, 800 also shows it, and
    // 500 picks the compact tab.
    if (height() >= AUTO_COMPACT_HEIGHT)
    {
        tsRight->setCurrentIndex(TAB_MAIN);
        tsRightClick();
        SetDocked(tbObjects, height() >= AUTO_OBJECTS_HEIGHT);
    }
    else
    {
        tsRight->setCurrentIndex(TAB_COMPACT);
        tsRightClick();
    }
    UpdateDockedVisibility();
}

void TQteMainWindow::ToggleFloatingToolWindow(QDockWidget* window)
{
    // Puts the window so that its right edge is FLOAT_GAP pixels left of the cursor.
    QPoint place = QCursor::pos();
    place.rx() -= window->width() + FLOAT_GAP;
    DockedComponent* docked = FindDocked(window->objectName().toStdString());
    // A docked window is floated, and its flag is cleared before the flip below.
    if (!window->isFloating())
    {
        window->setFloating(true);
        docked->visible = false;
    }
    // All three tool windows are marked hidden before the flip below.
    for (QDockWidget* other : {tbTextures, tbObjects, tbBrushTools})
        SetDocked(other, false);
    // With its dock cleared, PlaceDocked skips the window, and its visibility follows only its own
    // flag.
    docked->dock.clear();
    window->setFloating(true);
    window->move(place);
    docked->visible = !docked->visible;
    UpdateDockedVisibility();
    btTextures->setChecked(tbTextures->isVisible());
    btObjects->setChecked(tbBrushTools->isVisible());
}

void TQteMainWindow::FillToolWindowsMenu()
{
    FillVisibilityMenu(miToolWindows, false);
}

void TQteMainWindow::FillToolbarsMenu()
{
    FillVisibilityMenu(miToolbars, true);
}

// The menu is cleared first so that opening it again does not add the items twice. Toolbars go in
// one menu and dock windows in the other.
void TQteMainWindow::FillVisibilityMenu(QMenu* menu, bool toolbars)
{
    menu->clear();
    for (const DockedComponent& docked : m_Docked)
    {
        if (docked.toolbar != toolbars)
            continue;
        QAction* item = menu->addAction(docked.widget->windowTitle());
        item->setCheckable(true);
        item->setChecked(docked.widget->isVisible());
        QWidget* widget = docked.widget;
        connect(item, &QAction::triggered, this,
                [this, widget]
                {
                    DockedComponent* component = FindDocked(widget->objectName().toStdString());
                    // The flag is set against what is shown now. An item hidden by its dock gets
                    // the flag true, and shows once its dock is shown too.
                    component->visible = !widget->isVisible();
                    UpdateDockedVisibility();
                });
    }
}

std::vector<QTE_LayoutComponent> TQteMainWindow::LayoutComponents() const
{
    std::vector<QTE_LayoutComponent> components;
    for (const DockedComponent& docked : m_Docked)
    {
        const auto* bar = qobject_cast<const QToolBar*>(docked.widget);
        const auto* window = qobject_cast<const QDockWidget*>(docked.widget);
        // Each record is a toolbar or a dock window. A floating one is saved with an empty dock
        // name, so a reload leaves it unplaced.
        const bool floating = bar ? bar->isFloating() : window->isFloating();
        components.push_back({docked.widget->objectName().toStdString(),
                              docked.widget->windowTitle().toStdString(), docked.toolbar,
                              floating ? std::string() : docked.dock, docked.row, docked.position,
                              docked.visible});
    }
    return components;
}

bool TQteMainWindow::HasLayoutComponent(const std::string& name) const
{
    return FindDocked(name) != nullptr;
}

// name must have a record. value is read as a number for every keyword, and text that is not a
// number gives 0.
void TQteMainWindow::ApplyLayoutKeyword(const std::string& name, QTE_LayoutKeyword keyword, const char* value)
{
    DockedComponent* docked = FindDocked(name);
    QWidget* widget = docked->widget;
    const int number = static_cast<int>(atol(value));
    switch (keyword)
    {
    // An unknown dock name is ignored. A known one moves the component and rebuilds the layout.
    case LAYOUT_DOCK:
        if (!FindDock(value))
            return;
        docked->dock = value;
        PlaceDocked();
        return;
    case LAYOUT_LEFT:
        widget->move(number, widget->y());
        return;
    case LAYOUT_WIDTH:
        widget->resize(number, widget->height());
        return;
    case LAYOUT_HEIGHT:
        widget->resize(widget->width(), number);
        return;
    case LAYOUT_TOP:
    // TOP and DOCKPOS both set the position within the row.
    case LAYOUT_DOCKPOS:
        docked->position = number;
        PlaceDocked();
        return;
    case LAYOUT_DOCKROW:
        docked->row = number;
        PlaceDocked();
        return;
    case LAYOUT_VISIBLE:
        // Only "true", in any letter case, shows the component; any other text hides it.
        docked->visible = strcasecmp(value, "true") == 0;
        UpdateDockedVisibility();
        return;
    }
}

int TQteMainWindow::RightTabIndex() const
{
    return tsRight->currentIndex();
}

void TQteMainWindow::SelectRightTab(int index)
{
    // Out-of-range indices are ignored. tsRightClick is called directly, so the docks follow the
    // new tab.
    if (index < 0 || index >= tsRight->count())
        return;
    tsRight->setCurrentIndex(index);
    tsRightClick();
}

int TQteMainWindow::BottomPageIndex() const
{
    return pgBottomControls->currentIndex();
}

void TQteMainWindow::ShowBottomPage(int index)
{
    if (index >= 0 && index < pgBottomControls->count())
        pgBottomControls->setCurrentIndex(index);
}

void TQteMainWindow::RefreshLayoutList()
{
    cbGuiLayout->clear();
    for (const std::string& name : QTE_ListLayouts())
        cbGuiLayout->addItem(QString::fromStdString(name));
    // The list only chooses among the files: with none chosen it shows the hint, which is no text to edit.
    cbGuiLayout->setPlaceholderText(QString::fromUtf8(NO_LAYOUT_CHOSEN));
    // Index -1 chooses no file, so the placeholder shows, and the combo box is widened to fit it.
    cbGuiLayout->setCurrentIndex(-1);
    QTE_FitComboToText(cbGuiLayout, cbGuiLayout->placeholderText());
}

void TQteMainWindow::RestoreLastLayout()
{
    // An empty saved name or a failed load leaves nothing chosen. findText gives -1 when the name
    // is missing from the list, which also shows the placeholder.
    const std::string name = EditorOptions.m_szLayoutName;
    if (name.empty() || !QTE_LoadNamedLayout(*this, name))
        return;
    cbGuiLayout->setCurrentIndex(cbGuiLayout->findText(QString::fromStdString(name)));
}

void TQteMainWindow::SaveLayoutClick()
{
    // The buffer starts zero-filled, so name stays empty unless the dialog writes one, and an
    // empty name saves nothing.
    char name[LAYOUT_NAME_LENGTH] = {};
    const QString shown =
        cbGuiLayout->currentIndex() >= 0 ? cbGuiLayout->currentText() : cbGuiLayout->placeholderText();
    QTE_InputTextDialog(name, sizeof(name), "Укажите название раскладки", shown.toUtf8().constData());
    if (!name[0] || !QTE_SaveLayoutOf(*this, name))
        return;
    // The list is read again so that the new file appears and can be chosen. Its name is then
    // stored, cut to the option's size, for RestoreLastLayout.
    RefreshLayoutList();
    cbGuiLayout->setCurrentIndex(cbGuiLayout->findText(QString::fromUtf8(name)));
    QTE_BoundedCopy(EditorOptions.m_szLayoutName, sizeof(EditorOptions.m_szLayoutName), name);
}

void TQteMainWindow::LoadLayoutClick()
{
    // With no file chosen, nothing loads.
    if (cbGuiLayout->currentIndex() >= 0)
        QTE_LoadNamedLayout(*this, cbGuiLayout->currentText().toStdString());
}
