#include "tests/driven/TerrainScenarios.h"

#include "core/AppFiles.h"
#include "document/BoxGizmo.h"
#include "document/Document.h"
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
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
TQteDocumentWindow* Window()
{
    return EditorDriver::ActiveWindow();
}

QTE_Viewport& View(int index)
{
    return *Window()->m_pViewports[index];
}

QPoint InPanel(int index, const Vector& world)
{
    const QRect rect = EditorDriver::BoxOnScreen(View(index), &world.x, &world.x);
    return Window()->m_pPanels[index]->mapFromGlobal(rect.topLeft());
}

QTE_TerrainFace* TopFace()
{
    QTE_Document* document = EditorDriver::ActiveDocument();
    if (!document || document->m_TerrainBrushes.count == 0)
        return nullptr;
    return static_cast<QTE_TerrainBrush*>(document->m_TerrainBrushes[0])->m_pFaces[0];
}

float HighestVertex()
{
    const QTE_TerrainFace* face = TopFace();
    float highest = -1e9f;
    if (face)
        for (const Vector& vertex : face->m_GridVertices)
            highest = std::max(highest, vertex.z);
    return highest;
}

void NoteScreen(EditorDriver& driver, const char* what)
{
    const std::string path = EditorDriver::SaveScreen(EditorDriver::Screen(), what);
    const TGLPanel* panel = Window()->m_pPanels[QTE_Viewport::VIEW_3D];
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    driver.Note("screen " + std::string(what) + " " + path + " " + std::to_string(origin.x()) + " " +
                std::to_string(origin.y()) + " " + std::to_string(panel->width()) + " " +
                std::to_string(panel->height()));
}

std::string SavedPath()
{
    return QTE_GetAppDirectory() + "/t1.tqm";
}
} // namespace

void TerrainRaisedAndSaved(EditorDriver& driver)
{
    ImportIntoNewMap(driver, "terrain.map",
                     [] { return Window() && EditorDriver::Caption(Window()) == "terrain.map"; });
    driver.Step("Виды нарисованы", {}, EditorDriver::ViewsDrawnAndStill());
    driver.Step(
        "Инструмент ландшафта",
        [] { EditorDriver::Click(qteMainWindow->findChild<QToolButton*>("btTerrainTool")); },
        [] { return Window()->ActiveToolId() == QTE_ToolTerrain::ID && qteTerrainEditor->isVisible(); });
    driver.Step(
        "Рамка в виде XY: нажатие",
        [] { EditorDriver::Press(Window()->m_pPanels[QTE_Viewport::VIEW_XY], InPanel(1, Vector(0, 0, 0))); },
        [] { return EditorDriver::ActiveDocument()->m_pBoxGizmo->m_bCreating; });
    driver.Step(
        "Рамка в виде XY: протяжка",
        [] {
            EditorDriver::MoveTo(Window()->m_pPanels[QTE_Viewport::VIEW_XY], InPanel(1, Vector(512, 512, 0)));
        },
        [] { return EditorDriver::ActiveDocument()->m_pBoxGizmo->m_vMaxs.x >= 512; });
    driver.Step(
        "Рамка в виде XY: отпускание",
        [] {
            EditorDriver::Release(Window()->m_pPanels[QTE_Viewport::VIEW_XY],
                                  InPanel(1, Vector(512, 512, 0)));
        },
        [] { return !EditorDriver::ActiveDocument()->m_pBoxGizmo->m_bCreating; });
    driver.Step(
        "Enter", [] { EditorDriver::Key(Qt::Key_Return); }, [] { return TopFace() != nullptr; });
    driver.Step(
        "Камера над ландшафтом",
        []
        {
            QTE_Camera& camera = View(QTE_Viewport::VIEW_3D).m_Camera;
            camera.SetPosition(Vector(256, 256, 1200));
            camera.SetAngles(Vector(0, 0, 0));
            Window()->RequestRedraw();
        },
        EditorDriver::ViewsDrawnAndStill());
    driver.Step("Снимок без редактируемой грани", [&driver] { NoteScreen(driver, "before"); });
    driver.Step(
        "Щелчок по ландшафту в виде XY",
        []
        { EditorDriver::Click(Window()->m_pPanels[QTE_Viewport::VIEW_XY], InPanel(1, Vector(200, 300, 0))); },
        [] { return qteTerrainEditor->editedFace && qteTerrainEditor->editedFace == TopFace(); });
    driver.Step(
        "btRaiseLower", [] { EditorDriver::Click(qteTerrainEditor->btRaiseLower); },
        []
        {
            auto* tool = static_cast<QTE_ToolTerrain*>(Window()->m_pActiveTool);
            return tool->ActiveSubTool() && tool->ActiveSubTool()->GetID() == QTE_RaiseLowerSubTool::ID;
        });
    driver.Step(
        "ЛКМ зажата над видом 3D",
        []
        {
            TGLPanel* panel = Window()->m_pPanels[QTE_Viewport::VIEW_3D];
            EditorDriver::Press(panel, QPoint(panel->width() / 2, panel->height() / 2));
        },
        [] { return HighestVertex() > 80.0f; });
    driver.Step("Снимок с зажатой кнопкой", [&driver] { NoteScreen(driver, "held"); });
    driver.Step(
        "Отпускание",
        []
        {
            TGLPanel* panel = Window()->m_pPanels[QTE_Viewport::VIEW_3D];
            EditorDriver::Release(panel, QPoint(panel->width() / 2, panel->height() / 2));
        },
        [] { return !Window()->m_pActiveTool->IsBusy(); });
    driver.Step(
        "Сохранить как", [] { EditorDriver::MenuItem("miSaveAs")->trigger(); },
        EditorDriver::FileDialogShown);
    driver.Step(
        "Имя t1", [] { EditorDriver::AnswerFileDialog("t1"); },
        [] { return !EditorDriver::FileDialogShown() && std::filesystem::exists(SavedPath()); });
    driver.Step(
        "Закрыть", [] { EditorDriver::MenuItem("miCloseCurrentDoc")->trigger(); },
        [] { return !Window() || EditorDriver::Caption(Window()) != "t1.tqm"; });
    driver.Step(
        "Открыть", [] { EditorDriver::MenuItem("miOpen")->trigger(); }, EditorDriver::FileDialogShown);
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
    driver.Last("Выход", [] { EditorDriver::MenuItem("miExit")->trigger(); });
}
