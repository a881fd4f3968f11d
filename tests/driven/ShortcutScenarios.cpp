#include "tests/driven/ShortcutScenarios.h"

#include "core/AppFiles.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/ImportSteps.h"
#include "tests/driven/KeyPresses.h"
#include "tests/driven/ServerClicks.h"
#include "tests/driven/ServerKeys.h"
#include "tests/support/EditorDriver.h"
#include "tests/support/FileContents.h"
#include "tools/ToolPointEntity.h"
#include "ui/QteMainWindow.h"
#include "ui/QteTerrainEditor.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QWindow>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct ToolOnButton
{
    const char* name;
    const char* button;
    int shownId;
    // The tool window the tool shows when chosen; null for none.
    QWidget* (*toolWindow)();
};

QWidget* TerrainEditorWindow()
{
    return qteTerrainEditor;
}

const ToolOnButton TOOLS_ON_BUTTONS[] = {
    {"select", "btSelectionTool", 1, nullptr}, {"magnify", "btMagnifyTool", 3, nullptr},
    {"camera", "btCameraTool", 2, nullptr},    {"point-entity", "btEnts", 7, nullptr},
    {"brush", "btNewBrush", 4, nullptr},       {"clipper", "btClipTool", 6, nullptr},
    {"vertex", "btVertexTool", 5, nullptr},    {"terrain", "btTerrainTool", 8, TerrainEditorWindow},
};

// What a tool's round found before its player start: the keys' outcomes are measured against it.
struct ShortcutRound
{
    size_t startsBefore = 0;
    int gridBefore = 0;
    // Where its player start goes, in the top view.
    Vector place;
};

// Apart enough that a click at one place is clear of the player start at the next.
constexpr float PLACE_SPACING = 64;

std::string ShortcutMapPath()
{
    return QTE_GetAppDirectory() + "/shortcuts.tqm";
}

TQteDocumentWindow* ShortcutWindow()
{
    return EditorDriver::ActiveWindow();
}

bool CaptionMarked()
{
    return ShortcutWindow()->windowTitle().endsWith('*');
}

// The window's timer brings the caption's "*" to the map's state.
bool CaptionFollowsTheMap()
{
    const QTE_Document* document = EditorDriver::ActiveDocument();
    return document && CaptionMarked() == (document->m_iModified == DOC_MODIFIED);
}

// The player starts in the map's file: the entities' class names are written as text. Each save of a round
// writes a count other than the file's before it, so that a save not made shows.
size_t SavedStarts()
{
    const std::string bytes = ReadWholeFile(ShortcutMapPath());
    const std::string name = "info_player_start";
    size_t count = 0;
    for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + name.size()))
        ++count;
    return count;
}

size_t MapStarts()
{
    size_t count = 0;
    for (const QTE_Entity* entity : EditorDriver::ActiveDocument()->m_Entities)
        count += std::string(entity->m_szClassName) == "info_player_start";
    return count;
}

// What the user sees instead of the outcome looked for.
std::string Seen()
{
    return "caption \"" + ShortcutWindow()->windowTitle().toStdString() + "\", player starts " +
           std::to_string(MapStarts()) + " in the map and " + std::to_string(SavedStarts()) +
           " in the file, grid " + std::to_string(ShortcutWindow()->m_iGridExponent);
}

std::string Outcome(bool holds, const char* outcome)
{
    return holds ? outcome : "not " + std::string(outcome) + ": " + Seen();
}

// The map, holding that many player starts, is in its file as it stands.
bool SavedWith(size_t starts)
{
    return !CaptionMarked() && EditorDriver::ActiveDocument()->m_iModified == DOC_UNMODIFIED &&
           MapStarts() == starts && SavedStarts() == starts;
}

