/*
 * Holds the scenarios for three starts of the editor over one program folder, with the helpers
 * they share. The first start draws a brush. ChooseBrush picks grid-snapped corners inside the
 * world range all three 2D views show, then stores the box the editor should make and a
 * screenshot. Later steps press, drag and release in the top panel, watching the box gizmo, and
 * Enter makes the brush. The brush is checked against the stored box and by changed pixels in
 * every view. The map is then saved as m1.tqm, reopened and joined by an imported map. The second
 * and third starts expect that saved file and check it through SavedMapShown and CheckSavedMap.
 * DrawnBrush is held by a shared_ptr whose copies sit in the step lambdas, so each step sees what
 * an earlier one stored.
 */
#include "tests/driven/M2Scenarios.h"

#include "core/AppFiles.h"
#include "core/GridSnap.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/SelectableObject.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "tools/ToolBrushObject.h"
#include "ui/QteMainWindow.h"
#include "ui/QteStartupScreen.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Indexed like m_pViewports, so each name in a waiting message names the view at that index.
const char* const VIEW_NAMES[TQteDocumentWindow::VIEWPORT_COUNT] = {"3D", "XY", "XZ", "YZ"};
const char* const IMPORT_ITEM = "Half-Life v.220 Map ( *.map )";

// Keeps the document's object order, so index 0 is the first brush; a null document gives an empty
// vector.
std::vector<QTE_SelectableObject*> Brushes(QTE_Document* document)
{
    std::vector<QTE_SelectableObject*> brushes;
    if (document)
        for (QTE_SelectableObject* object : document->m_Objects)
            if (object->Classify() == SO_BRUSH)
                brushes.push_back(object);
    return brushes;
}

bool HasEntity(QTE_Document* document, const char* className)
{
    // A null document gives false without touching the list.
    return document &&
           std::any_of(document->m_Entities.begin(), document->m_Entities.end(),
                       [&](QTE_Entity* entity) { return std::string(entity->m_szClassName) == className; });
}

std::string BoundsText(const Vector& mins, const Vector& maxs)
{
    char text[160];
    // For example, mins (0, 0, -8) and maxs (64, 64, 0) give "0 0 -8 - 64 64 0"; snprintf cuts the
    // text to the buffer if it is longer.
    snprintf(text, sizeof(text), "%g %g %g - %g %g %g", mins.x, mins.y, mins.z, maxs.x, maxs.y, maxs.z);
    return text;
}

std::string MapPath()
{
    // The full path the save is expected to produce; the recent-maps list and the document's own
    // path are both compared with it.
    return QTE_GetAppDirectory() + "/m1.tqm";
}

// The windows as the user sees them: each one's caption and brush count, the active one marked.
std::string WindowsText()
{
    std::string text = "windows:";
    for (TQteDocumentWindow* window : EditorDriver::Windows())
        text += std::string(" [") + (window == EditorDriver::ActiveWindow() ? "active " : "") +
                window->windowTitle().toStdString() + ", " +
                std::to_string(Brushes(window->m_pDocument.get()).size()) + " brushes]";
    if (qteStartupScreen && qteStartupScreen->isVisible())
        text += "; the start-up screen is shown";
    return text;
}

// The active window shows the saved map: its name and its one brush.
bool SavedMapShown(EditorDriver& driver)
{
    TQteDocumentWindow* window = EditorDriver::ActiveWindow();
    // The current window list is passed to Waiting each time this state is checked.
    driver.Waiting(WindowsText());
    return window && EditorDriver::Caption(window) == "m1.tqm" &&
           Brushes(window->m_pDocument.get()).size() == 1;
}

// The saved map as the active window holds it, with its brush's bounds noted for the test.
void CheckSavedMap(EditorDriver& driver)
{
    QTE_Document* document = EditorDriver::ActiveDocument();
    driver.Expect(document->m_iModified == DOC_UNMODIFIED,
                  "the map's state is " + std::to_string(document->m_iModified) + ", not 0");
    driver.Expect(document->m_szPath == MapPath(), std::string("the map's path is ") + document->m_szPath);
    // Indexing the first brush assumes the wait before this step has already seen exactly one
    // brush.
    const BBox& bounds = Brushes(document)[0]->m_Bounds;
    driver.Note("brush " + BoundsText(bounds.mins, bounds.maxs));
}

// Each screen pixel in the rectangle that differs between the two pictures.
int ChangedPixels(const QImage& before, const QImage& after, const QRect& rect)
{
    int changed = 0;
    // Both bounds are inclusive; a pixel outside either picture is skipped through valid and never
    // counts as changed.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            changed += before.valid(x, y) && after.valid(x, y) && before.pixel(x, y) != after.pixel(x, y);
    return changed;
}

