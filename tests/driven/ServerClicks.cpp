#include "tests/driven/ServerClicks.h"

#include "core/KeyStates.h"
#include "document/Document.h"
#include "views/DocumentWindow.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QEvent>

#include <utility>

namespace
{
// The presses and releases of mouse buttons the application takes, each counted once: at the platform's
// window, which takes a new mouse event before any widget.
class ServerButtonWatch : public QObject
{
public:
    int presses = 0;
    int releases = 0;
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
        return false;
    }
};
} // namespace

QPoint ScreenPointOf(int view, const Vector& world)
{
    QTE_Viewport& viewport = *EditorDriver::ActiveWindow()->m_pViewports[view];
    return EditorDriver::BoxOnScreen(viewport, &world.x, &world.x).topLeft();
}

bool PickDone()
{
    return EditorDriver::ActiveDocument()->m_Picking.m_iState == QTE_SelectionHelper::STATE_IDLE;
}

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
            PressServerButton(where());
        },
        [buttons] { return buttons->presses > 0 && PickDone(); });
    if (inBetween)
        driver.Step(name + ": кнопка нажата", inBetween, std::move(heldUntil));
    driver.Step(
        name + ": отпускание", [] { ReleaseServerButton(); },
        [buttons] { return buttons->releases > 0 && PickDone(); });
}

void ServerClickInView(EditorDriver& driver, const std::string& name, int view, const Vector& world)
{
    ServerClick(driver, name, [view, world] { return ScreenPointOf(view, world); });
}

void HoldServerKey(EditorDriver& driver, const std::string& name, ServerKey key, uint8_t code)
{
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
    HoldServerKey(driver, name, key, code);
    ServerClickInView(driver, name + "+щелчок", view, world);
    LetGoOfServerKey(driver, name, key, code);
    driver.Step(name + "+щелчок сделан", [&driver, note] { driver.Note(note()); });
}
