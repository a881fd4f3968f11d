// The tools menu's thread pause and resume with the render thread running, as in the editor: the 3D view
// of the map flies again after "Возобновить потоки", in that map and in a new one. And the idle editor's
// GUI thread is not woken for nothing: with a map open and nothing changing, every timer rests.
#include "core/ThreadPauseFlags.h"
#include "tests/ui/MapViewsInput.h"
#include "tests/ui/RunningTimers.h"
#include "views/DocumentWindow.h"
#include "views/RenderThread.h"
#include "views/Viewport.h"

#include <QAction>
#include <QTest>

#include <string>

namespace
{
class PausedThreads : public MapViewsInput
{
protected:
    ~PausedThreads() override
    {
        renderer.Stop();
        QTE_ResumeThreads();
    }

    // W held over the 3D view until the heartbeat has moved the camera, then released.
    bool Flies(TQteDocumentWindow* map)
    {
        MoveTo(map, VIEW_3D);
        const Vector start = map->m_pViewports[VIEW_3D]->m_Camera.m_vPosition;
        QTest::keyPress(KeyTarget(), Qt::Key_W);
        const bool moved = QTest::qWaitFor(
            [&] { return !(map->m_pViewports[VIEW_3D]->m_Camera.m_vPosition == start); }, 20000);
        QTest::keyRelease(KeyTarget(), Qt::Key_W);
        return moved;
    }

    QTE_RenderThread renderer;
};
} // namespace

TEST_F(PausedThreads, TheViewsFlyAgainAfterTheThreadsResume)
{
    TQteDocumentWindow* map = NewMap();
    renderer.Start();
    ASSERT_TRUE(Flies(map)) << "the render thread draws";

    // "Приостановить потоки" > "Все потоки" pauses every thread; W is tapped meanwhile.
    Item("miPauseAllThreads")->trigger();
    MoveTo(map, VIEW_3D);
    const Vector paused = map->m_pViewports[VIEW_3D]->m_Camera.m_vPosition;
    Key(Qt::Key_W);
    QTest::qWait(200);
    Item("miResumeThreads")->trigger();
    EXPECT_EQ(map->m_pViewports[VIEW_3D]->m_Camera.m_vPosition, paused) << "a tap while paused moves nothing";
    EXPECT_TRUE(Flies(map)) << "after the resume";

    TQteDocumentWindow* another = NewMap();
    EXPECT_TRUE(Flies(another)) << "in a new map";
}

TEST_F(PausedThreads, WithAMapOpenAndNothingChangingEveryTimerRestsUntilInput)
{
    TQteDocumentWindow* map = NewMap();
    renderer.Start();
    EXPECT_TRUE(QTest::qWaitFor([] { return RunningTimers().empty(); }, 20000)) << RunningTimers();

    // A key may change the map: the caption and the previews look once, then rest again.
    MoveTo(map, VIEW_XY);
    Key(Qt::Key_BracketRight);
    EXPECT_NE(RunningTimers(), "");
    EXPECT_TRUE(QTest::qWaitFor([] { return RunningTimers().empty(); }, 20000)) << RunningTimers();
}
