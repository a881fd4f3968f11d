/*
 * Opens a real document window with its four viewport panels at a fixed size and drives the active
 * tool through real Qt mouse and key events. Each event first resets `answer`, and the tool's
 * reply is read back from it afterwards; an event that gets no reply fails the test and counts as
 * not taken. The cursor is scripted through PutCursor plus a move event, and button events go to
 * whichever panel that cursor is over. Click and Drag put a Frame between press and release, so
 * picks the tool asks of the view's next frame happen while the button is down. AddBrush builds
 * box brushes through the document's box gizmo and puts the gizmo back as it was.
 */
#include "tests/tools/ToolWindow.h"

#include "core/DocTexture.h"
#include "core/EditorOptions.h"
#include "core/KeyStates.h"
#include "document/BoxGizmo.h"
#include "document/BrushObject.h"
#include "document/CommonBrushObjects.h"
#include "document/Document.h"
#include "document/HistoryTracker.h"
#include "document/ObjectAction.h"
#include "engine/QtVirtualKeys.h"
#include "plugins/plugin_api/TextureRecords.h"
#include "tests/support/WindowWaits.h"
#include "views/Tool.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

namespace
{
// The faces' texture record; it outlives every test's document.
qte_texture_s g_wallTexture{};

// Indexed by the tests' button numbers: 0 left, 1 middle, 2 right.
constexpr Qt::MouseButton BUTTONS[] = {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton};

// Keys go to the focus widget, else to the active window, as the platform sends them.
QWidget* KeyTarget(QWidget& window)
{
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget the keys go to the window, which the constructor makes the active one.
    return focus ? focus : &window;
}
} // namespace

ToolWindowTest::ToolWindowTest() : document(*window.m_pDocument), box(*window.m_pDocument->m_pBoxGizmo)
{
    EditorOptions.GridOptions.m_bShowIn2D = false;
    // Brushes are picked on their outlines in the 2D views.
    EditorOptions.m_bSelectByHandle = false;
    // A grid step of 16 is what moves a cloned brush's original from −128 to −112 in the select
    // tests.
    window.m_iGridStep = 16;
    for (int i = VIEW_XY; i <= VIEW_YZ; ++i)
    {
        View(i).m_fZoom = 1.0f;
        View(i).m_fPanX = -WIDTH / 2.0f;
        View(i).m_fPanY = i == VIEW_XY ? HEIGHT / 2.0f : HEIGHT / 2.0f + 32.0f;
    }
    // Points at a record that outlives each test's document, so faces never keep a freed texture.
    document.m_pCurrentTexture->m_pTexture = &g_wallTexture;
    // The primitives are the document's first provider; their first row is the cube.
    panel.m_pChosenProvider = document.m_Providers[0];
    panel.m_iChosenObject = 0;
    QTE_SetObjectPanel(&panel);
    // Two panes across and two down of the views' size.
    window.resize(2 * WIDTH + 28, 2 * HEIGHT + 44);
    window.show();
    EXPECT_TRUE(WaitForExposed(&window));
    // Made active so key events reach it when no widget has focus.
    QApplication::setActiveWindow(&window);
    for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
        EXPECT_EQ(Panel(i).size(), QSize(WIDTH, HEIGHT)) << i;
}

ToolWindowTest::~ToolWindowTest()
{
    QTE_SetObjectPanel(nullptr);
    window.m_pActiveTool = nullptr;
    // Clears any key still held, as after a Hold with no LetGo, so it does not leak into the next
    // test.
    QTE_ClearKeyStates();
}

QPoint ToolWindowTest::Pixel(int view, const Vector& world)
{
    QTE_Viewport& viewport = View(view);
    // Keeps only the view's two screen axes of the world point; the third coordinate is zeroed.
    Vector point(world[viewport.m_iAxisX], world[viewport.m_iAxisY], 0.0f);
    viewport.WorldToScreen(point);
    return QPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
}

void ToolWindowTest::MoveCursor(int view, const QPoint& pixel)
{
    // Records the scripted cursor that Button reads back to find the panel.
    PutCursor(view, pixel.x(), pixel.y());
    // The move carries the held buttons, so moves during a drag report them.
    QMouseEvent event(QEvent::MouseMove, QPointF(pixel), QPointF(Panel(view).mapToGlobal(pixel)),
                      Qt::NoButton, m_Held, Qt::NoModifier);
    QApplication::sendEvent(&Panel(view), &event);
}