// The world range a 2D view shows along one of its screen axes (0 horizontal, 1 vertical).
void ShownRange(QTE_Viewport& view, int screenAxis, float& low, float& high)
{
    // The client area's two opposite corners, turned into world points, bound what the view shows.
    Vector first(0, 0, 0);
    Vector last(static_cast<float>(view.ClientWidth()), static_cast<float>(view.ClientHeight()), 0);
    view.ScreenToWorld(first);
    view.ScreenToWorld(last);
    // Each call can only raise low and lower high, so repeated calls keep the overlap: a view
    // showing -512 to 512 and one showing -256 to 768 leave -256 to 512.
    low = std::max(low, std::min(first[screenAxis], last[screenAxis]));
    high = std::min(high, std::max(first[screenAxis], last[screenAxis]));
}

// The brush run 1 draws: its corners in the top view and the box the editor is to make of them.
struct DrawnBrush
{
    QPoint from;
    QPoint to;
    Vector mins;
    Vector maxs;
    QImage before;
};

// Corners on the grid in the middle of what all three 2D views show, so that the box shows in each; its
// depth is one grid step below the side views' centre, where the editor puts a box drawn in the top view.
bool ChooseBrush(TQteDocumentWindow* window, DrawnBrush& brush)
{
    const int step = window->m_iGridStep;
    QTE_Viewport& top = *window->m_pViewports[QTE_Viewport::VIEW_XY];
    Vector corners[2];
    // Axes 0 and 1 are the world x and y the top view is drawn in; each is narrowed by every 2D
    // view that shows it on either screen axis.
    for (int axis = 0; axis < 2; ++axis)
    {
        float low = -std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::max();
        for (int i = QTE_Viewport::VIEW_XY; i <= QTE_Viewport::VIEW_YZ; ++i)
        {
            QTE_Viewport& view = *window->m_pViewports[i];
            if (view.m_iAxisX == axis)
                ShownRange(view, 0, low, high);
            if (view.m_iAxisY == axis)
                ShownRange(view, 1, low, high);
        }
        // With low -256 and high 512 the range is 768, so the corners start at 12.8 and 243.2
        // before being snapped to the grid step.
        corners[0][axis] = static_cast<float>(QTE_SnapToGridStep(low + (high - low) * 0.35f, step));
        corners[1][axis] = static_cast<float>(QTE_SnapToGridStep(low + (high - low) * 0.65f, step));
        // A narrow common range can snap both corners to the same line; false then keeps the step
        // waiting until the views allow a box.
        if (corners[0][axis] >= corners[1][axis])
            return false;
    }
    // The depth comes from the side views through the top view, snapped to the same step, and the
    // expected box spans one step below it.
    const float depth = static_cast<float>(QTE_SnapToGridStep(top.GetDepthFromOtherViews(), step));
    brush.mins = Vector(corners[0].x, corners[0].y, depth - static_cast<float>(step));
    brush.maxs = Vector(corners[1].x, corners[1].y, depth);
    // Drawn from the top left corner as seen to the bottom right one.
    Vector from(corners[0].x, corners[1].y, 0);
    Vector to(corners[1].x, corners[0].y, 0);
    top.WorldToScreen(from);
    top.WorldToScreen(to);
    // Rounded to the nearest pixel, as mouse events take whole points.
    brush.from = QPoint(static_cast<int>(std::lround(from.x)), static_cast<int>(std::lround(from.y)));
    brush.to = QPoint(static_cast<int>(std::lround(to.x)), static_cast<int>(std::lround(to.y)));
    return true;
}

TGLPanel* TopPanel()
{
    return EditorDriver::ActiveWindow()->m_pPanels[QTE_Viewport::VIEW_XY];
}

void CheckSplashTexts(EditorDriver& driver)
{
    std::vector<std::string> names;
    // Every .so file in the plugins folder is expected to have its own loading line.
    for (const auto& entry : std::filesystem::directory_iterator(QTE_AppFilePath("plugins")))
        if (entry.path().extension() == ".so")
            names.push_back(entry.path().filename().string());
    // Byte order, as the loader takes them.
    std::sort(names.begin(), names.end());
    std::vector<std::string> loading;
    for (const std::string& text : driver.SplashTexts())
        if (text.rfind("Загружаю плагин: ", 0) == 0)
            loading.push_back(text);
    std::vector<std::string> expected;
    for (const std::string& name : names)
        expected.push_back("Загружаю плагин: plugins/" + name);
    std::string shown;
    for (const std::string& text : loading)
        shown += " [" + text + "]";
    // Comparing the vectors checks the count and the order of the loading lines as well as their
    // texts.
    driver.Expect(loading == expected, "the splash window showed" + shown);
}

