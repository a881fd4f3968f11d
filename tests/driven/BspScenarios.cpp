/*
 * Runs two scenarios on compiled maps. The first imports floor.bsp and notes screen points of its
 * floor in each view, together with a picture of the main window and its entities. It then exports
 * and re-imports the map, and checks that saving the re-imported map leaves the exported file
 * alone. The second checks that W still registers while threads are paused, and that flying works
 * after they resume. Helpers turn world points into screen points through each viewport and write
 * entities as sorted text, so the notes from two imports can be compared line by line.
 */
#include "tests/driven/BspScenarios.h"

#include "core/AppFiles.h"
#include "core/KeyStates.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "tests/driven/ServerKeys.h"
#include "tests/driven/ToolsMenuSteps.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
const char* const BSP_ITEM = "HL1 Bsp ( *.bsp )";
const char* const VIEW_NAMES[TQteDocumentWindow::VIEWPORT_COUNT] = {"3D", "XY", "XZ", "YZ"};

// A null document gives false, so a window whose document is not yet there never counts as the map
// shown.
bool HasEntity(QTE_Document* document, const char* className)
{
    return document &&
           std::any_of(document->m_Entities.begin(), document->m_Entities.end(),
                       [&](QTE_Entity* entity) { return std::string(entity->m_szClassName) == className; });
}

// The active window shows the named map with its brush entity.
bool MapShown(const char* caption)
{
    TQteDocumentWindow* window = EditorDriver::ActiveWindow();
    return window && EditorDriver::Caption(window) == caption &&
           HasEntity(window->m_pDocument.get(), "func_wall");
}

// An entity as one line: its class, then its pairs sorted; an origin as the numbers it holds, whatever
// their spelling.
std::string EntityText(QTE_Entity* entity)
{
    std::vector<std::string> pairs;
    for (const qteObjectKeyValue_s& pair : entity->m_Keys)
    {
        std::string value = pair.value;
        float x, y, z;
        // Only an origin whose value parses as three floats is rewritten; %g drops trailing zeros,
        // so "64.000000 0 -32.0" becomes "64 0 -32" and two spellings of one place give the same
        // text.
        if (strcmp(pair.key, "origin") == 0 && sscanf(pair.value, "%f %f %f", &x, &y, &z) == 3)
        {
            char text[96];
            snprintf(text, sizeof(text), "%g %g %g", x, y, z);
            value = text;
        }
        pairs.push_back(std::string(pair.key) + "=" + value);
    }
    // The pairs are sorted, so two files listing the same pairs in a different order give the same
    // line.
    std::sort(pairs.begin(), pairs.end());
    std::string text = entity->m_szClassName;
    for (const std::string& pair : pairs)
        text += " " + pair;
    return text;
}

void NoteEntities(EditorDriver& driver, const char* label)
{
    std::vector<std::string> lines;
    for (QTE_Entity* entity : EditorDriver::ActiveDocument()->m_Entities)
        lines.push_back(EntityText(entity));
    // Sorting the lines makes the notes independent of the order of entities in the document; the
    // label keeps the notes of the two imports apart.
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        driver.Note(std::string(label) + " " + line);
}

// The screen point where the viewport draws the world point; none when it falls outside its panel.
std::optional<QPoint> OnScreen(QTE_Viewport& viewport, const Vector& point)
{
    // The same point is passed for both pointer arguments, and the centre of the returned box is
    // taken as the point's place on screen.
    const QRect rect = EditorDriver::BoxOnScreen(viewport, &point.x, &point.x);
    const QRect panel(viewport.m_pPanel->mapToGlobal(QPoint(0, 0)), viewport.m_pPanel->size());
    // Points within 4 pixels of the panel's edge count as not shown.
    if (rect.isEmpty() || !panel.adjusted(4, 4, -4, -4).contains(rect.center()))
        return std::nullopt;
    return rect.center();
}

