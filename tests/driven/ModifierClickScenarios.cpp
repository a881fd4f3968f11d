/*
 * Runs the Ctrl and Shift click scenario, with keys and mouse sent through the X server. Wall
 * positions are fixed points in map units. Small lookups over the active document turn selection
 * state into the "selected N" and "vertices N" notes. The steps go in order: import, clicks with
 * the select tool, the history list taking the keyboard, a Shift press, then vertex-tool clicks.
 * Each step relies on the one before it; for example, the vertex clicks assume the walls are still
 * where the import put them.
 */
#include "tests/driven/ModifierClickScenarios.h"

#include "core/KeyStates.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/ServerClicks.h"
#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QListWidget>

#include <string>

namespace
{
// Compared with ActiveToolId() to confirm that the click on btVertexTool switched tools.
constexpr int VERTEX_TOOL_ID = 5;

// Middles of the walls in x: the left wall spans -128..-96, so -112 lies inside it, and 112 is the
// mirror point inside 96..128.
const Vector LEFT_WALL(-112, 0, 0);
const Vector RIGHT_WALL(112, 0, 0);
// High on the right wall's front face, above the 3D gizmo's x arrow, which points at the wall.
const Vector RIGHT_WALL_FRONT(112, -64, 48);
// Two corners of the left wall as the top view shows them.
const Vector LEFT_WALL_NEAR_CORNER(-128, -64, 0);
// The near corner sits on the wall's outer edge x -128. The far corner sits on its inner edge x
// -96, at the opposite y, 64.
const Vector LEFT_WALL_FAR_CORNER(-96, 64, 0);

QTE_Document* Map()
{
    return EditorDriver::ActiveDocument();
}

// Returns the first brush whose bounds strictly contain the point in x and y; z is ignored. A
// point exactly on an edge, such as x -128, matches no brush. Returns null when no map is open.
QTE_BrushObject* WallAround(const Vector& point)
{
    QTE_Document* document = Map();
    if (!document)
        return nullptr;
    for (QTE_SelectableObject* object : document->m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        auto* brush = static_cast<QTE_BrushObject*>(object);
        const Vector& mins = brush->m_Bounds.mins;
        const Vector& maxs = brush->m_Bounds.maxs;
        if (point.x > mins.x && point.x < maxs.x && point.y > mins.y && point.y < maxs.y)
            return brush;
    }
    return nullptr;
}

// Dereferences the active window, so the caller must have a map window in front.
QTE_Viewport& ViewOfMap(int index)
{
    return *EditorDriver::ActiveWindow()->m_pViewports[index];
}

// Counts selected objects of every kind, not only brushes.
std::string SelectedCount()
{
    return "selected " + std::to_string(Map()->m_Selection.count);
}

// The vertex and edge records selected on the selected brushes.
std::string SelectedVertices()
{
    // Objects in the selection that are not brushes add nothing.
    int count = 0;
    for (QTE_SelectableObject* object : Map()->m_Selection)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        auto* brush = static_cast<QTE_BrushObject*>(object);
        // Vertex and edge handles are counted together, so one corner click can add more than one.
        for (const auto* handles : {&brush->m_VertexHandles, &brush->m_EdgeHandles})
            for (const qte_brush_handle_s& handle : *handles)
                count += handle.m_bSelected ? 1 : 0;
    }
    return "vertices " + std::to_string(count);
}

// The 3D camera level at the right wall from in front of it.
void LookAtTheRightWall(EditorDriver& driver)
{
    driver.Step(
        "Камера на правую стену",
        []
        {
            QTE_Camera& camera = ViewOfMap(QTE_Viewport::VIEW_3D).m_Camera;
            // Puts the camera at the right wall's x and 320 units toward negative y. That is 256
            // units in front of the wall's face at y -64.
            camera.SetPosition(Vector(RIGHT_WALL.x, -320, 0));
            camera.SetAngles(Vector(90, 0, 0));
            EditorDriver::ActiveWindow()->RequestRedraw();
        },
        EditorDriver::ViewsDrawnAndStill());
}
} // namespace

