/*
 * Checks the 3D gizmo by its pixels: the 3D camera is moved to set positions and the colours where
 * chosen world points land on screen are tested, then the red ring is dragged to turn the brush,
 * which must survive a save and a reopen. Sample pairs a world point with a colour test, and
 * CheckLook makes a list of them into one step that moves the camera and waits until all hold.
 * Window and View read the active document window, so steps act on whichever map is in front.
 */
#include "tests/driven/GizmoScenarios.h"

#include "core/AppFiles.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/Document.h"
#include "document/Gizmo3D.h"
#include "document/MapFace.h"
#include "tests/driven/ImportSteps.h"
#include "tests/support/EditorDriver.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// The middle of gizmo.map's box, from which camera positions and sample points are measured.
const Vector CENTRE(0, 0, 64);

TQteDocumentWindow* Window()
{
    return EditorDriver::ActiveWindow();
}

QTE_Viewport& View(int index)
{
    return *Window()->m_pViewports[index];
}

// The screen point the viewport shows the world point at.
QPoint OnScreen(QTE_Viewport& view, const Vector& world)
{
    // With both corners the same point, the rectangle's top-left is its screen position; (-1, -1)
    // fails screen.valid on any image.
    const QRect rect = EditorDriver::BoxOnScreen(view, &world.x, &world.x);
    return rect.isEmpty() ? QPoint(-1, -1) : rect.topLeft();
}

std::string ColourText(QRgb pixel)
{
    return std::to_string(qRed(pixel)) + " " + std::to_string(qGreen(pixel)) + " " +
           std::to_string(qBlue(pixel));
}

// One channel well above the other two.
bool Dominant(QRgb pixel, int channel)
{
    const int c[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    // (200, 40, 30) is dominantly red; (200, 120, 30) is not, as 120 is not below 100.
    return c[channel] > 60 && c[(channel + 1) % 3] < c[channel] / 2 && c[(channel + 2) % 3] < c[channel] / 2;
}

bool Whitish(QRgb pixel)
{
    // (180, 170, 190) passes; (180, 140, 180) does not, green being 40 off.
    return qRed(pixel) > 100 && std::abs(qRed(pixel) - qGreen(pixel)) < 16 &&
           std::abs(qRed(pixel) - qBlue(pixel)) < 16;
}

// One point to check: its name for the notes, its world position and the test its pixel must pass.
struct Sample
{
    std::string what;
    Vector world;
    std::function<bool(QRgb)> holds;
};

// The camera placed at the distance from the box centre against the view direction; the step ends when
// the screen shows every sample, and notes them.
void CheckLook(EditorDriver& driver, const std::string& name, const Vector& angles, const Vector& direction,
               float distance, std::vector<Sample> samples)
{
    driver.Step(
        "Камера: " + name,
        [angles, direction, distance]
        {
            QTE_Camera& camera = View(QTE_Viewport::VIEW_3D).m_Camera;
            // Direction (0, 0, -1) at 900 puts the camera at (0, 0, 964), above the box centre.
            camera.SetPosition(CENTRE - direction * distance);
            camera.SetAngles(angles);
            // A redraw is requested so the moved camera reaches the screen the condition samples.
            Window()->RequestRedraw();
        },
        [&driver, name, samples]
        {
            const QImage screen = EditorDriver::Screen();
            std::string shown;
            bool all = true;
            std::vector<QPoint> points;
            for (const Sample& sample : samples)
            {
                const QPoint point = OnScreen(View(QTE_Viewport::VIEW_3D), sample.world);
                // A point off the image reads as colour 0 and fails.
                const QRgb pixel = screen.valid(point) ? screen.pixel(point) : 0;
                all = all && screen.valid(point) && sample.holds(pixel);
                shown += " " + sample.what + " at " + std::to_string(point.x()) + "," +
                         std::to_string(point.y()) + ": " + ColourText(pixel) + ";";
                points.push_back(point);
            }
            if (!all)
            {
                // While any sample fails, all their colours are reported and the step is not over.
                driver.Waiting(shown);
                return false;
            }
            // The screen is saved once all samples hold, and each note names that file.
            const std::string path = EditorDriver::SaveScreen(screen, name.c_str());
            for (size_t i = 0; i < samples.size(); ++i)
                driver.Note("pixel " + samples[i].what + " " + std::to_string(points[i].x()) + " " +
                            std::to_string(points[i].y()) + " " + path);
            return true;
        });
}

std::string SavedPath()
{
    return QTE_GetAppDirectory() + "/g1.tqm";
}

// The brush is turned about z: its side faces no longer face along x or y.
bool Turned(const QTE_BrushObject* brush)
{
    for (const QTE_MapFace* face : brush->m_Faces)
    {
        const Vector& n = face->m_Plane.normal;
        // Side normals lie mostly in the xy plane; (1, 0, 0) fails, while a 10° turn gives about
        // (0.985, 0.174, 0), both above 0.05.
        if (std::fabs(n.z) < 0.5f && std::fabs(n.x) > 0.05f && std::fabs(n.y) > 0.05f)
            return true;
    }
    return false;
}
} // namespace

