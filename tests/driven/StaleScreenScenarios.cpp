/*
 * Checks that the status bar, history, object list and views match the document after each edit,
 * undo, redo, tool switch and close. Each scenario imports screen.map into a new map and gives the
 * main window the keyboard. It then clicks, drags and types through the X server. After each
 * change it waits until the views are drawn and still, and only then notes what it sees. What it
 * notes comes from widget texts, from counts read off the document, and from pixels of a screen
 * grab probed at world points projected into a view. The helpers share only the active document,
 * the global main window and the point-entity tool. Type installs a key filter on the application
 * for the length of one step.
 */
#include "tests/driven/StaleScreenScenarios.h"

#include "core/KeyStates.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/GizmoOnScreen.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/KeyPresses.h"
#include "tests/driven/ServerClicks.h"
#include "tests/support/EditorDriver.h"
#include "tools/ToolBrushObject.h"
#include "tools/ToolPointEntity.h"
#include "tools/ToolSelect.h"
#include "tools/VertexTool.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>

#include <string>
#include <vector>

namespace
{
// Indexes into the main window's status panels; the counts panel is the next one.
constexpr int SELECTION_PANEL = 4;
constexpr int COUNTS_PANEL = 5;

// The brush's centre in the top view, where a click picks it, and the top corner dragged in the front
// view.
const Vector BRUSH_CENTRE(64, 64, 0);
// A top corner of the brush as the front view shows it: x 32, z 32, with y 0 in the view's plane.
const Vector BRUSH_TOP_CORNER(32, 0, 32);
// The two lights differ only in y; FirstLight finds the first one by its x and y.
const Vector FIRST_LIGHT(-64, -64, 0);
const Vector SECOND_LIGHT(-64, 64, 0);

QTE_Document* Map()
{
    return EditorDriver::ActiveDocument();
}

// The import counts as done once the document holds exactly three entities.
bool MapImported()
{
    QTE_Document* document = Map();
    return document && document->m_Entities.count == 3;
}

std::string PanelText(int panel)
{
    return qteMainWindow->m_pStatusPanels[panel]->text().toStdString();
}

// Once the views are drawn and still, the note the state gives.
void NoteWhenStill(EditorDriver& driver, const std::string& name, std::function<std::string()> note)
{
    // The first step has no action and only waits for still views; the second reads the state, so
    // the note never reflects a half-drawn screen.
    driver.Step(name + ": экран", {}, EditorDriver::ViewsDrawnAndStill());
    driver.Step(name + ": запись", [&driver, note] { driver.Note(note()); });
}

void NoteSelectionPanel(EditorDriver& driver, const std::string& name)
{
    NoteWhenStill(driver, name, [] { return "status " + PanelText(SELECTION_PANEL); });
}

// The keys typed through the server, once the editor has taken the press of qtKey.
void Type(EditorDriver& driver, const std::string& name, std::vector<const char*> keys, int qtKey)
{
    // Goes with the application; counts no more once its step is over.
    auto* presses = new KeyPresses(qtKey);
    presses->setParent(qApp);
    driver.Step(
        name,
        [presses, keys]
        {
            presses->Watch();
            TapServerChord(keys);
        },
        [presses] { return presses->count() > 0; });
    driver.Step(name + " принят", [presses] { qApp->removeEventFilter(presses); });
}

// Clicked through the server and not by a direct call, then waits until the active window reports
// the tool's id.
void ToolButton(EditorDriver& driver, const char* button, int toolId)
{
    ServerClickOnButton(driver, std::string("Кнопка ") + button, button);
    driver.Step(std::string(button) + " выбран", {},
                [toolId] { return EditorDriver::ActiveWindow()->ActiveToolId() == toolId; });
}

void KeyboardToTheEditor(EditorDriver& driver)
{
    // Used after the import and after each save, before the clicks and keys that follow.
    driver.Step(
        "Окно редактора получает клавиатуру", [] { EditorDriver::ActivateWindow(qteMainWindow); },
        EditorDriver::ViewsDrawnAndStill());
}

void StartWithTheMap(EditorDriver& driver)
{
    ImportIntoNewMap(driver, "screen.map", MapImported);
    KeyboardToTheEditor(driver);
}

std::string HistoryShown()
{
    // The history list's text followed by the two history panels, joined by " / ".
    return "history " + HistoryListText() + " / " + qteMainWindow->m_pHistoryPanels[0]->text().toStdString() +
           " / " + qteMainWindow->m_pHistoryPanels[1]->text().toStdString();
}

void NoteCountsAndHistory(EditorDriver& driver)
{
    driver.Step("Счётчики и история",
                [&driver]
                {
                    driver.Note("counts " + PanelText(COUNTS_PANEL));
                    driver.Note(HistoryShown());
                });
}

// The blue of a vertex handle's z bar: well above red and green.
bool HandleBlue(QRgb pixel)
{
    // Each of red and green must be under a third of blue: (20, 20, 200) passes, (80, 20, 200)
    // fails because 80 is not under 66.
    return qBlue(pixel) > 100 && qRed(pixel) < qBlue(pixel) / 3 && qGreen(pixel) < qBlue(pixel) / 3;
}

// The brush's top corners above which the 3D view shows the z bar of a handle, against the background.
std::string HandlesIn3D()
{
    // One grab serves all four corners.
    const QImage screen = EditorDriver::Screen();
    const BBox& bounds = ActiveMapBrush()->m_Bounds;
    int shown = 0;
    // Bit 0 picks the x bound and bit 1 the y bound: corner 3 is (maxs.x, maxs.y), corner 0 is
    // (mins.x, mins.y).
    for (int corner = 0; corner < 4; ++corner)
    {
        bool found = false;
        // Probes 10, 14 and 18 units above the brush's top, and stops at the first hit.
        for (float above = 10; above <= 18 && !found; above += 4)
        {
            const Vector point((corner & 1) ? bounds.maxs.x : bounds.mins.x,
                               (corner & 2) ? bounds.maxs.y : bounds.mins.y, bounds.maxs.z + above);
            const QPoint centre = ScreenPointInView(QTE_Viewport::VIEW_3D, point);
            // A 5×5 pixel square around the projected point; points off the grab are skipped by
            // valid().
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = screen.valid(centre + QPoint(dx, dy)) &&
                            HandleBlue(screen.pixel(centre + QPoint(dx, dy)));
        }
        shown += found ? 1 : 0;
    }
    // A count from 0 to 4 of corners where a handle was found.
    return "handles " + std::to_string(shown);
}

void NoteHandles(EditorDriver& driver, const std::string& name)
{
    NoteWhenStill(driver, name,
                  [&driver]
                  {
                      // Two notes are made here; the returned box note becomes the third.
                      driver.Note("selected " + std::to_string(Map()->m_Selection.count));
                      driver.Note(HandlesIn3D());
                      return std::string("box ") + (Map()->m_pBoxGizmo->IsVisible() ? "yes" : "no");
                  });
}

const QTE_ToolPointEntity& Marker()
{
    // The tool QTE_SelectTool gives for the point-entity id is cast to the point-entity tool.
    return *static_cast<const QTE_ToolPointEntity*>(QTE_SelectTool(QTE_ToolPointEntity::ID));
}

// The point-entity tool's box outline, in its own colour, crosses the side view's row of height z near
// y 0, where nothing else of the map lies.
bool MarkerInSideView(const QImage& screen, float z)
{
    // World y from -24 to 24 in unit steps, each probed one pixel above and below the projected
    // row.
    for (int y = -24; y <= 24; ++y)
    {
        const QPoint point = ScreenPointInView(QTE_Viewport::VIEW_YZ, Vector(0, static_cast<float>(y), z));
        for (int dy = -1; dy <= 1; ++dy)
        {
            const QPoint near = point + QPoint(0, dy);
            if (!screen.valid(near))
                continue;
            const QRgb pixel = screen.pixel(near);
            // The outline's colour band: green from 150 to 170, red and blue both under 40.
            if (qGreen(pixel) >= 150 && qGreen(pixel) <= 170 && qRed(pixel) < 40 && qBlue(pixel) < 40)
                return true;
        }
    }
    return false;
}

std::string YesNo(bool yes)
{
    return yes ? "yes" : "no";
}

QTE_Entity* FirstLight()
{
    for (QTE_Entity* entity : Map()->m_Entities)
    {
        // Matches the bounds centre's x and y exactly and ignores z, so a light moved up or down
        // is still found; the result is null once no entity matches.
        if (entity->BoundsCentre().x == FIRST_LIGHT.x && entity->BoundsCentre().y == FIRST_LIGHT.y)
            return entity;
    }
    return nullptr;
}

// "<what> selected N box yes|no front yes|no side yes|no": the selection's count, whether the box gizmo
// (and with it the 3D gizmo's arrows) is shown, and whether the front and the side view show its handles
// around the object.
std::string SelectionShown(const std::string& what, const QTE_SelectableObject* object)
{
    const QImage screen = EditorDriver::Screen();
    const BBox& bounds = object->m_Bounds;
    // Reads the count and the gizmo's visibility at note time, while the pixels come from the grab
    // above.
    return what + " selected " + std::to_string(Map()->m_Selection.count) + " box " +
           YesNo(Map()->m_pBoxGizmo->IsVisible()) + " front " +
           YesNo(BoxHandlesAround(screen, QTE_Viewport::VIEW_XZ, bounds)) + " side " +
           YesNo(BoxHandlesAround(screen, QTE_Viewport::VIEW_YZ, bounds));
}

// "<what> light z Z box at z Z0 front yes|no side yes|no box at z Z1 front yes|no side yes|no": the first
// light's height, and whether the front and the side view show the box gizmo's handles around it at each
// height.
std::string MovedLightShown(const std::string& what, float from, float to)
{
    const QImage screen = EditorDriver::Screen();
    const QTE_Entity* light = FirstLight();
    const Vector centre = light->BoundsCentre();
    // The height is truncated to an int in the text.
    std::string text = what + " light z " + std::to_string(static_cast<int>(centre.z));
    for (float z : {from, to})
    {
        // Shifts the light's bounds so their centre sits at z: with the centre at -64 and z 0, the
        // offset is +64.
        const Vector offset(0, 0, z - centre.z);
        const BBox box = {3, light->m_Bounds.mins + offset, light->m_Bounds.maxs + offset};
        text += " box at z " + std::to_string(static_cast<int>(z)) + " front " +
                YesNo(BoxHandlesAround(screen, QTE_Viewport::VIEW_XZ, box)) + " side " +
                YesNo(BoxHandlesAround(screen, QTE_Viewport::VIEW_YZ, box));
    }
    return text;
}

// The entry of the main window's object list chosen with clicks through the server: the list opened, the
// entry clicked.
void ChooseObject(EditorDriver& driver, const std::string& entry)
{
    // The click lands on the centre of the combo box in global coordinates.
    ServerClick(driver, "Список «Обьект»",
                []
                { return qteMainWindow->cbObjects->mapToGlobal(qteMainWindow->cbObjects->rect().center()); });
    // Waits until the popup list is both visible and painted on the grabbed screen, so the next
    // click hits a drawn row.
    driver.Step("Список раскрыт", {},
                []
                {
                    QAbstractItemView* list = qteMainWindow->cbObjects->view();
                    return list->isVisible() && EditorDriver::ShownAsPainted(EditorDriver::Screen(), list);
                });
    ServerClick(driver, entry + " в списке",
                [entry]
                {
                    QComboBox* objects = qteMainWindow->cbObjects;
                    QAbstractItemView* list = objects->view();
                    // The entry's row is found by its text; the click goes to that row's centre in
                    // the popup.
                    const QModelIndex row =
                        objects->model()->index(objects->findText(QString::fromStdString(entry)), 0);
                    return list->viewport()->mapToGlobal(list->visualRect(row).center());
                });
    driver.Step(entry + " выбран", {},
                [entry]
                {
                    // The popup must close and the combo box must show the entry.
                    return !qteMainWindow->cbObjects->view()->isVisible() &&
                           qteMainWindow->cbObjects->currentText().toStdString() == entry;
                });
}

std::string ObjectListShown(const std::string& what)
{
    return what + " " + qteMainWindow->cbObjects->currentText().toStdString();
}

// "brushes N faces F": the map's brushes and the faces of the last made.
std::string BrushesMade()
{
    // Brushes are counted in document order, and faces are taken from the last one; faces stay 0
    // when there is no brush.
    int brushes = 0;
    uint32_t faces = 0;
    for (QTE_SelectableObject* object : Map()->m_Objects)
    {
        if (object->Classify() != SO_BRUSH)
            continue;
        ++brushes;
        faces = static_cast<QTE_BrushObject*>(object)->m_Faces.count;
    }
    return "brushes " + std::to_string(brushes) + " faces " + std::to_string(faces);
}
} // namespace