void Exit(EditorDriver& driver)
{
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
} // namespace

void M2NewSaveOpenImport(EditorDriver& driver)
{
    auto brush = std::make_shared<DrawnBrush>();
    // Asked at the first start only: the answer is kept with the options.
    driver.Step("Вопрос о компактной раскладке", {}, EditorDriver::MessageBoxShown);
    // The question stays until the server has brought the click to it.
    driver.StepOverBox(
        "Нет",
        [&driver]
        {
            driver.Expect(EditorDriver::MessageBoxText() ==
                              "Использовать автоматическое включение компактной "
                              "раскладки интерфейса при необходимости?",
                          "the question is \"" + EditorDriver::MessageBoxText() + "\"");
            EditorDriver::AnswerQuestion(false);
        },
        StartupScreenShown);
    // No state to wait for: the check runs once, on texts the driver has already collected.
    driver.Step("Заставка показала плагины", [&driver] { CheckSplashTexts(driver); });
    driver.Step(
        "Создать новую карту", [] { EditorDriver::Click(qteStartupScreen->btCreateNewMap); },
        []
        {
            TQteDocumentWindow* window = EditorDriver::ActiveWindow();
            return window && EditorDriver::Caption(window) == "Новая карта 1" &&
                   !qteStartupScreen->isVisible();
        });
    driver.Step(
        "Кнопка браша", [] { EditorDriver::Click(qteMainWindow->findChild<QToolButton*>("btNewBrush")); },
        [] { return EditorDriver::ActiveWindow()->ActiveToolId() == QTE_ToolBrushObject::ID; });
    driver.Step("Виды нарисованы", {},
                [&driver, brush]
                {
                    TQteDocumentWindow* window = EditorDriver::ActiveWindow();
                    const QImage screen = EditorDriver::Screen();
                    // Every panel must be drawn before the corners are chosen, as ChooseBrush
                    // reads the views' projections.
                    for (TGLPanel* panel : window->m_pPanels)
                        if (!EditorDriver::PanelDrawn(screen, panel))
                            return false;
                    if (!ChooseBrush(window, *brush))
                    {
                        driver.Waiting("the 2D views show no common place for a brush");
                        return false;
                    }
                    // The picture before the brush exists is kept for the pixel comparison after
                    // it is made.
                    brush->before = screen;
                    return true;
                });
    driver.Step(
        "Нажатие в виде XY", [brush] { EditorDriver::Press(TopPanel(), brush->from); },
        [] { return EditorDriver::ActiveDocument()->m_pBoxGizmo->m_bCreating; });
    driver.Step(
        "Протяжка", [brush] { EditorDriver::MoveTo(TopPanel(), brush->to); },
        [brush]
        {
            const Vector& maxs = EditorDriver::ActiveDocument()->m_pBoxGizmo->m_vMaxs;
            // While dragging, the gizmo's m_vMaxs follows the cursor; the drag ends at the max x
            // and min y corner, so the exact match means the cursor's world point has arrived.
            return maxs.x == brush->maxs.x && maxs.y == brush->mins.y;
        });
    driver.Step(
        "Отпускание", [brush] { EditorDriver::Release(TopPanel(), brush->to); },
        [] { return !EditorDriver::ActiveDocument()->m_pBoxGizmo->m_bCreating; });
    driver.Step(
        "Enter", [] { EditorDriver::Key(Qt::Key_Return); },
        [] { return Brushes(EditorDriver::ActiveDocument()).size() == 1; });
    driver.Step("Один браш",
                [&driver, brush]
                {
                    QTE_Document* document = EditorDriver::ActiveDocument();
                    const BBox& bounds = Brushes(document)[0]->m_Bounds;
                    // Exact float comparison: it holds because both sides come from grid-snapped
                    // values.
                    driver.Expect(bounds.mins == brush->mins && bounds.maxs == brush->maxs,
                                  "the brush spans " + BoundsText(bounds.mins, bounds.maxs) + ", not " +
                                      BoundsText(brush->mins, brush->maxs));
                    driver.Note("brush " + BoundsText(bounds.mins, bounds.maxs));
                });
    driver.Step("Браш виден во всех видах", {},
                [&driver, brush]
                {
                    TQteDocumentWindow* window = EditorDriver::ActiveWindow();
                    const QImage after = EditorDriver::Screen();
                    std::string unchanged;
                    for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
                    {
                        const QRect rect = EditorDriver::BoxOnScreen(*window->m_pViewports[i], &brush->mins.x,
                                                                     &brush->maxs.x);
                        // An empty rectangle means the box does not project into that view, and it
                        // is reported the same as no change.
                        if (rect.isEmpty() || ChangedPixels(brush->before, after, rect) == 0)
                            unchanged += std::string(" ") + VIEW_NAMES[i];
                    }
                    if (unchanged.empty())
                        return true;
                    // Both screenshots are saved and their paths given with the views that did not
                    // change.
                    driver.Waiting("no change where the brush is in" + unchanged + "; screens " +
                                   EditorDriver::SaveScreen(brush->before, "before") + " " +
                                   EditorDriver::SaveScreen(after, "after"));
                    return false;
                });
    driver.Step(
        "Сохранить как", [] { EditorDriver::ChooseMenuItem("miSaveAs"); }, EditorDriver::FileDialogShown);
    driver.Step(
        "Имя m1", [] { EditorDriver::AnswerFileDialog("m1"); },
        []
        {
            QTE_Document* document = EditorDriver::ActiveDocument();
            return !EditorDriver::FileDialogShown() && std::filesystem::exists(MapPath()) &&
                   document->m_iModified == DOC_UNMODIFIED &&
                   EditorDriver::Caption(EditorDriver::ActiveWindow()) == "m1.tqm";
        });
    driver.CloseTheMapAndAskForAnother("m1.tqm");
    driver.Step(
        "Файл m1.tqm", [] { EditorDriver::AnswerFileDialog("m1.tqm"); },
        [&driver] { return SavedMapShown(driver); });
    driver.Step("Карта m1 открыта", [&driver] { CheckSavedMap(driver); });
    driver.Step(
        std::string("Импорт > ") + IMPORT_ITEM,
        [&driver] { driver.ChooseSubmenuItem("miImport", IMPORT_ITEM); }, EditorDriver::FileDialogShown);
    driver.Step(
        "Файл test.map", [] { EditorDriver::AnswerFileDialog("test.map"); },
        []
        {
            TQteDocumentWindow* window = EditorDriver::ActiveWindow();
            // Two windows, because the import opens a new one beside m1.tqm; test.map must bring
            // two brushes and an info_player_start.
            return EditorDriver::Windows().size() == 2 && window &&
                   EditorDriver::Caption(window) == "test.map" &&
                   Brushes(window->m_pDocument.get()).size() == 2 &&
                   HasEntity(window->m_pDocument.get(), "info_player_start");
        });
    Exit(driver);
}