void GizmoArrowsRingsAndSave(EditorDriver& driver)
{
    ImportIntoNewMap(
        driver, "gizmo.map",
        [] { return Window() && EditorDriver::Caption(Window()) == "gizmo.map" && ActiveMapBrush(); });
    driver.Step("Виды нарисованы", {},
                []
                {
                    // Every panel must be drawn before the top view is clicked.
                    const QImage screen = EditorDriver::Screen();
                    for (TGLPanel* panel : Window()->m_pPanels)
                        if (!EditorDriver::PanelDrawn(screen, panel))
                            return false;
                    return true;
                });
    driver.Step(
        "Щелчок по середине браша в виде XY",
        []
        {
            TGLPanel* top = Window()->m_pPanels[QTE_Viewport::VIEW_XY];
            // The box centre is projected in the top view and converted to panel coordinates; it
            // must become the only selection with the box gizmo shown.
            EditorDriver::Click(top, top->mapFromGlobal(OnScreen(View(QTE_Viewport::VIEW_XY), CENTRE)));
        },
        []
        {
            QTE_Document* document = EditorDriver::ActiveDocument();
            return document->m_Selection.count == 1 && document->m_pBoxGizmo->IsVisible();
        });
    // From below, left and in front every arrow points away, the sphere in front of them; the size
    // unit of the arrows at 400 units is 2.
    const Vector diagonal = Vector(1, 1, 1) / std::sqrt(3.0f);
    // About 35.26°, the diagonal's elevation, so the pitch is about 125.26; 400 units back puts
    // the camera near (-231, -231, -167).
    const float elevation = std::asin(1 / std::sqrt(3.0f)) * 180 / std::numbers::pi_v<float>;
    CheckLook(driver, "стрелки", Vector(90 + elevation, 0, 45), diagonal, 400,
              {{"x-arrow", CENTRE + Vector(120, 0, 0), [](QRgb p) { return Dominant(p, 0); }},
               {"y-arrow", CENTRE + Vector(0, 120, 0), [](QRgb p) { return Dominant(p, 1); }},
               {"z-arrow", CENTRE + Vector(0, 0, 120), [](QRgb p) { return Dominant(p, 2); }},
               {"sphere", CENTRE, Whitish}});
    driver.Step(
        "Режим гизмо > Поворот", [&driver] { driver.ChooseSubmenuItem("miGizmoMode", "Поворот"); },
        [] { return EditorDriver::ActiveDocument()->m_pBoxGizmo->m_iMode == QTE_BoxGizmo::MODE_ROTATE; });
    // Half the box's diagonal: the rings' radius.
    const float r = std::sqrt(3.0f) * 64;
    // r ≈ 110.85 and d ≈ 78.38, so (d, d, 0) lies r from the centre in the xy plane, as the green
    // and blue points do on the yz and xz circles.
    const float d = r * std::numbers::sqrt2_v<float> / 2;
    CheckLook(driver, "кольца", Vector(0, 0, 0), Vector(0, 0, -1), 900,
              {{"red-ring", CENTRE + Vector(d, d, 0), [](QRgb p) { return Dominant(p, 0); }},
               {"green-ring", CENTRE + Vector(0, -d, d), [](QRgb p) { return Dominant(p, 1); }},
               {"blue-ring", CENTRE + Vector(-d, 0, d), [](QRgb p) { return Dominant(p, 2); }}});
    driver.Step(
        "Нажатие на красное кольцо",
        [d]
        {
            TGLPanel* panel = Window()->m_pPanels[QTE_Viewport::VIEW_3D];
            // Pressing the red ring's sample point must make part 0 active.
            EditorDriver::Press(
                panel, panel->mapFromGlobal(OnScreen(View(QTE_Viewport::VIEW_3D), CENTRE + Vector(d, d, 0))));
        },
        [] { return EditorDriver::ActiveDocument()->m_p3DGizmo->m_iActivePart == 0; });
    driver.Step(
        "Протяжка вправо",
        []
        {
            TGLPanel* panel = Window()->m_pPanels[QTE_Viewport::VIEW_3D];
            // Held and moved 30 pixels right of the centre, the drag must turn a side face off the
            // axes.
            EditorDriver::MoveTo(panel, QPoint(panel->width() / 2 + 30, panel->height() / 2));
        },
        [] { return ActiveMapBrush() && Turned(ActiveMapBrush()); });
    driver.Step(
        "Отпускание",
        []
        {
            TGLPanel* panel = Window()->m_pPanels[QTE_Viewport::VIEW_3D];
            // Releasing ends the drag: no active part, -1.
            EditorDriver::Release(panel, QPoint(panel->width() / 2, panel->height() / 2));
        },
        [] { return EditorDriver::ActiveDocument()->m_p3DGizmo->m_iActivePart == -1; });
    driver.Step(
        "Сохранить как", [] { EditorDriver::ChooseMenuItem("miSaveAs"); }, EditorDriver::FileDialogShown);
    driver.Step(
        "Имя g1", [] { EditorDriver::AnswerFileDialog("g1"); },
        []
        {
            // Ends with the dialog gone, g1.tqm in the program directory and the document
            // unmodified.
            return !EditorDriver::FileDialogShown() && std::filesystem::exists(SavedPath()) &&
                   EditorDriver::ActiveDocument()->m_iModified == DOC_UNMODIFIED;
        });
    driver.CloseTheMapAndAskForAnother("g1.tqm");
    driver.Step(
        "Файл g1.tqm", [] { EditorDriver::AnswerFileDialog("g1.tqm"); },
        [] { return Window() && EditorDriver::Caption(Window()) == "g1.tqm" && ActiveMapBrush(); });
    driver.Step("Браш прочитан",
                [&driver]
                {
                    for (const QTE_MapFace* face : ActiveMapBrush()->m_Faces)
                    {
                        char text[96];
                        const Vector& n = face->m_Plane.normal;
                        // Four decimals per component; 96 bytes holds the three numbers and the
                        // label.
                        snprintf(text, sizeof(text), "normal %.4f %.4f %.4f", n.x, n.y, n.z);
                        driver.Note(text);
                    }
                });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
