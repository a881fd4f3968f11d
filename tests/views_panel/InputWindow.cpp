/*
 * Implements the input fixtures. RecordingTool appends each mouse and key event to a shared log
 * and claims only the keys listed in takenKeys, and ScriptedHost records saves and refuses them.
 * InputWindowTest builds a window with eight such tools and a recording texture history, then on
 * teardown restores the document's own history and shuts the tools down. Keys are sent with QTest
 * to the focus widget, or else to the window.
 */
#include "tests/views_panel/InputWindow.h"

#include "core/KeyStates.h"
#include "document/Document.h"
#include "tests/support/WindowWaits.h"

#include <QApplication>
#include <QTest>

bool RecordingTool::OnMouseDown(int button, bool doubleClick)
{
    log->push_back("down " + std::to_string(button) + (doubleClick ? " double" : "") + " in " +
                   std::to_string(m_pViewport ? m_pViewport->Number() : 0));
    return true;
}

bool RecordingTool::OnMouseUp(int button)
{
    log->push_back("up " + std::to_string(button));
    return true;
}

bool RecordingTool::OnKeyDown(int key)
{
    log->push_back("key " + std::to_string(key));
    // Every key is logged, taken or not; false reports a key that is not in takenKeys.
    for (int taken : takenKeys)
    {
        if (taken == key)
            return true;
    }
    return false;
}

bool ScriptedHost::SaveMap(TQteDocumentWindow&, bool withDialog)
{
    calls.push_back(withDialog ? "save dialog" : "save");
    // Every save is recorded and reported as not done.
    return false;
}

InputWindowTest::InputWindowTest()
{
    // The input tests see the window's own key state and menus.
    window.recordMenus = false;
    // The registry is cleared first so that ids 1 to 8 are only the recording tools, which must
    // exist before SetTool(1).
    QTE_ClearToolRegistry();
    for (int id = 1; id <= 8; ++id)
        QTE_RegisterTool(new RecordingTool(&log, id));
    window.SetTool(1);
    // The document's own history is kept so the destructor can put it back before deleting the
    // recording one.
    documentHistory = window.m_pDocument->m_pTextureHistory;
    history = new RecordingTextureHistory(window.m_pDocument.get());
    window.m_pDocument->m_pTextureHistory = history;
    window.resize(1032, 1048);
    window.show();
    EXPECT_TRUE(WaitForExposed(&window));
    QApplication::setActiveWindow(&window);
    // This drops whatever showing and activating logged, so each test sees only its own events.
    log.clear();
    host.calls.clear();
}

InputWindowTest::~InputWindowTest()
{
    // Restored before the delete, so the document never points at the deleted history.
    window.m_pDocument->m_pTextureHistory = documentHistory;
    delete history;
    QTE_ShutdownTools();
    QTE_ClearKeyStates();
}

namespace
{
// Keys go to the focus widget, else to the active window, as the platform sends them.
QWidget* KeyTarget(QWidget& window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &window;
}
} // namespace

void InputWindowTest::Press(Qt::Key key)
{
    QTest::keyPress(KeyTarget(window), key);
}

void InputWindowTest::Release(Qt::Key key)
{
    QTest::keyRelease(KeyTarget(window), key);
}

void InputWindowTest::Click(Qt::Key key, int panel)
{
    // A negative panel leaves the cursor over no widget; otherwise it sits at (250, 250), the
    // middle of a 500 x 500 pane.
    if (panel < 0)
        cursor.widget = nullptr;
    else
        PutCursor(panel, 250, 250);
    Press(key);
    Release(key);
}

QPoint InputWindowTest::Centre(int panel)
{
    // Integer halves of the current size: a 500 x 500 panel gives (250, 250), and an odd width of
    // 501 also gives 250.
    return QPoint(Panel(panel).width() / 2, Panel(panel).height() / 2);
}
