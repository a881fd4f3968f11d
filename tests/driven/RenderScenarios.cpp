#include "tests/driven/RenderScenarios.h"

#include "core/AppFiles.h"
#include "document/Document.h"
#include "document/DocumentViewport.h"
#include "document/Entity.h"
#include "tests/driven/ImportSteps.h"
#include "tests/support/EditorDriver.h"
#include "tests/support/RenderGameFolder.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Far enough that the point lies on the sky (drawn at 1000 around the camera) and inside the view.
constexpr float SKY_DISTANCE = 900.0f;
// Above the grid drawn in the plane z = 0, on the vertical axis, which so stays out of sight.
const Vector EYE(0.0f, 0.0f, 64.0f);
// Where a look samples the sky, off the middle of the view: a level look above the horizon, where the
// grid's lines meet; a look up or down aside from the axes drawn through the origin, which cross the
// middle then, and from the entities below.
const Vector ABOVE_HORIZON(0.0f, 0.0f, 300.0f);
const Vector ASIDE(150.0f, 200.0f, 0.0f);

// A point the look reads: what the test expects there and where it lies in the world.
struct Sample
{
    std::string what;
    Vector world;
};

struct Look
{
    std::string name;
    // Pitch (0 down, 90 level, 180 up) and yaw (0 along +y, 90 along +x).
    float pitch;
    float yaw;
    std::vector<Sample> samples;
};

Vector ToVector(const std::array<float, 3>& p)
{
    return Vector(p[0], p[1], p[2]);
}

std::string ColourText(QRgb pixel)
{
    return std::to_string(qRed(pixel)) + " " + std::to_string(qGreen(pixel)) + " " +
           std::to_string(qBlue(pixel));
}

TQteDocumentWindow* Window()
{
    return EditorDriver::ActiveWindow();
}

QTE_Viewport& View3D()
{
    return *Window()->m_pViewports[QTE_Viewport::VIEW_3D];
}

// The screen point the 3D camera projects the world point to.
QPoint OnScreen(const Vector& world)
{
    const QRect rect = EditorDriver::BoxOnScreen(View3D(), &world.x, &world.x);
    return rect.isEmpty() ? QPoint(-1, -1) : rect.topLeft();
}

bool HasEntityOf(QTE_Document* document, const char* className)
{
    return document &&
           std::any_of(document->m_Entities.begin(), document->m_Entities.end(),
                       [&](QTE_Entity* entity) { return std::string(entity->m_szClassName) == className; });
}

QMenu* RenderTypeMenu()
{
    return Window()->PopupViewportMode->findChild<QMenu*>("miOptions1");
}

// A menu's item clicked where it shows.
void ClickItem(QMenu* menu, QAction* item)
{
    EditorDriver::Click(menu, menu->actionGeometry(item).center());
}

void OpenMapIn3DEffectsView(EditorDriver& driver)
{
    ImportIntoNewMap(driver, RenderGame::MAP_NAME,
                     []
                     {
                         TQteDocumentWindow* window = Window();
                         return window && EditorDriver::Caption(window) == RenderGame::MAP_NAME &&
                                HasEntityOf(window->m_pDocument.get(), RenderGame::MODEL_CLASS) &&
                                HasEntityOf(window->m_pDocument.get(), RenderGame::SPRITE_CLASS);
                     });
    driver.Step(
        "Кнопка «Режим» вида 3D",
        [] { EditorDriver::Click(Window()->m_pModeButtons[QTE_Viewport::VIEW_3D]); },
        [] { return Window()->PopupViewportMode->isVisible(); });
    driver.Step(
        "Режим", [] { ClickItem(Window()->PopupViewportMode, RenderTypeMenu()->menuAction()); },
        [] { return RenderTypeMenu()->isVisible(); });
    driver.Step(
        "Тип отрисовки 6",
        [] {
            ClickItem(RenderTypeMenu(),
                      Window()->m_RenderTypeItems[0][QTE_DocumentViewport::RENDER_EFFECTS - 1]);
        },
        []
        {
            return View3D().m_iRenderType == QTE_DocumentViewport::RENDER_EFFECTS &&
                   !Window()->PopupViewportMode->isVisible();
        });
}