// Notes "point <name> <view> <x> <y>" in the main window picture's coordinates for the first of the
// world points that the viewport shows.
void NotePoint(EditorDriver& driver, const std::string& name, int view, const std::vector<Vector>& candidates)
{
    QTE_Viewport& viewport = *EditorDriver::ActiveWindow()->m_pViewports[view];
    const QPoint corner = qteMainWindow->mapToGlobal(QPoint(0, 0));
    for (const Vector& point : candidates)
    {
        if (const std::optional<QPoint> shown = OnScreen(viewport, point))
        {
            // The point is made relative to the main window's top-left corner, which matches the
            // picture NoteScene crops to that window.
            const QPoint at = *shown - corner;
            driver.Note("point " + name + " " + VIEW_NAMES[view] + " " + std::to_string(at.x()) + " " +
                        std::to_string(at.y()));
            return;
        }
    }
    // This line is reached only when no candidate is on screen, and it fails the expectation.
    driver.Expect(false, std::string("the ") + VIEW_NAMES[view] + " view shows no point of the " + name);
}

// Points along the segment, from its middle outwards.
std::vector<Vector> Along(const Vector& from, const Vector& to)
{
    std::vector<Vector> points;
    for (int i = 0; i <= 16; ++i)
    {
        // t starts at the middle and alternates outwards in steps of 1/34: i=0 gives 0.5, i=1
        // gives 0.5+1/34, i=2 gives 0.5-1/34, up to i=16 at 0.5-8/34. The 17 points therefore span
        // t from about 0.26 to 0.74 and never reach the segment's ends.
        const float t = 0.5f + (i % 2 ? 1.0f : -1.0f) * static_cast<float>((i + 1) / 2) / 34.0f;
        points.push_back(from + (to - from) * t);
    }
    return points;
}

void NoteScene(EditorDriver& driver)
{
    using namespace BspScene;
    const float s = FLOOR_HALF;
    const Vector sub0(SUBMODEL_MINS[0], SUBMODEL_MINS[1], SUBMODEL_MINS[2]);
    const Vector sub1(SUBMODEL_MAXS[0], SUBMODEL_MAXS[1], SUBMODEL_MAXS[2]);
    // The floor inside, clear of the submodel's place.
    std::vector<Vector> floorInside;
    // With FLOOR_HALF at 128, the grid runs from -96 to 96 in steps of 16, giving 13 by 13 points.
    // Points within 32 of the submodel's x and y range (x 0 to 128, y -64 to 64) are dropped,
    // which leaves 106.
    for (float x = -s * 0.75f; x <= s * 0.75f; x += s / 8.0f)
        for (float y = -s * 0.75f; y <= s * 0.75f; y += s / 8.0f)
            if (x < sub0.x - 32 || x > sub1.x + 32 || y < sub0.y - 32 || y > sub1.y + 32)
                floorInside.emplace_back(x, y, FLOOR_Z);
    // Nearest the 3D view's centre first.
    QTE_Viewport& view3D = *EditorDriver::ActiveWindow()->m_pViewports[QTE_Viewport::VIEW_3D];
    const QPoint centre = view3D.m_pPanel->mapToGlobal(view3D.m_pPanel->rect().center());
    std::stable_sort(floorInside.begin(), floorInside.end(),
                     [&](const Vector& a, const Vector& b)
                     {
                         const auto distance = [&](const Vector& p)
                         {
                             const std::optional<QPoint> at = OnScreen(view3D, p);
                             // Points off screen get 1<<30, so they sort after every shown point;
                             // stable_sort keeps grid order among equal distances.
                             return at ? (*at - centre).manhattanLength() : 1 << 30;
                         };
                         return distance(a) < distance(b);
                     });
    NotePoint(driver, "floor", QTE_Viewport::VIEW_3D, floorInside);
    // Outlines: the floor's west edge as the 2D views show it.
    const Vector west0(-s, -s, FLOOR_Z), west1(-s, s, FLOOR_Z);
    // Each 2D view gets its own note of the west edge, with points tried from the middle outwards.
    for (int view = QTE_Viewport::VIEW_XY; view <= QTE_Viewport::VIEW_YZ; ++view)
        NotePoint(driver, "floor-edge", view, Along(west0, west1));
    const QImage screen = EditorDriver::Screen();
    const QRect window(qteMainWindow->mapToGlobal(QPoint(0, 0)), qteMainWindow->size());
    // The picture is cropped to the main window, the same frame that the coordinates from
    // NotePoint use.
    driver.Note("picture " + EditorDriver::SaveScreen(screen.copy(window), "bsp_main_window"));
}