void CtrlAndShiftClicksThroughTheServer(EditorDriver& driver)
{
    // The import step waits until both walls exist as brushes; the clicks below rely on them.
    ImportIntoNewMap(driver, "walls.map", [] { return WallAround(LEFT_WALL) && WallAround(RIGHT_WALL); });
    // The main window is made active first, so key events from the server go to the editor rather
    // than another window.
    driver.Step(
        "Окно редактора получает клавиатуру", [] { EditorDriver::ActivateWindow(qteMainWindow); },
        EditorDriver::ViewsDrawnAndStill());
    ServerClickInView(driver, "Щелчок по левой стене", QTE_Viewport::VIEW_XY, LEFT_WALL);
    driver.Step("Левая стена выделена", [&driver] { driver.Note(SelectedCount()); });

    ModifiedClickInView(driver, "Левый Ctrl", ServerKey::LeftControl, VK_LCONTROL, QTE_Viewport::VIEW_XY,
                        RIGHT_WALL, SelectedCount);
    // In the 2D views the box now covers both walls, and a click inside it takes the box.
    LookAtTheRightWall(driver);
    ModifiedClickInView(driver, "Правый Ctrl", ServerKey::RightControl, VK_RCONTROL, QTE_Viewport::VIEW_3D,
                        RIGHT_WALL_FRONT, SelectedCount);

    // Clicks 4 pixels above the bottom of the history list's viewport, in its centre column, to
    // hit empty space below the items.
    ServerClick(driver, "Щелчок по пустому месту списка истории",
                []
                {
                    QWidget* list = qteMainWindow->lbHistoryActionList->viewport();
                    return list->mapToGlobal(QPoint(list->width() / 2, list->height() - 4));
                });
    // The next Ctrl click depends on the history list holding the keyboard focus, so the step
    // waits for it.
    driver.Step("Клавиатура у списка истории", {},
                [] { return qteMainWindow->lbHistoryActionList->hasFocus(); });
    ModifiedClickInView(driver, "Левый Ctrl при списке истории", ServerKey::LeftControl, VK_LCONTROL,
                        QTE_Viewport::VIEW_3D, RIGHT_WALL_FRONT, SelectedCount);

    // Shift stays held across the click; the "captured" note is taken inside the click step, while
    // Shift is still down.
    HoldServerKey(driver, "Левый Shift", ServerKey::LeftShift, VK_LSHIFT);
    ServerClick(
        driver, "Левый Shift+нажатие на левую стену",
        [] { return ScreenPointInView(QTE_Viewport::VIEW_XY, LEFT_WALL); },
        [&driver]
        {
            driver.Note(std::string("captured ") +
                        (ViewOfMap(QTE_Viewport::VIEW_XY).m_bCursorCaptured ? "yes" : "no"));
        });
    LetGoOfServerKey(driver, "Левый Shift", ServerKey::LeftShift, VK_LSHIFT);
    driver.Step("Левый Shift+щелчок сделан", [&driver] { driver.Note(SelectedCount()); });

    ServerClickOnButton(driver, "Кнопка инструмента вершин", "btVertexTool");
    // The vertex clicks below act only once this tool is active.
    driver.Step("Инструмент вершин выбран", {},
                [] { return EditorDriver::ActiveWindow()->ActiveToolId() == VERTEX_TOOL_ID; });
    ServerClickInView(driver, "Щелчок по углу левой стены", QTE_Viewport::VIEW_XY, LEFT_WALL_NEAR_CORNER);
    driver.Step("Угол выделен", [&driver] { driver.Note(SelectedVertices()); });
    ModifiedClickInView(driver, "Левый Ctrl у вершин", ServerKey::LeftControl, VK_LCONTROL,
                        QTE_Viewport::VIEW_XY, LEFT_WALL_FAR_CORNER, SelectedVertices);

    // Clicks that select change nothing to save.
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
