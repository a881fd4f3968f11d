#include "tests/driven/StaleScreenScenarios.h"

#include "core/KeyStates.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/KeyPresses.h"
#include "tests/driven/ServerClicks.h"
#include "tests/support/EditorDriver.h"
#include "tools/ToolPointEntity.h"
#include "tools/VertexTool.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <string>
#include <vector>

namespace
{
constexpr int SELECTION_PANEL = 4;
constexpr int COUNTS_PANEL = 5;

// The brush's centre in the top view, where a click picks it, and the top corner dragged in the front
// view.
const Vector BRUSH_CENTRE(64, 64, 0);
const Vector BRUSH_TOP_CORNER(32, 0, 32);
const Vector FIRST_LIGHT(-64, -64, 0);
const Vector SECOND_LIGHT(-64, 64, 0);

QTE_Document* Map()
{
    return EditorDriver::ActiveDocument();
}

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

void ToolButton(EditorDriver& driver, const char* button, int toolId)
{
    ServerClickOnButton(driver, std::string("Кнопка ") + button, button);
    driver.Step(std::string(button) + " выбран", {},
                [toolId] { return EditorDriver::ActiveWindow()->ActiveToolId() == toolId; });
}

void StartWithTheMap(EditorDriver& driver)
{
    ImportIntoNewMap(driver, "screen.map", MapImported);
    driver.Step(
        "Окно редактора получает клавиатуру", [] { EditorDriver::ActivateWindow(qteMainWindow); },
        EditorDriver::ViewsDrawnAndStill());
}

std::string HistoryShown()
{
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
    return qBlue(pixel) > 100 && qRed(pixel) < qBlue(pixel) / 3 && qGreen(pixel) < qBlue(pixel) / 3;
}

// The brush's top corners above which the 3D view shows the z bar of a handle, against the background.
std::string HandlesIn3D()
{
    const QImage screen = EditorDriver::Screen();
    const BBox& bounds = ActiveMapBrush()->m_Bounds;
    int shown = 0;
    for (int corner = 0; corner < 4; ++corner)
    {
        bool found = false;
        for (float above = 10; above <= 18 && !found; above += 4)
        {
            const Vector point((corner & 1) ? bounds.maxs.x : bounds.mins.x,
                               (corner & 2) ? bounds.maxs.y : bounds.mins.y, bounds.maxs.z + above);
            const QPoint centre = ScreenPointInView(QTE_Viewport::VIEW_3D, point);
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = screen.valid(centre + QPoint(dx, dy)) &&
                            HandleBlue(screen.pixel(centre + QPoint(dx, dy)));
        }
        shown += found ? 1 : 0;
    }
    return "handles " + std::to_string(shown);
}

void NoteHandles(EditorDriver& driver, const std::string& name)
{
    NoteWhenStill(driver, name,
                  [&driver]
                  {
                      driver.Note("selected " + std::to_string(Map()->m_Selection.count));
                      driver.Note(HandlesIn3D());
                      return std::string("box ") + (Map()->m_pBoxGizmo->IsVisible() ? "yes" : "no");
                  });
}

const QTE_ToolPointEntity& Marker()
{
    return *static_cast<const QTE_ToolPointEntity*>(QTE_SelectTool(QTE_ToolPointEntity::ID));
}

// The point-entity tool's box outline, in its own colour, crosses the side view's row of height z near
// y 0, where nothing else of the map lies.
bool MarkerInSideView(const QImage& screen, float z)
{
    for (int y = -24; y <= 24; ++y)
    {
        const QPoint point = ScreenPointInView(QTE_Viewport::VIEW_YZ, Vector(0, static_cast<float>(y), z));
        for (int dy = -1; dy <= 1; ++dy)
        {
            const QPoint near = point + QPoint(0, dy);
            if (!screen.valid(near))
                continue;
            const QRgb pixel = screen.pixel(near);
            if (qGreen(pixel) >= 150 && qGreen(pixel) <= 170 && qRed(pixel) < 40 && qBlue(pixel) < 40)
                return true;
        }
    }
    return false;
}
} // namespace