void ImportStep(EditorDriver& driver, const char* file)
{
    driver.Step(
        std::string("Импорт > ") + BSP_ITEM, [&driver] { driver.ChooseSubmenuItem("miImport", BSP_ITEM); },
        EditorDriver::FileDialogShown);
    driver.Step(
        std::string("Файл ") + file, [file] { EditorDriver::AnswerFileDialog(file); },
        [file] { return !EditorDriver::FileDialogShown() && MapShown(file); });
}

// The compact-layout question answered No, floor.bsp imported from the start-up screen, and every view
// drawn, the screen staying as it is from one look to the next.
void ImportFloorSteps(EditorDriver& driver)
{
    DeclineCompactLayout(driver);
    CloseStartupScreen(driver);
    ImportStep(driver, "floor.bsp");
    // This step has no action and only waits for every view to be drawn and still.
    driver.Step("Виды нарисованы", {}, EditorDriver::ViewsDrawnAndStill());
}
} // namespace

void BspImportExport(EditorDriver& driver)
{
    ImportFloorSteps(driver);
    driver.Step("Картинка окна", [&driver] { NoteScene(driver); });
    driver.Step("Сущности", [&driver] { NoteEntities(driver, "entity"); });
    driver.Step(
        std::string("Экспорт > ") + BSP_ITEM, [&driver] { driver.ChooseSubmenuItem("miExport", BSP_ITEM); },
        EditorDriver::FileDialogShown);
    driver.Step(
        "Файл out.bsp", [] { EditorDriver::AnswerFileDialog("out.bsp"); },
        [] {
            // Re-importing needs the exported file, so the step waits for it to exist in the
            // program folder.
            return !EditorDriver::FileDialogShown() &&
                   std::filesystem::exists(QTE_GetAppDirectory() + "/out.bsp");
        });
    ImportStep(driver, "out.bsp");
    driver.Step("Сущности снова", [&driver] { NoteEntities(driver, "again"); });
    // Сохранить of the imported map asks for a new file: the compiled map is not written over.
    const auto compiled = []
    {
        QFile file(QString::fromStdString(QTE_GetAppDirectory() + "/out.bsp"));
        // An unreadable file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Shared so that the save step can fill it and a later step can compare against it; it is read
    // just before the save is chosen, so it holds the exported bytes.
    auto before = std::make_shared<QByteArray>();
    driver.Step(
        "Сохранить",
        [before, compiled]
        {
            *before = compiled();
            EditorDriver::ChooseMenuItem("miSave");
        },
        EditorDriver::FileDialogShown);
    driver.Step(
        "Файл saved.tqm", [] { EditorDriver::AnswerFileDialog("saved.tqm"); },
        [] { return !EditorDriver::FileDialogShown() && MapShown("saved.tqm"); });
    driver.Step("out.bsp как был", [&driver, before, compiled]
                { driver.Expect(compiled() == *before, "out.bsp was written over by the save"); });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}

void BspPauseEscapeThenFly(EditorDriver& driver)
{
    ImportFloorSteps(driver);
    OpenToolsStep(driver);
    driver.Step(
        "Приостановить потоки", [] { ClickToolsItem("miPauseThreads"); },
        [] { return MenuShown(EditorDriver::MenuItem("miPauseThreads")->menu()); });
    EscapeStep(driver, "Escape: подменю закрыто", "miPauseThreads");
    EscapeStep(driver, "Escape: меню закрыто", "miTools");
    // While the threads are paused, the key state must still follow W down and back up.
    driver.Step(
        "W на паузе", [] { PressServerKey(ServerKey::W); }, [] { return QTE_IsKeyDown('W'); });
    driver.Step(
        "W отпущена на паузе", [] { ReleaseServerKey(ServerKey::W); }, [] { return !QTE_IsKeyDown('W'); });
    OpenToolsStep(driver);
    driver.Step(
        "Возобновить потоки", [] { ClickToolsItem("miResumeThreads"); },
        [] { return !ToolsMenu()->isVisible(); });
    FlyStep(driver, "floor.bsp");
    driver.Step(
        "Создать", [] { EditorDriver::ChooseMenuItem("miCreateNew"); },
        []
        {
            QTE_Document* document = EditorDriver::ActiveDocument();
            // Two windows are expected, the imported map's window and the new one, and the new
            // document must be ready before its views are awaited.
            return EditorDriver::Windows().size() == 2 && document && document->m_bReady;
        });
    driver.Step("Виды новой карты нарисованы", {}, EditorDriver::ViewsDrawnAndStill());
    FlyStep(driver, "новая карта");
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