// The keys typed through the server with the pointer on the top view and the main window holding the
// keyboard; once the editor has taken the press of qtKey and its caption shows the map's state, notes
// "<tool> <label> <outcome>".
void TypeChord(EditorDriver& driver, const std::string& tool, const std::string& label,
               std::vector<const char*> keys, int qtKey, std::function<std::string()> outcome)
{
    // Goes with the application; counts no more once its step is over.
    auto* presses = new KeyPresses(qtKey);
    presses->setParent(qApp);
    driver.Step(
        tool + ": " + label,
        [presses, keys]
        {
            EditorDriver::ActivateWindow(qteMainWindow);
            TGLPanel* top = ShortcutWindow()->m_pPanels[QTE_Viewport::VIEW_XY];
            MoveServerPointer(top->mapToGlobal(top->rect().center()));
            presses->Watch();
            TapServerChord(keys);
        },
        [presses] { return presses->count() > 0 && CaptionFollowsTheMap(); });
    driver.Step(tool + ": " + label + " сделано",
                [&driver, presses, tool, label, outcome]
                {
                    qApp->removeEventFilter(presses);
                    driver.Note(tool + " " + label + " " + outcome());
                });
}

QTE_ToolPointEntity* PointEntityTool()
{
    return dynamic_cast<QTE_ToolPointEntity*>(ShortcutWindow()->m_pActiveTool);
}

// The place of the round's player start: on the grid, in the top view's left part, which the map's
// brush and light are clear of, a row of its own for each round from the top down.
Vector PlaceOfRound(int index)
{
    const QTE_Viewport& top = *ShortcutWindow()->m_pViewports[QTE_Viewport::VIEW_XY];
    // The panel's top left corner.
    Vector corner(0, 0, 0);
    top.ScreenToWorld(corner);
    return Vector(std::ceil(corner.x / PLACE_SPACING) * PLACE_SPACING + PLACE_SPACING,
                  std::floor(corner.y / PLACE_SPACING) * PLACE_SPACING - PLACE_SPACING * (index + 1), 0);
}

// The point-entity tool's box follows the pointer held down in the top view to the place.
bool PlacingAt(const Vector& place)
{
    const QTE_ToolPointEntity* tool = PointEntityTool();
    return tool && tool->IsPlacing2D() && tool->PlacementPoint().x == place.x &&
           tool->PlacementPoint().y == place.y;
}

// A player start placed as a user places one, each input through the X server: the point-entity tool's
// button (its first class is the player start), a click in the top view at the place, Enter with the
// pointer still there. The round notes the map as it was before.
void PlacePlayerStart(EditorDriver& driver, const std::string& tool, std::shared_ptr<ShortcutRound> round,
                      int index)
{
    driver.Step(tool + ": карта до игрока",
                [&driver, round, index]
                {
                    round->startsBefore = MapStarts();
                    round->gridBefore = ShortcutWindow()->m_iGridExponent;
                    round->place = PlaceOfRound(index);
                    TGLPanel* top = ShortcutWindow()->m_pPanels[QTE_Viewport::VIEW_XY];
                    const QPoint point =
                        top->mapFromGlobal(ScreenPointInView(QTE_Viewport::VIEW_XY, round->place));
                    driver.Expect(top->rect().adjusted(1, 1, -1, -1).contains(point),
                                  "the top view is too small to show every round's player start");
                });
    ServerClickOnButton(driver, tool + ": кнопка точечной сущности", "btEnts");
    driver.Step(tool + ": инструмент точечной сущности", {},
                [] { return ShortcutWindow()->ShownToolId() == QTE_ToolPointEntity::ID; });
    ServerClick(
        driver, tool + ": щелчок в виде XY",
        [round] { return ScreenPointInView(QTE_Viewport::VIEW_XY, round->place); }, {},
        [round] { return PlacingAt(round->place); });
    // Goes with the application; counts no more once its step is over.
    auto* presses = new KeyPresses(Qt::Key_Return);
    presses->setParent(qApp);
    driver.Step(
        tool + ": Enter",
        [presses]
        {
            presses->Watch();
            TapServerKey(ServerKey::Return);
        },
        [presses, round]
        { return presses->count() > 0 && MapStarts() == round->startsBefore + 1 && CaptionMarked(); });
    driver.Step(tool + ": игрок поставлен", [presses] { qApp->removeEventFilter(presses); });
}

