/*
 * Gives a fixture that adds one game, makes maps through the main window and feeds them synthetic
 * mouse and key input. MoveTo records which map and view the cursor is over, and its screen
 * position, and Press, Release and Click then act on that panel. m_Held tracks the buttons down,
 * so move events during a drag report them. Pixel and ShownAt project world points into panel
 * pixels for 2D and 3D views.
 */
#include "tests/ui/MapViewsInput.h"

#include "document/Document.h"
#include "document/SelectableObject.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <cmath>

MapViewsInput::MapViewsInput()
{
    AddGame("Half-Life");
    QApplication::setActiveWindow(window.get());
}

TQteDocumentWindow* MapViewsInput::NewMap()
{
    TQteDocumentWindow* map = window->miCreateNewClick();
    EXPECT_NE(map, nullptr);
    return map;
}

void MapViewsInput::Activate(TQteDocumentWindow* map)
{
    window->m_pMdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(map->parentWidget()));
    EXPECT_EQ(window->ActiveDocumentWindow(), map);
}

void MapViewsInput::CloseMap()
{
    // A guarded pointer, because the window is deleted during the close and the wait below polls
    // for it going null.
    QPointer<TQteDocumentWindow> map = window->ActiveDocumentWindow();
    ASSERT_TRUE(map);
    // The cursor forgets a map that is about to close, so later Press or Release calls fail their
    // assertion instead of reaching a deleted panel.
    if (m_pCursorMap == map)
    {
        m_pCursorMap = nullptr;
        cursor.widget = nullptr;
    }
    // Queued before the trigger so that a save question on a changed map is answered "Нет" and the
    // map closes unsaved.
    prompts.answers.push_back(QTE_PromptService::ANSWER_NO);
    Item("miCloseCurrentDoc")->trigger();
    // qWaitFor keeps the event loop running, so a deletion deferred to it can happen before the
    // check.
    EXPECT_TRUE(QTest::qWaitFor([&map] { return map.isNull(); })) << "the map's window stayed";
}

void MapViewsInput::Choose(const char* button)
{
    auto* tool = window->findChild<QToolButton*>(button);
    ASSERT_NE(tool, nullptr) << button;
    QTest::mouseClick(tool, Qt::LeftButton);
}

QPoint MapViewsInput::Pixel(TQteDocumentWindow* map, int view, const Vector& world) const
{
    // A 3D view has no inverse used here, so it gets the panel centre; a 2D view keeps only its
    // two axis components of the point.
    QTE_Viewport& viewport = *map->m_pViewports[view];
    if (!viewport.Is2DView())
        return map->m_pPanels[view]->rect().center();
    // For the XY view with axes 0 and 1, world (10, 20, 30) becomes (10, 20, 0) before
    // WorldToScreen, and the result is rounded to whole pixels.
    Vector point(world[viewport.m_iAxisX], world[viewport.m_iAxisY], 0.0f);
    viewport.WorldToScreen(point);
    return QPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
}

void MapViewsInput::MoveTo(TQteDocumentWindow* map, int view, const Vector& world)
{
    m_pCursorMap = map;
    m_iCursorView = view;
    TGLPanel* panel = map->m_pPanels[view];
    const QPoint pixel = Pixel(map, view, world);
    // The global position is kept in the cursor so Press and Release can map it back into the
    // panel.
    const QPoint screen = panel->mapToGlobal(pixel);
    cursor.x = screen.x();
    cursor.y = screen.y();
    cursor.widget = panel;
    // The held buttons go with the move so the panel sees a drag while one is down.
    QMouseEvent event(QEvent::MouseMove, QPointF(pixel), QPointF(screen), Qt::NoButton, m_Held,
                      Qt::NoModifier);
    QApplication::sendEvent(panel, &event);
}