void StatusLineAfterEveryChange(EditorDriver& driver)
{
    StartWithTheMap(driver);
    ServerClickInView(driver, "Щелчок по брашу", QTE_Viewport::VIEW_XY, BRUSH_CENTRE);
    NoteSelectionPanel(driver, "Браш выделен");
    Type(driver, "Escape", {"Escape"}, Qt::Key_Escape);
    NoteSelectionPanel(driver, "Escape");

    ServerClickInView(driver, "Щелчок по первому light", QTE_Viewport::VIEW_XY, FIRST_LIGHT);
    ModifiedClickInView(driver, "Левый Ctrl", ServerKey::LeftControl, VK_LCONTROL, QTE_Viewport::VIEW_XY,
                        SECOND_LIGHT, [] { return "selected " + std::to_string(Map()->m_Selection.count); });
    NoteSelectionPanel(driver, "Два light");

    ServerClickInView(driver, "Щелчок по первому light", QTE_Viewport::VIEW_XY, FIRST_LIGHT);
    NoteSelectionPanel(driver, "light выделен");
    Type(driver, "Delete", {"Delete"}, Qt::Key_Delete);
    NoteSelectionPanel(driver, "Delete");
    Type(driver, "Ctrl+Z", {"Control_L", "z"}, Qt::Key_Z);
    NoteSelectionPanel(driver, "Ctrl+Z");
    Type(driver, "Ctrl+Y", {"Control_L", "y"}, Qt::Key_Y);
    NoteSelectionPanel(driver, "Ctrl+Y");

    ServerClickInView(driver, "Щелчок по брашу", QTE_Viewport::VIEW_XY, BRUSH_CENTRE);
    ToolButton(driver, "btVertexTool", QTE_VertexTool::ID);
    const Vector raised = BRUSH_TOP_CORNER + Vector(0, 0, 32);
    ServerClick(
        driver, "Угол браша поднят",
        [] { return ScreenPointInView(QTE_Viewport::VIEW_XZ, BRUSH_TOP_CORNER); },
        [raised] { MoveServerPointer(ScreenPointInView(QTE_Viewport::VIEW_XZ, raised)); },
        [] { return ActiveMapBrush()->m_Bounds.maxs.z == 64.0f; });
    Type(driver, "Enter", {"Return"}, Qt::Key_Return);
    driver.Step("Инструмент выделения", {}, [] { return EditorDriver::ActiveWindow()->ActiveToolId() == 1; });
    NoteWhenStill(driver, "Грани браша",
                  [] { return "faces " + std::to_string(ActiveMapBrush()->m_Faces.count); });
    NoteSelectionPanel(driver, "Правка вершин");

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
    driver.Step(
        "Закрыть импортированную карту", [] { EditorDriver::ChooseMenuItem("miCloseCurrentDoc"); },
        [] { return EditorDriver::Windows().size() == 1 && Map(); });
    NoteCountsAndHistory(driver);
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
    ServerClick(
        driver, "Метка перетащена в виде спереди",
        [] { return ScreenPointInView(QTE_Viewport::VIEW_XZ, Vector(0, 0, 32)); },
        [] { MoveServerPointer(ScreenPointInView(QTE_Viewport::VIEW_XZ, Vector(0, 0, 96))); },
        [] { return Marker().PlacementPoint().z == 96.0f; });
    NoteWhenStill(driver, "Вид сбоку",
                  [&driver]
                  {
                      const QImage screen = EditorDriver::Screen();
                      driver.Note(std::string("side view marker at z 96: ") +
                                  (MarkerInSideView(screen, 96) ? "yes" : "no"));
                      return std::string("side view marker at z 0: ") +
                             (MarkerInSideView(screen, 0) ? "yes" : "no");
                  });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