void ToolRound(EditorDriver& driver, const ToolOnButton& tool, int index)
{
    const std::string name = tool.name;
    auto round = std::make_shared<ShortcutRound>();
    PlacePlayerStart(driver, name, round, index);
    ServerClickOnButton(driver, "Кнопка инструмента " + name, tool.button);
    // A tool window shown may take the keyboard, as the window manager decides; the user gives it back to
    // the main window with a click on its status bar.
    driver.Step("Инструмент " + name, {},
                [tool]
                {
                    const QWidget* window = tool.toolWindow ? tool.toolWindow() : nullptr;
                    return ShortcutWindow()->ShownToolId() == tool.shownId &&
                           (!window || (window->isVisible() && window->windowHandle()->isExposed()));
                });
    if (tool.toolWindow)
    {
        ServerClick(driver, name + ": щелчок по строке состояния",
                    []
                    {
                        const QWidget* bar = qteMainWindow->statusBar();
                        return bar->mapToGlobal(bar->rect().center());
                    });
        driver.Step(name + ": клавиатура у главного окна", {},
                    [] { return QApplication::activeWindow() == qteMainWindow; });
    }
    TypeChord(driver, name, "Ctrl+S", {"Control_L", "s"}, Qt::Key_S,
              [round] { return Outcome(SavedWith(round->startsBefore + 1), "saved"); });
    TypeChord(driver, name, "Ctrl+Z", {"Control_L", "z"}, Qt::Key_Z,
              [round] { return Outcome(CaptionMarked() && MapStarts() == round->startsBefore, "undone"); });
    TypeChord(driver, name, "Ctrl+S", {"Control_L", "s"}, Qt::Key_S,
              [round] { return Outcome(SavedWith(round->startsBefore), "saved without it"); });
    TypeChord(driver, name, "Ctrl+Y", {"Control_L", "y"}, Qt::Key_Y,
              [round]
              { return Outcome(CaptionMarked() && MapStarts() == round->startsBefore + 1, "redone"); });
    TypeChord(driver, name, "Ctrl+S", {"Control_L", "s"}, Qt::Key_S,
              [round] { return Outcome(SavedWith(round->startsBefore + 1), "saved with it"); });
    TypeChord(driver, name, "[", {"bracketleft"}, Qt::Key_BracketLeft,
              [round]
              { return Outcome(ShortcutWindow()->m_iGridExponent == round->gridBefore - 1, "grid down"); });
    TypeChord(driver, name, "]", {"bracketright"}, Qt::Key_BracketRight,
              [round]
              { return Outcome(ShortcutWindow()->m_iGridExponent == round->gridBefore, "grid back"); });
}
} // namespace

void MainWindowShortcutsUnderEveryTool(EditorDriver& driver)
{
    ImportIntoNewMap(
        driver, "shortcuts.map",
        [] { return ShortcutWindow() && EditorDriver::Caption(ShortcutWindow()) == "shortcuts.map"; });
    // Ctrl+S writes a map that has its own file without asking.
    driver.Step(
        "Сохранить как", [] { EditorDriver::ChooseMenuItem("miSaveAs"); }, EditorDriver::FileDialogShown);
    driver.Step(
        "Имя shortcuts", [] { EditorDriver::AnswerFileDialog("shortcuts"); },
        []
        {
            return !EditorDriver::FileDialogShown() && std::filesystem::exists(ShortcutMapPath()) &&
                   EditorDriver::ActiveDocument()->m_iModified == DOC_UNMODIFIED;
        });
    // The main window takes the keys, as a window manager gives it the keyboard once a user clicks in it.
    driver.Step(
        "Окно редактора получает клавиатуру", [] { EditorDriver::ActivateWindow(qteMainWindow); },
        EditorDriver::ViewsDrawnAndStill());
    for (int index = 0; index < static_cast<int>(std::size(TOOLS_ON_BUTTONS)); ++index)
        ToolRound(driver, TOOLS_ON_BUTTONS[index], index);
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