void M2MapOnCommandLine(EditorDriver& driver)
{
    driver.Step("Карта из командной строки", {},
                [&driver] { return EditorDriver::MainWindowReady() && SavedMapShown(driver); });
    driver.Step("Карта m1 открыта",
                [&driver]
                {
                    CheckSavedMap(driver);
                    driver.Expect(EditorDriver::Windows().size() == 1, "more than one window is open");
                    driver.Expect(!driver.StartupScreenShown(), "the start-up screen was shown");
                });
    Exit(driver);
}

void M2RecentMapFromStartupScreen(EditorDriver& driver)
{
    driver.Step("Стартовый экран", {}, StartupScreenShown);
    driver.Step("Прошлые карты",
                [&driver]
                {
                    // Each recent entry is noted so the test can see the list as shown.
                    for (int row = 0; row < qteStartupScreen->lbMRU->count(); ++row)
                        driver.Note("recent " + qteStartupScreen->lbMRU->item(row)->text().toStdString());
                });
    driver.Step(
        "Двойной щелчок по m1.tqm",
        [&driver]
        {
            QListWidget* list = qteStartupScreen->lbMRU;
            const QList<QListWidgetItem*> found =
                list->findItems(QString::fromStdString(MapPath()), Qt::MatchExactly);
            driver.Expect(!found.empty(), "m1.tqm is not among the recent maps");
            // When the entry is missing the Expect already fails, and nothing is clicked.
            if (!found.empty())
                EditorDriver::DoubleClick(list->viewport(), list->visualItemRect(found[0]).center());
        },
        [&driver] { return SavedMapShown(driver) && !qteStartupScreen->isVisible(); });
    driver.Step("Карта m1 открыта", [&driver] { CheckSavedMap(driver); });
    Exit(driver);
}
