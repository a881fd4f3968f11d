/*
 * Drives the terrain scenario through the editor one step at a time: each driver.Step pairs an
 * action with a condition the driver waits on before the next step, so the order of the steps is
 * the order of the user's actions. The helpers in the anonymous namespace turn a view mode into
 * the active window's view and panel, turn world points into panel pixels for presses and clicks,
 * frame the top view on the terrain's box, and read the terrain back from the active document's
 * first terrain brush. Screen grabs are noted together with the screen rectangles of the terrain
 * and of the 3D gizmo's arrow.
 */
#include "tests/driven/TerrainScenarios.h"

#include "core/AppFiles.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
#include "document/Gizmo3D.h"
#include "document/TerrainBrush.h"
#include "document/TerrainFace.h"
#include "tests/driven/ImportSteps.h"
#include "tests/support/EditorDriver.h"
#include "tools/ToolTerrain.h"
#include "ui/QteMainWindow.h"
#include "ui/QteTerrainEditor.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QImage>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace
{
TQteDocumentWindow* Window()
{
    // Looked up afresh on every call, since the scenario closes the map and opens it again, which
    // changes the active window.
    return EditorDriver::ActiveWindow();
}

QTE_Viewport& View(int index)
{
    return *Window()->m_pViewports[index];
}

// The view index of the window's view of that mode (QTE_Viewport::VIEW_*).
int IndexOf(int mode)
{
    // Searches the window's views for the mode; when none has it, the mode number itself is
    // returned and then used as the index.
    for (int index = 0; index < TQteDocumentWindow::VIEWPORT_COUNT; ++index)
        if (View(index).m_iViewMode == mode)
            return index;
    return mode;
}

TGLPanel* PanelOf(int mode)
{
    return Window()->m_pPanels[IndexOf(mode)];
}

QPoint InPanel(int mode, const Vector& world)
{
    // Passing the same point as both corners gives a box of one point, whose screen rectangle's
    // top-left is that point; it is then made local to the panel, which is what the press, move
    // and click helpers take.
    const QRect rect = EditorDriver::BoxOnScreen(View(IndexOf(mode)), &world.x, &world.x);
    return PanelOf(mode)->mapFromGlobal(rect.topLeft());
}

// The terrain's box, drawn in the XY view, and the space above its top, seen side-on.
const Vector TERRAIN_MINS(0, 0, 0);
const Vector TERRAIN_MAXS(512, 512, 64);

// The 2D view of that mode zoomed and panned so that the world rectangle (on its own axes) fills
// most of it, centred.
void Frame2D(int mode, float left, float bottom, float right, float top)
{
    // Example: a 576-unit square on an 800 × 600 client gives zoom 0.8 × min(800/576, 600/576) =
    // 0.833; with the square centred at 256, the pan becomes 256 − 400/0.833 = −224 on x and 256 +
    // 360 = 616 on y, so the pan is the view's top-left in world units, y growing upwards.
    QTE_Viewport& view = View(IndexOf(mode));
    const float zoom =
        0.8f * std::min(view.ClientWidth() / (right - left), view.ClientHeight() / (top - bottom));
    view.m_fZoom = zoom;
    view.m_fPanX = (left + right) / 2 - view.ClientWidth() / 2.0f / zoom;
    view.m_fPanY = (bottom + top) / 2 + view.ClientHeight() / 2.0f / zoom;
}

QTE_TerrainFace* TopFace()
{
    // Null until a terrain brush exists, which the Enter step waits on; the first face of the
    // first terrain brush is taken as the top face.
    QTE_Document* document = EditorDriver::ActiveDocument();
    if (!document || document->m_TerrainBrushes.count == 0)
        return nullptr;
    return static_cast<QTE_TerrainBrush*>(document->m_TerrainBrushes[0])->m_pFaces[0];
}

float HighestVertex()
{
    const QTE_TerrainFace* face = TopFace();
    // Starts far below any vertex so that, while there is no face, the result stays under the
    // threshold the raising step compares it with.
    float highest = -1e9f;
    if (face)
        for (const Vector& vertex : face->m_GridVertices)
            highest = std::max(highest, vertex.z);
    return highest;
}

std::string RectFields(const QRect& rect)
{
    // Each field starts with a space so that the result can be appended straight after the path.
    return " " + std::to_string(rect.left()) + " " + std::to_string(rect.top()) + " " +
           std::to_string(rect.width()) + " " + std::to_string(rect.height());
}

// The grab with, in screen pixels, the terrain's box in the 3D view and the green arrow of the 3D
// gizmo there (along +y, 72 × the gizmo's size long and 8 × it thick, the size 0.005 of its distance
// from the camera; a margin added).
void NoteScreen(EditorDriver& driver, const char* what)
{
    const std::string path = EditorDriver::SaveScreen(EditorDriver::Screen(), what);
    QTE_Viewport& view3D = View(IndexOf(QTE_Viewport::VIEW_3D));
    const QRect terrain = EditorDriver::BoxOnScreen(view3D, &TERRAIN_MINS.x, &TERRAIN_MAXS.x);
    const QTE_3DGizmo* gizmo = EditorDriver::ActiveDocument()->m_p3DGizmo;
    const Vector centre = gizmo->Centre();
    const Vector toCamera = centre - view3D.CameraPosition();
    // Example: with the gizmo 1000 units from the camera, size is 5, so the noted box is 120 units
    // across on x and z and reaches from 20 units behind the centre to 420 in front of it on y.
    const float size = 0.005f * std::sqrt(toCamera.Dot(toCamera));
    const Vector gizmoMins = centre - Vector(12, 4, 12) * size;
    const Vector gizmoMaxs = centre + Vector(12, 84, 12) * size;
    const QRect gizmoRect = EditorDriver::BoxOnScreen(view3D, &gizmoMins.x, &gizmoMaxs.x);
    driver.Note("screen " + std::string(what) + " " + path + RectFields(terrain) + RectFields(gizmoRect));
}

std::string SavedPath()
{
    return QTE_GetAppDirectory() + "/t1.tqm";
}
} // namespace

