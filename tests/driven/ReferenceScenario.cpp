/*
 * Loads a reference picture into the editor's XY view by clicking and typing through the X server,
 * then checks that the screen shows it. Each driver step pairs an action with a check that the
 * driver polls, and the steps run in order. The top panel's corner, worked out while typing, is
 * shared between that step's action and its check. PictureOnScreen turns the reference's world
 * rectangle into screen pixels, and ShowsPicture tells picture pixels from everything else.
 */
#include "tests/driven/ReferenceScenario.h"

#include "core/AppFiles.h"
#include "tests/driven/ServerKeys.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteReferenceLoad.h"
#include "ui/QteStartupScreen.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// How far a colour read off the screen may stray from the picture's.
constexpr int COLOUR_SLACK = 8;

TQteDocumentWindow* Window()
{
    return EditorDriver::ActiveWindow();
}

QTE_Viewport& TopView()
{
    // This dereferences the active window, so it needs the first step's check to have seen a
    // window.
    return *Window()->m_pViewports[QTE_Viewport::VIEW_XY];
}

TGLPanel* TopPanel()
{
    return Window()->m_pPanels[QTE_Viewport::VIEW_XY];
}

bool DialogShown()
{
    // The dialog counts as shown only once it is the active modal widget, so keys typed next reach
    // its fields.
    return qteReferenceLoad && qteReferenceLoad->isVisible() &&
           QApplication::activeModalWidget() == qteReferenceLoad;
}

bool ShowsPicture(QRgb pixel)
{
    using ReferenceScene::PICTURE_COLOUR;
    // Each channel must lie within 8 of the picture's colour: a pixel of 205 36 160 passes, while
    // a red of 210 is 10 off and fails.
    return std::abs(qRed(pixel) - PICTURE_COLOUR[0]) <= COLOUR_SLACK &&
           std::abs(qGreen(pixel) - PICTURE_COLOUR[1]) <= COLOUR_SLACK &&
           std::abs(qBlue(pixel) - PICTURE_COLOUR[2]) <= COLOUR_SLACK;
}

// Where the viewport draws the picture, on the screen.
QRect PictureOnScreen()
{
    const QTE_Reference& reference = TopView().m_Reference;
    Vector topLeft = reference.offset;
    // The picture reaches from its offset along +x and towards lower world y, each by its size
    // times its scale.
    Vector bottomRight(reference.offset.x + reference.size.x * reference.scale,
                       reference.offset.y - reference.size.y * reference.scale, 0.0f);
    TopView().WorldToScreen(topLeft);
    TopView().WorldToScreen(bottomRight);
    // The corners come out in panel pixels, and the panel's global origin moves them into the
    // grabbed screen's coordinates.
    const QPoint origin = TopPanel()->mapToGlobal(QPoint(0, 0));
    // The -1 makes the far corner inclusive, so corners at 100,50 and 612,306 give a 512 by 256
    // rectangle.
    return QRect(QPoint(static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y))),
                 QPoint(static_cast<int>(std::lround(bottomRight.x)) - 1,
                        static_cast<int>(std::lround(bottomRight.y)) - 1))
        .translated(origin);
}

// A menu's item clicked where it shows.
void ClickItem(QMenu* menu, QAction* item)
{
    EditorDriver::Click(menu, menu->actionGeometry(item).center());
}

void Type(QLineEdit* edit, const std::string& text)
{
    EditorDriver::Click(edit);
    // Ctrl+A selects whatever the field holds, so the typed text replaces it.
    TapServerChord({"Control_L", "a"});
    TypeServerText(text);
}

// The world point of the XY view's panel point, in whole units.
std::string Coordinate(int pixelX, int pixelY, bool second)
{
    Vector point(static_cast<float>(pixelX), static_cast<float>(pixelY), 0.0f);
    TopView().ScreenToWorld(point);
    // Rounding gives the same whole-number text for typing and for the check's comparison.
    return std::to_string(std::lround(second ? point.y : point.x));
}
} // namespace