void ToolWindowTest::MoveTo(int view, const Vector& world)
{
    MoveCursor(view, Pixel(view, world));
}

void ToolWindowTest::MoveFromCentre(int view, int dx, int dy)
{
    MoveCursor(view, QPoint(WIDTH / 2 + dx, HEIGHT / 2 + dy));
}

bool ToolWindowTest::Button(QEvent::Type type, int button)
{
    // The scripted cursor is over one of the window's panels.
    QWidget* panel = nullptr;
    for (int i = 0; i < TQteDocumentWindow::VIEWPORT_COUNT; ++i)
    {
        if (cursor.widget == &Panel(i))
            panel = &Panel(i);
    }
    if (!panel)
    {
        ADD_FAILURE() << "the cursor is over no panel";
        return false;
    }
    // The scripted cursor is kept in global coordinates; the panel's events need local ones.
    const QPoint pixel = panel->mapFromGlobal(QPoint(cursor.x, cursor.y));
    // Reset so a reply left over from an earlier event is not read as this one's.
    answer.reset();
    if (type == QEvent::MouseButtonPress)
    {
        // Updated before the event is sent, so the moves that follow carry the right buttons.
        m_Held |= BUTTONS[button];
        QTest::mousePress(panel, BUTTONS[button], {}, pixel);
    }
    else
    {
        m_Held &= ~BUTTONS[button];
        QTest::mouseRelease(panel, BUTTONS[button], {}, pixel);
    }
    EXPECT_TRUE(answer.has_value()) << "the tool was not passed the button";
    return answer.value_or(false);
}

bool ToolWindowTest::Press(int button)
{
    return Button(QEvent::MouseButtonPress, button);
}

bool ToolWindowTest::Release(int button)
{
    return Button(QEvent::MouseButtonRelease, button);
}

bool ToolWindowTest::Key(uint8_t virtualKey)
{
    const auto key = static_cast<Qt::Key>(QTE_QtKeyFromVirtualKey(virtualKey));
    answer.reset();
    QTest::keyPress(KeyTarget(window), key);
    // Read between press and release, because the release may set the answer again.
    const std::optional<bool> pressed = answer;
    QTest::keyRelease(KeyTarget(window), key);
    EXPECT_TRUE(pressed.has_value()) << "the tool was not passed the key";
    return pressed.value_or(false);
}

void ToolWindowTest::Hold(Qt::Key key)
{
    QTest::keyPress(KeyTarget(window), key);
}

void ToolWindowTest::LetGo(Qt::Key key)
{
    QTest::keyRelease(KeyTarget(window), key);
}

void ToolWindowTest::Click(int view, const Vector& world, int button)
{
    MoveTo(view, world);
    Press(button);
    // The tool asks the view's next frame for a pick, so the frame must come while the button is
    // down.
    Frame(view);
    Release(button);
}

void ToolWindowTest::Drag(int view, const Vector& from, const Vector& to)
{
    MoveTo(view, from);
    Press(0);
    Frame(view);
    MoveTo(view, to);
    // The first frame starts the drag at the press point; this one sees the cursor at its end
    // point.
    Frame(view);
    Release(0);
}

QTE_BrushObject* ToolWindowTest::AddBrush(const Vector& mins, const Vector& maxs)
{
    const bool shown = box.IsVisible();
    const Vector oldMins = box.m_vMins;
    const Vector oldMaxs = box.m_vMaxs;
    box.m_vMins = mins;
    box.m_vMaxs = maxs;
    // The brush takes its size from the box's current bounds.
    QTE_BrushObject* brush = QTE_CreateBoxBrush(&box);
    document.AddObject(brush);
    box.m_vMins = oldMins;
    box.m_vMaxs = oldMaxs;
    // Hidden only if it was hidden before, since making or adding the brush may show it; a box
    // shown before stays shown.
    if (!shown)
        box.Hide();
    return brush;
}

size_t ToolWindowTest::UndoCount() const
{
    return document.m_pHistory->m_UndoList.size();
}

std::string ToolWindowTest::LastUndoName() const
{
    const auto& undo = document.m_pHistory->m_UndoList;
    // An empty string when there is no record.
    return undo.empty() ? std::string() : std::string(undo.back()->Name());
}