void StatusLineAfterEveryChange(EditorDriver& driver)
{
    // The brush is clicked and then deselected with Escape; the selection panel is noted after
    // each step.
    StartWithTheMap(driver);
    ServerClickInView(driver, "Щелчок по брашу", QTE_Viewport::VIEW_XY, BRUSH_CENTRE);
    NoteSelectionPanel(driver, "Браш выделен");
    Type(driver, "Escape", {"Escape"}, Qt::Key_Escape);
    NoteSelectionPanel(driver, "Escape");

    ServerClickInView(driver, "Щелчок по первому light", QTE_Viewport::VIEW_XY, FIRST_LIGHT);
    // Left Ctrl is held through the server while the second light is clicked, so both lights end
    // up selected.
    ModifiedClickInView(driver, "Левый Ctrl", ServerKey::LeftControl, VK_LCONTROL, QTE_Viewport::VIEW_XY,
                        SECOND_LIGHT, [] { return "selected " + std::to_string(Map()->m_Selection.count); });
    NoteSelectionPanel(driver, "Два light");

    ServerClickInView(driver, "Щелчок по первому light", QTE_Viewport::VIEW_XY, FIRST_LIGHT);
    NoteSelectionPanel(driver, "light выделен");
    // The light is deleted, the deletion undone, then redone; the selection panel is noted after
    // each key.
    Type(driver, "Delete", {"Delete"}, Qt::Key_Delete);
    NoteSelectionPanel(driver, "Delete");
    Type(driver, "Ctrl+Z", {"Control_L", "z"}, Qt::Key_Z);
    NoteSelectionPanel(driver, "Ctrl+Z");
    Type(driver, "Ctrl+Y", {"Control_L", "y"}, Qt::Key_Y);
    NoteSelectionPanel(driver, "Ctrl+Y");

    ServerClickInView(driver, "Щелчок по брашу", QTE_Viewport::VIEW_XY, BRUSH_CENTRE);
    ToolButton(driver, "btVertexTool", QTE_VertexTool::ID);
    // The corner is raised by 32 to (32, 0, 64), so the drag is done once the brush's top reaches
    // 64.
    const Vector raised = BRUSH_TOP_CORNER + Vector(0, 0, 32);
    ServerClick(
        driver, "Угол браша поднят",
        [] { return ScreenPointInView(QTE_Viewport::VIEW_XZ, BRUSH_TOP_CORNER); },
        [raised] { MoveServerPointer(ScreenPointInView(QTE_Viewport::VIEW_XZ, raised)); },
        [] { return ActiveMapBrush()->m_Bounds.maxs.z == 64.0f; });
    // Enter ends the vertex edit; the brush's face count and the selection panel are then noted.
    Type(driver, "Enter", {"Return"}, Qt::Key_Return);
    driver.Step("Инструмент выделения", {}, [] { return EditorDriver::ActiveWindow()->ActiveToolId() == 1; });
    NoteWhenStill(driver, "Грани браша",
                  [] { return "faces " + std::to_string(ActiveMapBrush()->m_Faces.count); });
    NoteSelectionPanel(driver, "Правка вершин");

    // The map is modified at this point, so Exit raises a question box; it is answered "no", which
    // discards the edits.
    driver.Step(
        "Выход", [] { EditorDriver::ChooseMenuItem("miExit"); }, EditorDriver::MessageBoxShown);
    driver.Last("Не сохранять карту", [] { EditorDriver::AnswerQuestion(false); });
}

