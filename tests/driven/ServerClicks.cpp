/*
 * Drives left-button clicks and modifier keys through the X server as steps of an EditorDriver,
 * each step waiting until the editor has caught up. ServerClick builds a press step, an optional
 * held step and a release step. The press and release steps share one ServerButtonWatch filter on
 * the application and wait until it has counted the event and PicksDone holds. The other functions
 * find the screen point for ServerClick, or chain key steps around a click.
 */
#include "tests/driven/ServerClicks.h"

#include "core/KeyStates.h"
#include "document/Document.h"
#include "tests/driven/ServerKeys.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>

namespace
{
// The presses and releases of mouse buttons the application takes, each counted once: at the platform's
// window, which takes a new mouse event before any widget.
class ServerButtonWatch : public QObject
{
public:
    int presses = 0;
    int releases = 0;
    // Removing before installing leaves one entry for this watch in the application's filter list,
    // even if Watch runs again.
    void Watch()
    {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() && event->type() == QEvent::MouseButtonPress)
            ++presses;
        if (!watched->isWidgetType() && event->type() == QEvent::MouseButtonRelease)
            ++releases;
        // Returning false only counts the event; the event still goes on to the editor.
        return false;
    }
};

// No pick waits for the next frame of a view.
bool PicksDone()
{
    const QTE_Document* document = EditorDriver::ActiveDocument();
    // With no document, no pick can be pending, so clicks on the start-up screen end at once.
    return !document || document->m_Picking.m_iState == QTE_SelectionHelper::STATE_IDLE;
}
} // namespace

// Each call makes a fresh watch, so both counters start at zero and "> 0" means this click's own
// press or release.
void ServerClick(EditorDriver& driver, const std::string& name, std::function<QPoint()> where,
                 EditorDriver::Action inBetween, EditorDriver::State heldUntil)
{
    // Goes with the application.
    auto* buttons = new ServerButtonWatch;
    buttons->setParent(qApp);
    driver.Step(
        name + ": нажатие",
        [buttons, where]
        {
            buttons->Watch();
            // where() is read when the step runs, so the point follows the layout at that moment,
            // not when the steps were built.
            PressServerButton(where());
        },
        [buttons] { return buttons->presses > 0 && PicksDone(); });
    // With neither given, the release step follows the press directly.
    if (inBetween || heldUntil)
        driver.Step(name + ": кнопка нажата", std::move(inBetween), std::move(heldUntil));
    driver.Step(
        name + ": отпускание", [] { ReleaseServerButton(); },
        [buttons] { return buttons->releases > 0 && PicksDone(); });
}

void ClickBoxButtonOnScreen(QMessageBox::StandardButton which)
{
    // A modal widget that is not a QMessageBox casts to null, which leaves nothing to click.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (QAbstractButton* button = box ? box->button(which) : nullptr)
        ClickServerButton(button->mapToGlobal(button->rect().center()));
}

QPoint ScreenPointInView(int view, const Vector& world)
{
    return EditorDriver::BoxOnScreen(*EditorDriver::ActiveWindow()->m_pViewports[view], &world.x, &world.x)
        .topLeft();
}

void ServerClickInView(EditorDriver& driver, const std::string& name, int view, const Vector& world)
{
    ServerClick(driver, name, [view, world] { return ScreenPointInView(view, world); });
}

void ServerClickOnButton(EditorDriver& driver, const std::string& name, const char* button)
{
    ServerClick(driver, name,
                [button]
                {
                    auto* widget = qteMainWindow->findChild<QAbstractButton*>(button);
                    return widget->mapToGlobal(widget->rect().center());
                });
}

void HoldServerKey(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code)
{
    // The wait reads the editor's own state of code, so it ends only once the editor has seen the
    // server's key.
    driver.Step(
        name + " нажат", [key] { PressServerKey(key); }, [code] { return QTE_IsKeyDown(code); });
}

void LetGoOfServerKey(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code)
{
    driver.Step(
        name + " отпущен", [key] { ReleaseServerKey(key); }, [code] { return !QTE_IsKeyDown(code); });
}

void ModifiedClickInView(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code, int view,
                         const Vector& world, std::string (*note)())
{
    // The modifier is down before the press and let go only after the release step, so the whole
    // click happens with it held.
    HoldServerKey(driver, name, key, code);
    ServerClickInView(driver, name + "+щелчок", view, world);
    LetGoOfServerKey(driver, name, key, code);
    driver.Step(name + "+щелчок сделан", [&driver, note] { driver.Note(note()); });
}