void MapViewsInput::Press(Qt::MouseButton button)
{
    ASSERT_NE(m_pCursorMap, nullptr);
    TGLPanel* panel = m_pCursorMap->m_pPanels[m_iCursorView];
    // m_Held is updated before the press so the next move already carries the button.
    m_Held |= button;
    QTest::mousePress(panel, button, {}, panel->mapFromGlobal(QPoint(cursor.x, cursor.y)));
}

void MapViewsInput::Release(Qt::MouseButton button)
{
    ASSERT_NE(m_pCursorMap, nullptr);
    TGLPanel* panel = m_pCursorMap->m_pPanels[m_iCursorView];
    m_Held &= ~button;
    QTest::mouseRelease(panel, button, {}, panel->mapFromGlobal(QPoint(cursor.x, cursor.y)));
}

void MapViewsInput::Click(Qt::MouseButton button)
{
    Press(button);
    // The pick runs in the view's frame, so it has to happen while the button is down.
    m_pCursorMap->m_pViewports[m_iCursorView]->Redraw();
    Release(button);
}

void MapViewsInput::DragFrom(TQteDocumentWindow* map, const Vector& from, const Vector& to)
{
    MoveTo(map, VIEW_XY, from);
    Press();
    // A frame after the press and another after the move let the tool see each step as it would
    // between ticks.
    Draw(map);
    MoveTo(map, VIEW_XY, to);
    Draw(map);
}

void MapViewsInput::DrawBrush(TQteDocumentWindow* map, const Vector& from, const Vector& to)
{
    Choose("btNewBrush");
    DragFrom(map, from, to);
    Release();
    // Enter is sent after the release, once the drag has finished.
    Key(Qt::Key_Return);
}

QWidget* MapViewsInput::KeyTarget() const
{
    QWidget* focus = window->focusWidget();
    return focus ? focus : window.get();
}

void MapViewsInput::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Each event goes where the focus is when it comes: the press may have moved it.
    QTest::keyPress(KeyTarget(), key, modifiers);
    QTest::keyRelease(KeyTarget(), key, modifiers);
}

void MapViewsInput::Draw(TQteDocumentWindow* map)
{
    for (const auto& viewport : map->m_pViewports)
        viewport->Redraw();
}

bool MapViewsInput::ShownAt(const TQteDocumentWindow* map, int view, const Vector& world, QPointF& pixel)
{
    const QTE_Viewport& viewport = *map->m_pViewports[view];
    if (viewport.Is2DView())
    {
        Vector point(world[viewport.m_iAxisX], world[viewport.m_iAxisY], 0.0f);
        viewport.WorldToScreen(point);
        pixel = QPointF(point.x, point.y);
        return true;
    }
    // The matrix is read column by column: indices 3, 7, 11 and 15 give w, the perspective
    // divisor.
    const Matrix4& clip = viewport.m_Camera.m_Frustum.m_ClipMatrix;
    const Vector& p = world;
    const float w = clip[3] * p.x + clip[7] * p.y + clip[11] * p.z + clip[15];
    // A w of zero or below means the point is at or behind the camera plane, and dividing by it
    // would flip or blow up the result.
    if (w <= 0.0f)
        return false;
    const float x = (clip[0] * p.x + clip[4] * p.y + clip[8] * p.z + clip[12]) / w;
    const float y = (clip[1] * p.x + clip[5] * p.y + clip[9] * p.z + clip[13]) / w;
    // Clip x and y in -1..1 map to 0..width and height..0, because panel y grows downward; for
    // example, y = 0 lands at half the height.
    pixel = QPointF((x + 1.0f) * 0.5f * viewport.ClientWidth(), (1.0f - y) * 0.5f * viewport.ClientHeight());
    return true;
}

int MapViewsInput::Brushes(const TQteDocumentWindow* map)
{
    int count = 0;
    // Only objects that classify as SO_BRUSH are counted, so entities and other objects do not add
    // to the total.
    for (QTE_SelectableObject* object : map->m_pDocument->m_Objects)
        count += object->Classify() == SO_BRUSH ? 1 : 0;
    return count;
}