void ReferenceUnderTheGrid(EditorDriver& driver)
{
    const QPoint press(40, 40);
    // It is shared because the action and the check are separate copied lambdas that must see the
    // same corner.
    auto corner = std::make_shared<std::pair<std::string, std::string>>();
    DeclineCompactLayout(driver);
    driver.Step(
        "Создать новую карту", [] { EditorDriver::Click(qteStartupScreen->btCreateNewMap); },
        [] { return Window() && !qteStartupScreen->isVisible(); });
    driver.Step("Вид XY нарисован", {},
                [] { return EditorDriver::PanelDrawn(EditorDriver::Screen(), TopPanel()); });
    driver.Step(
        "Правая кнопка в виде XY",
        [press]
        {
            EditorDriver::Press(TopPanel(), press, Qt::RightButton);
            EditorDriver::Release(TopPanel(), press, Qt::RightButton);
        },
        [] { return Window()->PopupRightButton->isVisible(); });
    driver.Step(
        "Загрузить рефренс...", [] { ClickItem(Window()->PopupRightButton, Window()->miLoadReference); },
        DialogShown);
    driver.Step(
        "Путь и угол картинки",
        [corner]
        {
            // A quarter into the view from its top left.
            const int x = TopPanel()->width() / 4;
            const int y = TopPanel()->height() / 4;
            *corner = {Coordinate(x, y, false), Coordinate(x, y, true)};
            Type(qteReferenceLoad->edReferencePath,
                 QTE_GetAppDirectory() + "/" + ReferenceScene::PICTURE_FILE);
            Type(qteReferenceLoad->edFirstCoord, corner->first);
            Type(qteReferenceLoad->edSecondCoord, corner->second);
        },
        [corner]
        {
            // The path is checked only by its ending, not by the program folder typed before it.
            return qteReferenceLoad->edFirstCoord->text().toStdString() == corner->first &&
                   qteReferenceLoad->edSecondCoord->text().toStdString() == corner->second &&
                   qteReferenceLoad->edReferencePath->text().endsWith(ReferenceScene::PICTURE_FILE);
        });
    driver.Step(
        "Применить изменения", [] { EditorDriver::Click(qteReferenceLoad->btApplyChanges); },
        [] { return TopView().m_Reference.image != nullptr && TopView().m_Reference.enabled; });
    driver.Step(
        "Ок", [] { EditorDriver::Click(qteReferenceLoad->btOk); },
        [] { return !qteReferenceLoad->isVisible(); });
    driver.Step("Картинка под сеткой", {},
                [&driver]
                {
                    const QImage screen = EditorDriver::Screen();
                    const QRect area = PictureOnScreen();
                    // Inside the edges, which a line may blend with the background.
                    const QRect inner = area.adjusted(2, 2, -2, -2);
                    QPoint picture(-1, -1);
                    QPoint line(-1, -1);
                    int shown = 0;
                    int all = 0;
                    for (int y = inner.top(); y <= inner.bottom(); ++y)
                    {
                        for (int x = inner.left(); x <= inner.right(); ++x)
                        {
                            if (!screen.valid(x, y))
                                continue;
                            ++all;
                            // Every valid pixel of the inner area counts towards all, and each
                            // picture pixel also counts towards shown.
                            const bool isPicture = ShowsPicture(screen.pixel(x, y));
                            shown += isPicture;
                            // This keeps the first picture pixel and the first other pixel in row
                            // order; the other pixel is taken as a grid line's.
                            QPoint& first = isPicture ? picture : line;
                            if (first.x() < 0)
                                first = QPoint(x, y);
                        }
                    }
                    driver.Waiting("the picture's area " + std::to_string(area.x()) + "," +
                                   std::to_string(area.y()) + " " + std::to_string(area.width()) + "x" +
                                   std::to_string(area.height()) + " shows the picture in " +
                                   std::to_string(shown) + " of " + std::to_string(all) + " pixels");
                    // At least half the area must show the picture, and both kinds of pixel must
                    // occur; otherwise the check polls again. For example, 300 of 500 passes
                    // because 600 is not below 500.
                    if (all == 0 || shown * 2 < all || picture.x() < 0 || line.x() < 0)
                        return false;
                    const std::string path = EditorDriver::SaveScreen(screen, "reference");
                    driver.Note("pixel picture " + std::to_string(picture.x()) + " " +
                                std::to_string(picture.y()) + " " + path);
                    driver.Note("pixel line " + std::to_string(line.x()) + " " + std::to_string(line.y()) +
                                " " + path);
                    // The share is truncated to a whole percent, so 333 of 500 gives 66.
                    driver.Note("share " + std::to_string(shown * 100 / all));
                    return true;
                });
    // Exiting through the menu is the last step, after the picture has been checked.
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
