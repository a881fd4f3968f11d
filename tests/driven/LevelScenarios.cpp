/*
 * Times a keyboard flight through the 3D view of an imported map. The start-up steps come first,
 * then the import of large.map through the submenu, then waits until the map's window shows
 * brushes and the views are drawn and still. One Flight record is captured by copies of a
 * shared_ptr in the two key steps. The press step stores the camera position, the document's frame
 * counter and a started timer; the release step reads them back to note frames, milliseconds and
 * whether the camera moved.
 */
#include "tests/driven/LevelScenarios.h"

#include "document/Document.h"
#include "tests/driven/StartupSteps.h"
#include "tests/support/EditorDriver.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAction>
#include <QElapsedTimer>

#include <memory>
#include <string>

namespace
{
const char* const MAP_ITEM = "Half-Life v.220 Map ( *.map )";
const char* const MAP_FILE = "large.map";
// How long W is held: the press step's wait ends once the timer reaches this.
constexpr qint64 FLIGHT_MS = 1000;

QTE_Viewport& View3D()
{
    return *EditorDriver::ActiveWindow()->m_pViewports[QTE_Viewport::VIEW_3D];
}

QWidget* Panel3D()
{
    return EditorDriver::ActiveWindow()->m_pPanels[QTE_Viewport::VIEW_3D];
}

struct Flight
{
    QElapsedTimer timer;
    // Frames drawn while W was down are the counter minus this; being unsigned 32-bit, the
    // difference stays right even if the counter wraps in between.
    uint32_t firstFrame = 0;
    Vector start;
};
} // namespace

void FlyOverLargeMap(EditorDriver& driver)
{
    DeclineCompactLayout(driver);
    CloseStartupScreen(driver);
    driver.Step(
        std::string("Импорт > ") + MAP_ITEM, [&driver] { driver.ChooseSubmenuItem("miImport", MAP_ITEM); },
        EditorDriver::FileDialogShown);
    driver.Step(
        std::string("Файл ") + MAP_FILE, [] { EditorDriver::AnswerFileDialog(MAP_FILE); },
        []
        {
            TQteDocumentWindow* window = EditorDriver::ActiveWindow();
            // The caption is compared with the bare file name; a brush count above zero means the
            // import has filled the document, not only opened the window.
            return !EditorDriver::FileDialogShown() && window && EditorDriver::Caption(window) == MAP_FILE &&
                   window->m_pDocument->m_iBrushCount > 0;
        });
    driver.Step("Виды нарисованы", {}, EditorDriver::ViewsDrawnAndStill());
    driver.Step("Курсор над видом 3D", [] { EditorDriver::MoveTo(Panel3D(), Panel3D()->rect().center()); });
    auto flight = std::make_shared<Flight>();
    driver.Step(
        "W нажата",
        [flight]
        {
            flight->start = View3D().m_Camera.m_vPosition;
            flight->firstFrame = EditorDriver::ActiveDocument()->m_uFrameCounter;
            flight->timer.start();
            EditorDriver::KeyDown(Qt::Key_W);
        },
        [flight] { return flight->timer.elapsed() >= FLIGHT_MS; });
    driver.Step("W отпущена",
                [&driver, flight]
                {
                    // Frames and time are read before KeyUp, so they cover only the period the key
                    // was held.
                    const uint32_t frames =
                        EditorDriver::ActiveDocument()->m_uFrameCounter - flight->firstFrame;
                    const qint64 elapsed = flight->timer.elapsed();
                    EditorDriver::KeyUp(Qt::Key_W);
                    // Any change in position, however small, counts as moved, since the vectors
                    // are compared exactly.
                    const bool moved = View3D().m_Camera.m_vPosition != flight->start;
                    driver.Note("fly " + std::to_string(frames) + " " + std::to_string(elapsed) + " " +
                                (moved ? "moved" : "still"));
                });
    driver.Last("Выход", [] { EditorDriver::ChooseMenuItem("miExit"); });
}