void TerrainRaisedAndSaved(EditorDriver& driver)
{
    // The import is done once the active window's caption is the imported map's name.
    ImportIntoNewMap(driver, "terrain.map",
                     [] { return Window() && EditorDriver::Caption(Window()) == "terrain.map"; });
    driver.Step(
        "Вид XY охватывает рамку",
        []
        {
            // A margin of 32 units on each side of the 512-unit box: the framed rectangle runs
            // from −32 to 544 on both axes.
            Frame2D(QTE_Viewport::VIEW_XY, TERRAIN_MINS.x - 32, TERRAIN_MINS.y - 32, TERRAIN_MAXS.x + 32,
                    TERRAIN_MAXS.y + 32);
            Window()->RequestRedraw();
        },
        EditorDriver::ViewsDrawnAndStill());
    driver.Step(
        "Инструмент ландшафта",
        [] { EditorDriver::Click(qteMainWindow->findChild<QToolButton*>("btTerrainTool")); },
        [] { return Window()->ActiveToolId() == QTE_ToolTerrain::ID && qteTerrainEditor->isVisible(); });
    driver.Step(
        "Редактор ландшафта в сторону от видов",
        []
        {
            const QRect screen = qteTerrainEditor->screen()->availableGeometry();
            const QRect frame = qteTerrainEditor->frameGeometry();
            // Puts the frame's bottom-right corner on the bottom-right corner of the screen's
            // available area.
            qteTerrainEditor->move(screen.right() - frame.width(), screen.bottom() - frame.height());
        },
        // The editor stays on top of the main window, which the window manager has maximised: in the
        // screen's corner it covers no view the scenario works in, though it may cover part of another.
        []
        {
            const QRect editor = qteTerrainEditor->frameGeometry();
            for (const int mode : {QTE_Viewport::VIEW_XY, QTE_Viewport::VIEW_3D})
            {
                const TGLPanel* panel = PanelOf(mode);
                if (editor.intersects(QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size())))
                    return false;
            }
            return true;
        });
    driver.Step(
        "Рамка в виде XY: нажатие",
        [] {
            // The box is drawn as three separate steps so that each can wait on the box gizmo:
            // creation starts with the press, the move must carry its maxs at least to the
            // terrain's far corner, and the release ends creation.
            EditorDriver::Press(PanelOf(QTE_Viewport::VIEW_XY), InPanel(QTE_Viewport::VIEW_XY, TERRAIN_MINS));
        },
        [] { return EditorDriver::ActiveDocument()->m_pBoxGizmo->m_bCreating; });
    driver.Step(
        "Рамка в виде XY: протяжка",
        [] {
            EditorDriver::MoveTo(PanelOf(QTE_Viewport::VIEW_XY),
                                 InPanel(QTE_Viewport::VIEW_XY, TERRAIN_MAXS));
        },
        []
        {
            const QTE_BoxGizmo* box = EditorDriver::ActiveDocument()->m_pBoxGizmo;
            return box->m_vMaxs.x >= TERRAIN_MAXS.x && box->m_vMaxs.y >= TERRAIN_MAXS.y;
        });
    driver.Step(
        "Рамка в виде XY: отпускание",
        [] {
            EditorDriver::Release(PanelOf(QTE_Viewport::VIEW_XY),
                                  InPanel(QTE_Viewport::VIEW_XY, TERRAIN_MAXS));
        },
        [] { return !EditorDriver::ActiveDocument()->m_pBoxGizmo->m_bCreating; });
    driver.Step(
        "Enter", [] { EditorDriver::Key(Qt::Key_Return); }, [] { return TopFace() != nullptr; });
    driver.Step(
        "Камера над ландшафтом",
        []
        {
            QTE_Camera& camera = View(IndexOf(QTE_Viewport::VIEW_3D)).m_Camera;
            // Over the middle of the 512 × 512 box, at x and y 256, and 496 units above its top at
            // z 64.
            camera.SetPosition(Vector(256, 256, 560));
            camera.SetAngles(Vector(0, 0, 0));
            Window()->RequestRedraw();
        },
        EditorDriver::ViewsDrawnAndStill());
    driver.Step("Снимок без редактируемой грани", [&driver] { NoteScreen(driver, "before"); });
    driver.Step(
        "Щелчок по ландшафту в виде XY",
        [] {
            // A point inside the box; the step waits until the terrain editor edits the top face.
            EditorDriver::Click(PanelOf(QTE_Viewport::VIEW_XY),
                                InPanel(QTE_Viewport::VIEW_XY, Vector(200, 300, 0)));
        },
        [] { return qteTerrainEditor->editedFace && qteTerrainEditor->editedFace == TopFace(); });
    driver.Step(
        "btRaiseLower", [] { EditorDriver::Click(qteTerrainEditor->btRaiseLower); },
        []
        {
            // The active tool is the terrain tool here, chosen by the earlier terrain button step.
            auto* tool = static_cast<QTE_ToolTerrain*>(Window()->m_pActiveTool);
            return tool->ActiveSubTool() && tool->ActiveSubTool()->GetID() == QTE_RaiseLowerSubTool::ID;
        });
    driver.Step(
        "ЛКМ зажата над видом 3D",
        []
        {
            TGLPanel* panel = PanelOf(QTE_Viewport::VIEW_3D);
            // The button stays down: the step ends only once some vertex has risen past z 80, 16
            // units over the terrain's top, so the grab that follows is taken with the button
            // still held.
            EditorDriver::Press(panel, QPoint(panel->width() / 2, panel->height() / 2));
        },
        [] { return HighestVertex() > 80.0f; });
    driver.Step("Снимок с зажатой кнопкой", [&driver] { NoteScreen(driver, "held"); });
    driver.Step(
        "Отпускание",
        []
        {
            TGLPanel* panel = PanelOf(QTE_Viewport::VIEW_3D);
            // The tool must have finished with the stroke before the map is saved.
            EditorDriver::Release(panel, QPoint(panel->width() / 2, panel->height() / 2));
        },
        [] { return !Window()->m_pActiveTool->IsBusy(); });
    driver.Step(
        "Сохранить как", [] { EditorDriver::ChooseMenuItem("miSaveAs"); }, EditorDriver::FileDialogShown);
    driver.Step(
        "Имя t1", [] { EditorDriver::AnswerFileDialog("t1"); },
        [] { return !EditorDriver::FileDialogShown() && std::filesystem::exists(SavedPath()); });
    driver.CloseTheMapAndAskForAnother("t1.tqm");
    driver.Step(
        "Файл t1.tqm", [] { EditorDriver::AnswerFileDialog("t1.tqm"); },
        [] { return Window() && EditorDriver::Caption(Window()) == "t1.tqm" && TopFace(); });
    driver.Step("Ландшафт прочитан",
                [&driver]
                {
                    int raised = 0;
                    for (const Vector& vertex : TopFace()->m_GridVertices)
                        raised += vertex.z > 64.5f;
                    driver.Note("raised " + std::to_string(raised) + " " + std::to_string(HighestVertex()));
                });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