// The camera at the eye turned to the look. The step waits for the frame the camera asks for, not for
// the colours: until the view has drawn it and the screen shows it (the samples read alike on two polls
// running). Then the screen is saved and the samples' points noted; the test reads their colours there.
void CheckLook(EditorDriver& driver, const Look& look)
{
    auto previous = std::make_shared<std::string>();
    driver.Step(
        "Камера: " + look.name,
        [look, previous]
        {
            QTE_Camera& camera = View3D().m_Camera;
            camera.SetPosition(EYE);
            camera.SetAngles(Vector(look.pitch, 0, look.yaw));
            // Placed, not turned: the views are told to redraw, as after any change of the map.
            Window()->RequestRedraw();
            previous->clear();
        },
        [&driver, look, previous]
        {
            if (View3D().m_iRedrawCounter > 0)
            {
                driver.Waiting("the 3D view to draw the frame of the camera");
                return false;
            }
            const QImage screen = EditorDriver::Screen();
            std::string shown;
            for (const Sample& sample : look.samples)
            {
                const QPoint point = OnScreen(sample.world);
                const QRgb pixel = screen.valid(point) ? screen.pixel(point) : 0;
                shown += " " + sample.what + " at " + std::to_string(point.x()) + "," +
                         std::to_string(point.y()) + ": " + ColourText(pixel) + ";";
            }
            if (shown != *previous)
            {
                *previous = shown;
                driver.Waiting("the screen to show the same frame twice:" + shown);
                return false;
            }
            const std::string path = EditorDriver::SaveScreen(screen, look.name.c_str());
            for (const Sample& sample : look.samples)
            {
                const QPoint point = OnScreen(sample.world);
                driver.Note("pixel " + sample.what + " " + std::to_string(point.x()) + " " +
                            std::to_string(point.y()) + " " + path);
            }
            return true;
        });
}

Sample SkyAhead(const RenderGame::SkySide& side)
{
    const Vector direction = ToVector(side.direction);
    const Vector& offset = direction.z == 0.0f ? ABOVE_HORIZON : ASIDE;
    return {std::string("sky-") + side.suffix, EYE + direction * SKY_DISTANCE + offset};
}

const RenderGame::SkySide& Side(const char* suffix)
{
    return *std::find_if(RenderGame::SKY_SIDES.begin(), RenderGame::SKY_SIDES.end(),
                         [suffix](const RenderGame::SkySide& side)
                         { return std::string(side.suffix) == suffix; });
}

// Down onto the entities: the sky's bottom beside them, the model's sample and the sprite.
Look LookDown(const std::string& name, const Sample& model)
{
    return {name, 0, 0, {SkyAhead(Side("dn")), model, {"sprite", ToVector(RenderGame::SPRITE_ORIGIN)}}};
}

void Exit(EditorDriver& driver)
{
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
} // namespace

void RenderModelSpriteAndSky(EditorDriver& driver)
{
    OpenMapIn3DEffectsView(driver);
    CheckLook(driver, LookDown("down", {"model", ToVector(RenderGame::MODEL_ORIGIN)}));
    const struct
    {
        const char* side;
        float pitch;
        float yaw;
    } ahead[] = {{"ft", 90, 0}, {"lf", 90, 90}, {"bk", 90, 180}, {"rt", 90, 270}, {"up", 180, 0}};
    for (const auto& look : ahead)
        CheckLook(driver, {look.side, look.pitch, look.yaw, {SkyAhead(Side(look.side))}});
    // Level, towards the brush's middle.
    const Vector brush = (ToVector(RenderGame::BRUSH_MINS) + ToVector(RenderGame::BRUSH_MAXS)) * 0.5f;
    CheckLook(driver, {"brush", 90, 45, {{"brush", brush}}});
    Exit(driver);
}

void RenderModelPlaceholder(EditorDriver& driver)
{
    OpenMapIn3DEffectsView(driver);
    CheckLook(driver, LookDown("placeholder", {"placeholder", ToVector(RenderGame::MODEL_ORIGIN)}));
    Exit(driver);
}