void ClosedMapLeavesNoTrace(EditorDriver& driver)
{
    // The import opens its map in front of the start-up screen's new map.
    StartWithTheMap(driver);
    ServerClickInView(driver, "Щелчок по брашу", QTE_Viewport::VIEW_XY, BRUSH_CENTRE);
    NoteCountsAndHistory(driver);
    // After the imported map closes, one window remains, the start-up screen's new map, and it is
    // active.
    driver.Step(
        "Закрыть импортированную карту", [] { EditorDriver::ChooseMenuItem("miCloseCurrentDoc"); },
        [] { return EditorDriver::Windows().size() == 1 && Map(); });
    NoteCountsAndHistory(driver);
    // Both maps closed: the last notes show the counts and history with no document open.
    driver.Step(
        "Закрыть новую карту", [] { EditorDriver::ChooseMenuItem("miCloseCurrentDoc"); },
        [] { return EditorDriver::Windows().empty(); });
    NoteCountsAndHistory(driver);
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

void VertexHandlesFollowUndo(EditorDriver& driver)
{
    StartWithTheMap(driver);
    ServerClickInView(driver, "Щелчок по брашу", QTE_Viewport::VIEW_XY, BRUSH_CENTRE);
    ToolButton(driver, "btVertexTool", QTE_VertexTool::ID);
    NoteHandles(driver, "Инструмент вершин");
    Type(driver, "Ctrl+Z", {"Control_L", "z"}, Qt::Key_Z);
    NoteHandles(driver, "Ctrl+Z");
    Type(driver, "Ctrl+Y", {"Control_L", "y"}, Qt::Key_Y);
    NoteHandles(driver, "Ctrl+Y");
    // Clicks and a vertex tool that changed nothing leave the imported map unchanged.
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

void PointMarkerReachesEveryView(EditorDriver& driver)
{
    StartWithTheMap(driver);
    ToolButton(driver, "btEnts", QTE_ToolPointEntity::ID);
    // The marker is dragged in the front view from z 32 to z 96; the step waits for the tool's
    // placement point to reach 96.
    ServerClick(
        driver, "Метка перетащена в виде спереди",
        [] { return ScreenPointInView(QTE_Viewport::VIEW_XZ, Vector(0, 0, 32)); },
        [] { MoveServerPointer(ScreenPointInView(QTE_Viewport::VIEW_XZ, Vector(0, 0, 96))); },
        [] { return Marker().PlacementPoint().z == 96.0f; });
    NoteWhenStill(driver, "Вид сбоку",
                  [&driver]
                  {
                      const QImage screen = EditorDriver::Screen();
                      // Both heights are noted, so an old outline still drawn at z 0 shows up next
                      // to the new one at 96.
                      driver.Note(std::string("side view marker at z 96: ") +
                                  (MarkerInSideView(screen, 96) ? "yes" : "no"));
                      return std::string("side view marker at z 0: ") +
                             (MarkerInSideView(screen, 0) ? "yes" : "no");
                  });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

void BrushToolAfterAPointClass(EditorDriver& driver)
{
    StartWithTheMap(driver);
    ToolButton(driver, "btEnts", QTE_ToolPointEntity::ID);
    // Chooses the light class before placing, so the made entity's class name can be noted.
    ChooseObject(driver, "light");
    const Vector placed(-128, -128, 0);
    ServerClick(
        driver, "Метка поставлена в виде сверху",
        [placed] { return ScreenPointInView(QTE_Viewport::VIEW_XY, placed); }, {},
        [placed]
        { return Marker().PlacementPoint().x == placed.x && Marker().PlacementPoint().y == placed.y; });
    Type(driver, "Enter", {"Return"}, Qt::Key_Return);
    // The last entity in the document is taken as the one just made.
    NoteWhenStill(
        driver, "Сущность создана",
        [] { return "made " + std::string(Map()->m_Entities[Map()->m_Entities.count - 1]->m_szClassName); });

    ToolButton(driver, "btNewBrush", QTE_ToolBrushObject::ID);
    // Notes what the object list shows once the brush tool replaces the point-entity tool.
    driver.Step("Список примитивов", [&driver] { driver.Note(ObjectListShown("object list")); });
    SaveMapAs(driver, "before.tqm");
    KeyboardToTheEditor(driver);
    const Vector from(-32, -96, 0);
    const Vector to(0, -64, 0);
    // Dragged in the top view from (-32, -96) to (0, -64); the step waits for the box gizmo to be
    // creating with its maximum x and y at the end point.
    ServerClick(
        driver, "Протяжка в виде сверху", [from] { return ScreenPointInView(QTE_Viewport::VIEW_XY, from); },
        [to] { MoveServerPointer(ScreenPointInView(QTE_Viewport::VIEW_XY, to)); },
        [to]
        {
            const QTE_BoxGizmo* box = Map()->m_pBoxGizmo;
            return box->m_bCreating && box->m_vMaxs.x == to.x && box->m_vMaxs.y == to.y;
        });
    Type(driver, "Enter", {"Return"}, Qt::Key_Return);
    NoteWhenStill(driver, "Браш создан", BrushesMade);
    SaveMapAs(driver, "made.tqm");
    KeyboardToTheEditor(driver);
    Type(driver, "Ctrl+Z", {"Control_L", "z"}, Qt::Key_Z);
    // The undo and the redo are each noted with the brush count and saved to their own file.
    NoteWhenStill(driver, "Ctrl+Z", BrushesMade);
    SaveMapAs(driver, "undone.tqm");
    KeyboardToTheEditor(driver);
    Type(driver, "Ctrl+Y", {"Control_L", "y"}, Qt::Key_Y);
    NoteWhenStill(driver, "Ctrl+Y", BrushesMade);
    SaveMapAs(driver, "redone.tqm");

    // Back in the point-entity tool, the list and the tool's class show whether the light choice
    // survived the brush tool.
    ToolButton(driver, "btEnts", QTE_ToolPointEntity::ID);
    driver.Step("Список классов",
                [&driver]
                {
                    driver.Note(ObjectListShown("point list"));
                    driver.Note(std::string("tool class ") + Marker().ClassName());
                });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

void SelectionShownAfterToolSwitches(EditorDriver& driver)
{
    StartWithTheMap(driver);
    // Each object comes from a getter, so the light and the brush are looked up in the document
    // when the note is made.
    const struct
    {
        std::string what;
        Vector at;
        const QTE_SelectableObject* (*object)();
    } picks[] = {{"light", FIRST_LIGHT, []() -> const QTE_SelectableObject* { return FirstLight(); }},
                 {"brush", BRUSH_CENTRE, []() -> const QTE_SelectableObject* { return ActiveMapBrush(); }}};
    const struct
    {
        const char* button;
        int tool;
        const char* when;
    } switches[] = {{"btEnts", QTE_ToolPointEntity::ID, "point tool"},
                    {"btNewBrush", QTE_ToolBrushObject::ID, "brush tool"},
                    {"btSelectionTool", QTE_ToolSelect::ID, "select tool"}};
    // For each pick: one note after the click, then one after each of the three tool switches, so
    // eight notes in all.
    for (const auto& pick : picks)
    {
        // Copied so the note lambdas hold their own values.
        const std::string what = pick.what;
        const auto object = pick.object;
        ServerClickInView(driver, "Щелчок: " + what, QTE_Viewport::VIEW_XY, pick.at);
        NoteWhenStill(driver, what + " выделен",
                      [what, object] { return SelectionShown(what + " clicked", object()); });
        for (const auto& change : switches)
        {
            const std::string when = what + " " + change.when;
            ToolButton(driver, change.button, change.tool);
            NoteWhenStill(driver, when, [when, object] { return SelectionShown(when, object()); });
        }
    }
    // Clicks and tool switches leave the imported map unchanged.
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

void PointEntityMoveUndone(EditorDriver& driver)
{
    constexpr float DROP = 64;
    StartWithTheMap(driver);
    ServerClickInView(driver, "Щелчок по первому light", QTE_Viewport::VIEW_XY, FIRST_LIGHT);
    // The light is dragged in the front view down from its place at z 0; the step waits for its
    // centre to reach -64.
    ServerClick(
        driver, "light перетащен вниз в виде спереди",
        [] { return ScreenPointInView(QTE_Viewport::VIEW_XZ, FIRST_LIGHT); },
        [] { MoveServerPointer(ScreenPointInView(QTE_Viewport::VIEW_XZ, FIRST_LIGHT - Vector(0, 0, DROP))); },
        [] { return FirstLight()->BoundsCentre().z == -DROP; });
    // Each note checks for the gizmo handles both at the light's old height and at its new one.
    NoteWhenStill(driver, "Перетащен", [] { return MovedLightShown("moved", 0, -DROP); });
    Type(driver, "Ctrl+Z", {"Control_L", "z"}, Qt::Key_Z);
    NoteWhenStill(driver, "Ctrl+Z", [] { return MovedLightShown("undone", 0, -DROP); });
    Type(driver, "Ctrl+Y", {"Control_L", "y"}, Qt::Key_Y);
    NoteWhenStill(driver, "Ctrl+Y", [] { return MovedLightShown("redone", 0, -DROP); });
    driver.Step(
        "Выход", [] { EditorDriver::ChooseMenuItem("miExit"); }, EditorDriver::MessageBoxShown);
    driver.Last("Не сохранять карту", [] { EditorDriver::AnswerQuestion(false); });
}
