#include "tests/support/EditorDriver.h"

#include "document/Document.h"
#include "tests/driven/ServerKeys.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/XScreen.h"
#include "ui/QteMainWindow.h"
#include "ui/QteSplashWindow.h"
#include "ui/QteStartupScreen.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <unistd.h>

namespace
{
constexpr int POLL_MS = 20;
// Generous: a start under the sanitizers on two cores loads every plug-in first.
constexpr qint64 STEP_LIMIT_MS = 180000;
// A busy machine can take seconds to pass an activation or the keyboard on.
constexpr int ACTIVATION_LIMIT_MS = 60000;

QPoint CentreOr(QWidget* widget, QPoint point)
{
    return point == QPoint(-1, -1) ? widget->rect().center() : point;
}

// The editor's shown windows as the server and the editor have them, with the pointer's, for a report of
// input that went astray.
std::string WindowsReport()
{
    std::string text = ServerPointerReport();
    const auto name = [](const QWidget* widget)
    {
        return widget
                   ? std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString()
                   : "none";
    };
    for (QWidget* shown : QApplication::topLevelWidgets())
    {
        if (!shown->isVisible())
            continue;
        const QPoint server = ServerWindowOrigin(shown->winId());
        const QRect own = shown->geometry();
        char line[160];
        snprintf(line, sizeof(line), "; 0x%llx at %d,%d %dx%d (server %d,%d%s) ",
                 static_cast<unsigned long long>(shown->winId()), own.x(), own.y(), own.width(), own.height(),
                 server.x(), server.y(), ServerWindowViewable(shown->winId()) ? "" : ", not shown");
        text += line + name(shown);
    }
    return text + "; active " + name(QApplication::activeWindow()) + "; modal " +
           name(QApplication::activeModalWidget());
}

// The driver of this process, which the static input calls report through.
EditorDriver* runningDriver = nullptr;

// The driver's own waits inside a step's action (a window's activation, its keyboard, input on its way
// through the server): the driver polls no step meanwhile, so that no state is read, nor the next step
// begun, before the editor has what the action gives it.
int ownWaits = 0;

struct OwnWait
{
    OwnWait() { ++ownWaits; }
    ~OwnWait() { --ownWaits; }
    OwnWait(const OwnWait&) = delete;
    OwnWait& operator=(const OwnWait&) = delete;
};

// The driver's own input on its way through the X server: the events of one kind the application has
// taken since it was sent. Seen at the platform's window, which takes a mouse event before any widget,
// or, for a key, wherever it goes first: the focused widget's shortcut check or its press. It is one of the
// driver's own waits until the application takes it: what the event then opens (a modal window's loop)
// runs with the driver polling in it.
class ServerInput : public QObject
{
public:
    // Count events of the kind make the input; they may come while the driver waits between its parts.
    ServerInput(QEvent::Type type, int key = 0, int count = 1) : m_Type(type), m_iKey(key), m_iCount(count)
    {
        qApp->installEventFilter(this);
        ++ownWaits;
    }
    ~ServerInput() override
    {
        if (!m_bSeen)
            --ownWaits;
    }
    // Waits, a bounded time, until the application has taken them all; a failed check when it never does.
    bool Taken(const char* what)
    {
        const bool taken = QTest::qWaitFor([this] { return m_bSeen; }, ACTIVATION_LIMIT_MS);
        if (!taken && runningDriver)
            runningDriver->Expect(false, std::string(what) + " never reached the editor (" + ButtonsTaken() +
                                             "; " + WindowsReport() + ")");
        return taken;
    }
    // The mouse buttons the application's windows have taken since the input was sent, for a report.
    std::string ButtonsTaken() const
    {
        return std::to_string(m_iPresses) + " presses, " + std::to_string(m_iReleases) + " releases, " +
               std::to_string(m_iDoubleClicks) + " double clicks taken";
    }
    int DoubleClicks() const { return m_iDoubleClicks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
        {
            m_iPresses += event->type() == QEvent::MouseButtonPress;
            m_iReleases += event->type() == QEvent::MouseButtonRelease;
            m_iDoubleClicks += event->type() == QEvent::MouseButtonDblClick;
        }
        if (!m_bSeen && Counts(watched, event) && --m_iCount <= 0)
        {
            m_bSeen = true;
            --ownWaits;
        }
        return false;
    }

private:
    bool Counts(QObject* watched, QEvent* event) const
    {
        if (m_iKey == 0)
            return event->type() == m_Type && !watched->isWidgetType();
        const bool keyEvent = event->type() == m_Type ||
                              (m_Type == QEvent::KeyPress && event->type() == QEvent::ShortcutOverride);
        return keyEvent && static_cast<QKeyEvent*>(event)->key() == m_iKey;
    }

    QEvent::Type m_Type;
    int m_iKey;
    int m_iCount;
    bool m_bSeen = false;
    int m_iPresses = 0;
    int m_iReleases = 0;
    int m_iDoubleClicks = 0;
};

// The screen point of the widget's point, the pointer moved there through the server. No event is
// waited for: a view that holds the pointer while dragging reads the motion without one, and the step's
// state tells what came of it; a button pressed next carries its own place.
QPoint PointerTo(QWidget* widget, QPoint point)
{
    // From where the server has the window: the editor's own idea of its place can lag a move the
    // window manager made.
    QWidget* window = widget->window();
    const QPoint screen = ServerWindowOrigin(window->winId()) + widget->mapTo(window, point);
    MoveServerPointer(screen);
    return screen;
}

// The window is shown at the server, where the editor thinks it is: points the steps take from the
// editor's widgets are then where the server sends the input.
bool Settled(QWidget* window)
{
    const WId id = window->winId();
    return ServerWindowViewable(id) && ServerWindowOrigin(id) == window->mapToGlobal(QPoint(0, 0));
}

// The X number of a mouse button.
unsigned int XButton(Qt::MouseButton button)
{
    return button == Qt::RightButton ? 3 : button == Qt::MiddleButton ? 2 : 1;
}

// A click goes to the window under the pointer, which the window manager activates; the driver activates
// it first, as the other input does. A popup takes the click without.
void ActivateForClick(QWidget* widget)
{
    if (widget->window()->windowType() != Qt::Popup)
        EditorDriver::ActivateWindow(widget);
}

// A button pressed at the pointer goes to the window the server has there, unless a client holds the
// pointer: the button waits, a bounded time, until the window is under the pointer and no grab (the
// window manager's, while it maps or stacks a window) takes it; a failed check when that never comes.
void WaitForPointerOver(QWidget* widget)
{
    QPointer<QWidget> window = widget->window();
    if (window->windowType() == Qt::Popup)
        return;
    const WId id = window->winId();
    const OwnWait wait;
    const bool ready =
        QTest::qWaitFor([&window, id] { return !window || (ServerPointerOver(id) && ServerPointerFree()); },
                        ACTIVATION_LIMIT_MS);
    if (!ready && runningDriver)
        runningDriver->Expect(false, "the window to click was never under the pointer, free of grabs (" +
                                         WindowsReport() + ")");
}

// The window manager looks at a press on a window before it passes the press on, holding the pointer
// meanwhile; a press that comes while it still holds the one before may be kept from the editor. The next
// press waits, a bounded time, until the server has passed the last one on and no client holds the
// pointer; false, after a failed check, when that never comes.
bool WaitForPointerLetGo()
{
    const OwnWait wait;
    if (QTest::qWaitFor([] { return !ServerPointerHeld(); }, ACTIVATION_LIMIT_MS))
        return true;
    if (runningDriver)
        runningDriver->Expect(false, "the pointer was never let go after a click (" + WindowsReport() + ")");
    return false;
}

// The window a user's key goes to: a menu or list that popped up holds the keyboard while it shows, a
// modal window takes every key of the application, otherwise the window the user works in (that of the
// focused widget, else the active one, else the main window).
QWidget* KeyWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* focus = QApplication::focusWidget())
        return focus->window();
    return QApplication::activeWindow() ? QApplication::activeWindow() : qteMainWindow;
}

// The submenus from the actions down to the one that holds the item, as a user finds it: shown items only.
bool PathToItem(const QList<QAction*>& actions, const QAction* item, std::vector<QAction*>& path)
{
    for (QAction* action : actions)
    {
        if (action == item)
            return true;
        if (!action->isVisible() || !action->menu())
            continue;
        path.push_back(action);
        if (PathToItem(action->menu()->actions(), item, path))
            return true;
        path.pop_back();
    }
    return false;
}

bool HasKeyboard(const QWidget* window)
{
    if (window->windowType() == Qt::Popup)
        return window->isVisible();
    const QWidget* focus = QApplication::focusWidget();
    return window->isActiveWindow() && (!focus || focus->window() == window);
}

// The editor takes keys only in its active window: the user types into the window they work in once it
// has the keyboard, never into one that only had it before. The window is activated and the key waits,
// a bounded time, until it has the keyboard: a window just shown (a message box over a finished
// download) gets it from the X server a while later on a busy machine. The key goes to the window's
// focused widget, as a user's key would; null when the window never got the keyboard, and nothing is
// typed.
QWidget* KeyTarget(const char* what)
{
    QPointer<QWidget> window = KeyWindow();
    if (!window)
        return nullptr;
    if (window->windowType() != Qt::Popup)
        EditorDriver::ActivateWindow(window);
    // Activated, the window may still wait for its focus widget to take the keyboard.
    const OwnWait wait;
    if (!QTest::qWaitFor([&window] { return !window || HasKeyboard(window); }, ACTIVATION_LIMIT_MS))
    {
        if (runningDriver)
            runningDriver->Expect(false, std::string(what) + ": the window " +
                                             window->windowTitle().toStdString() + " never got the keyboard");
        return nullptr;
    }
    if (!window)
        return nullptr;
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window.data();
}

// The key sent through the X server to the window that has the keyboard, and its press or release waited
// for until the editor has taken it.
void TypeKey(QTest::KeyAction action, int key, const char* what)
{
    if (!KeyTarget(what))
        return;
    ServerInput taken(action == QTest::Release ? QEvent::KeyRelease : QEvent::KeyPress, key);
    if (action != QTest::Release)
        PressServerKeyOf(key);
    // A tap's release is at the server with its press, so that no key stays down while the press opens a
    // window whose loop the wait runs in.
    if (action != QTest::Press)
        ReleaseServerKeyOf(key);
    taken.Taken(what);
}
} // namespace

const char* QTE_DriverReportPath()
{
    const char* path = getenv("QTE_DRIVER_REPORT");
    return path ? path : "driver-report.txt";
}

EditorDriver::EditorDriver(const std::string& reportPath) : m_Report(reportPath, std::ios::trunc)
{
    runningDriver = this;
    // Start-up's own windows are watched from the first event on.
    qApp->installEventFilter(this);
}

void EditorDriver::Step(const std::string& name, Action action, State until)
{
    m_Steps.push_back({name, std::move(action), std::move(until)});
}

void EditorDriver::StepOverBox(const std::string& name, Action action, State until)
{
    m_Steps.push_back({name, std::move(action), std::move(until), true});
}

void EditorDriver::Last(const std::string& name, Action action)
{
    Step(name,
         [this, action = std::move(action)]
         {
             Line("finished");
             m_pModalAtEnd = QApplication::activeModalWidget();
             action();
         });
}

void EditorDriver::Expect(bool holds, const std::string& what)
{
    if (!holds)
        Line("  failed: " + what);
}

void EditorDriver::Note(const std::string& line)
{
    Line("  " + line);
}

void EditorDriver::Start()
{
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &EditorDriver::Poll);
    timer->start(POLL_MS);
    m_StepClock.start();
}

void EditorDriver::Line(const std::string& text)
{
    m_Report << text << '\n';
    m_Report.flush();
}

void EditorDriver::Abort(const std::string& why)
{
    Line("  failed: " + why);
    Line("aborted");
    // Nothing of the editor's own end runs: the report says why.
    _exit(3);
}

void EditorDriver::Poll()
{
    // The action's input is on its way to the editor.
    if (ownWaits > 0)
        return;
    if (m_iStep >= m_Steps.size())
    {
        // The editor is ending: nothing may ask the user anything now.
        if (MessageBoxShown() && QApplication::activeModalWidget() != m_pModalAtEnd)
            Abort("after the last step: unexpected message \"" + MessageBoxText() + "\"");
        return;
    }
    DriverStep& step = m_Steps[m_iStep];
    if (!m_bActed && m_iStep == 0 && step.action && !m_bStartEnded)
    {
        // A scenario that does not wait for a state of the start itself acts once the start has ended:
        // before, the plug-ins may still be loading on the start's own thread.
        m_bStartEnded = MainWindowReady();
        if (!m_bStartEnded)
        {
            if (MessageBoxShown())
                Abort("the start: unexpected message \"" + MessageBoxText() + "\"");
            if (m_StepClock.elapsed() > STEP_LIMIT_MS)
                Abort("the start never ended: the main window is not enabled and shown");
            return;
        }
        m_StepClock.restart();
    }
    if (!m_bActed)
    {
        m_bActed = true;
        Line("step: " + step.name);
        // From a call of its own: a modal window it opens runs its loop there, and this timer polls on.
        if (step.action)
            QTimer::singleShot(0, this, step.action);
        return;
    }
    if (!step.until || step.until())
    {
        ++m_iStep;
        m_bActed = false;
        m_sWaiting.clear();
        m_StepClock.restart();
        return;
    }
    if (MessageBoxShown() && !step.overBox)
        Abort(step.name + ": unexpected message \"" + MessageBoxText() + "\"");
    if (m_StepClock.elapsed() > STEP_LIMIT_MS)
        Abort(step.name + ": the state it waits for never came" +
              (m_sWaiting.empty() ? std::string() : " (" + m_sWaiting + ")"));
}

bool EditorDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && qteSplashWindow && watched == qteSplashWindow->lbLoadStatus)
    {
        const std::string text = qteSplashWindow->lbLoadStatus->text().toStdString();
        if (m_SplashTexts.empty() || m_SplashTexts.back() != text)
            m_SplashTexts.push_back(text);
    }
    if (event->type() == QEvent::Show && qteStartupScreen && watched == qteStartupScreen)
        m_bStartupScreenShown = true;
    return false;
}

bool EditorDriver::ActivateWindow(QWidget* widget)
{
    // The wait runs the event loop, in which the window may close. A tool window counts as active while
    // its owner is: only the application's own active window has the keyboard.
    QPointer<QWidget> window = widget->window();
    const auto active = [&window]
    { return !window || (QApplication::activeWindow() == window && Settled(window)); };
    if (active())
        return !window.isNull();
    const OwnWait wait;
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    return QTest::qWaitFor(active, ACTIVATION_LIMIT_MS) && window;
}

void EditorDriver::Click(QWidget* widget, QPoint point)
{
    point = CentreOr(widget, point);
    ActivateForClick(widget);
    const QPoint screen = PointerTo(widget, point);
    WaitForPointerOver(widget);
    ServerInput released(QEvent::MouseButtonRelease);
    ClickServerButton(screen);
    released.Taken("a click");
}

void EditorDriver::DoubleClick(QWidget* widget, QPoint point)
{
    ActivateForClick(widget);
    const QPoint screen = PointerTo(widget, point);
    WaitForPointerOver(widget);
    // The second click follows as soon as the server has passed the first on, within the double-click
    // time, which counts between the server's times of the presses; the editor need not have read either.
    // A popup holds the pointer itself, and no window manager looks at its presses.
    const bool popup = widget->window()->windowType() == Qt::Popup;
    ServerInput released(QEvent::MouseButtonRelease, 0, 2);
    ClickServerButton(screen);
    if (!popup && !WaitForPointerLetGo())
        return;
    ClickServerButton(screen);
    if (released.Taken("a double click") && runningDriver)
        runningDriver->Expect(released.DoubleClicks() > 0,
                              "the two clicks came as single ones (" + released.ButtonsTaken() + ")");
}

void EditorDriver::Press(QWidget* widget, QPoint point, Qt::MouseButton button)
{
    ActivateForClick(widget);
    const QPoint screen = PointerTo(widget, point);
    WaitForPointerOver(widget);
    ServerInput pressed(QEvent::MouseButtonPress);
    PressServerMouseButton(screen, XButton(button));
    pressed.Taken("a button press");
}

void EditorDriver::MoveTo(QWidget* widget, QPoint point)
{
    PointerTo(widget, point);
}

void EditorDriver::Release(QWidget* widget, QPoint point, Qt::MouseButton button)
{
    PointerTo(widget, point);
    ServerInput released(QEvent::MouseButtonRelease);
    ReleaseServerMouseButton(XButton(button));
    released.Taken("a button release");
}

void EditorDriver::Key(int key)
{
    TypeKey(QTest::Click, key, "a key");
}

void EditorDriver::CloseWindow(QWidget* window)
{
    if (!window || !ActivateWindow(window))
        return;
    ServerInput closed(QEvent::Close);
    CloseServerWindow(window->window()->winId());
    closed.Taken("the window manager's close");
}

void EditorDriver::KeyDown(int key)
{
    TypeKey(QTest::Press, key, "a key pressed");
}

void EditorDriver::KeyUp(int key)
{
    TypeKey(QTest::Release, key, "a key let go");
}

void EditorDriver::AnswerFileDialog(const std::string& name)
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!edit)
        return;
    // The name is put whole, not typed: typed, it would bring up the name's completion list whenever the
    // folder's listing comes in, and on a busy machine that can be after Escape, so that Enter went to
    // the list and the dialog stayed.
    edit->setFocus();
    edit->setText(QString::fromStdString(name));
    Key(Qt::Key_Return);
}

void EditorDriver::AnswerQuestion(bool yes)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (QAbstractButton* button = box ? box->button(yes ? QMessageBox::Yes : QMessageBox::No) : nullptr)
        Click(button);
}

QAction* EditorDriver::MenuItem(const char* name)
{
    return qteMainWindow ? qteMainWindow->MenuItem(name) : nullptr;
}

QAction* EditorDriver::SubmenuItem(const char* menu, const char* caption)
{
    QAction* submenu = MenuItem(menu);
    if (!submenu || !submenu->menu())
        return nullptr;
    for (QAction* item : submenu->menu()->actions())
    {
        if (item->text() == QString::fromUtf8(caption))
            return item;
    }
    return nullptr;
}

void EditorDriver::ChooseSubmenuItem(const char* menu, const char* caption)
{
    if (QAction* item = SubmenuItem(menu, caption))
        ChooseMenuAction(item);
    else
        Expect(false, std::string("no item ") + caption + " in " + menu);
}

void EditorDriver::ChooseMenuItem(const char* name)
{
    if (QAction* item = MenuItem(name))
        ChooseMenuAction(item);
    else if (runningDriver)
        runningDriver->Expect(false, std::string("no menu item ") + name);
}

bool EditorDriver::MenuShown(const QMenu* menu)
{
    return menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
}

void EditorDriver::ChooseMenuAction(QAction* item)
{
    if (!qteMainWindow)
        return;
    QMenuBar* bar = qteMainWindow->menuBar();
    // The menus from the menu bar down to the item's own.
    std::vector<QAction*> path;
    if (!PathToItem(bar->actions(), item, path) || path.empty())
    {
        if (runningDriver)
            runningDriver->Expect(false, "no menu shows " + item->text().toStdString());
        return;
    }
    Click(bar, bar->actionGeometry(path.front()).center());
    QMenu* open = path.front()->menu();
    for (size_t i = 0;; ++i)
    {
        // A submenu opens a moment after the pointer rests on its item.
        const OwnWait wait;
        if (!QTest::qWaitFor([open] { return MenuShown(open); }, ACTIVATION_LIMIT_MS))
        {
            if (runningDriver)
                runningDriver->Expect(false, "the menu " + open->title().toStdString() + " never opened");
            return;
        }
        if (i + 1 == path.size())
            break;
        MoveTo(open, open->actionGeometry(path[i + 1]).center());
        open = path[i + 1]->menu();
    }
    Click(open, open->actionGeometry(item).center());
}
void EditorDriver::CloseTheMapAndAskForAnother(const std::string& caption)
{
    Step(
        "Закрыть", [] { ChooseMenuItem("miCloseCurrentDoc"); },
        [caption]
        {
            const std::vector<TQteDocumentWindow*> windows = Windows();
            return std::none_of(windows.begin(), windows.end(),
                                [&caption](TQteDocumentWindow* window)
                                { return Caption(window) == caption; });
        });
    Step(
        "Открыть", [] { ChooseMenuItem("miOpen"); }, FileDialogShown);
}

EditorDriver::State EditorDriver::ViewsDrawnAndStill()
{
    auto previous = std::make_shared<QImage>();
    return [previous]
    {
        const QImage screen = Screen();
        for (TGLPanel* panel : ActiveWindow()->m_pPanels)
        {
            if (!PanelDrawn(screen, panel))
                return false;
        }
        const bool still = screen == *previous;
        *previous = screen;
        return still;
    };
}

bool EditorDriver::ShownAsPainted(const QImage& screen, QWidget* widget)
{
    QWidget* window = widget->window();
    const QImage painted = window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    const QImage shown = screen.copy(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()))
                             .convertToFormat(QImage::Format_RGB32);
    return shown == painted && PanelDrawn(screen, widget);
}

bool EditorDriver::PanelDrawn(const QImage& screen, QWidget* panel)
{
    const QRect rect(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    std::set<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom() && colours.size() < 2; y += 4)
        for (int x = rect.left(); x <= rect.right() && colours.size() < 2; x += 4)
            if (screen.valid(x, y))
                colours.insert(screen.pixel(x, y));
    return colours.size() > 1;
}

bool EditorDriver::MainWindowReady()
{
    return qteMainWindow && qteMainWindow->isVisible() && qteMainWindow->isEnabled();
}

bool EditorDriver::FileDialogShown()
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible();
}

bool EditorDriver::MessageBoxShown()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

std::string EditorDriver::MessageBoxText()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box ? box->text().toStdString() : std::string();
}

TQteDocumentWindow* EditorDriver::ActiveWindow()
{
    return qteMainWindow ? qteMainWindow->ActiveDocumentWindow() : nullptr;
}

QTE_Document* EditorDriver::ActiveDocument()
{
    TQteDocumentWindow* window = ActiveWindow();
    return window ? window->m_pDocument.get() : nullptr;
}

std::vector<TQteDocumentWindow*> EditorDriver::Windows()
{
    return qteMainWindow ? qteMainWindow->DocumentWindows() : std::vector<TQteDocumentWindow*>();
}

std::string EditorDriver::Caption(TQteDocumentWindow* window)
{
    QString caption = window->windowTitle();
    if (caption.endsWith('*'))
        caption.chop(1);
    return caption.toStdString();
}

QImage EditorDriver::Screen()
{
    // What the editor has painted may still wait in its own X connection: a round trip there first,
    // so the grab through another connection sees every picture already put.
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
    {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    return GrabXScreen();
}

std::string EditorDriver::SaveScreen(const QImage& image, const char* name)
{
    return SaveScreenshot(image, name);
}

QRect EditorDriver::BoxOnScreen(QTE_Viewport& viewport, const float mins[3], const float maxs[3])
{
    const int width = viewport.ClientWidth();
    const int height = viewport.ClientHeight();
    float left = width, right = 0, top = height, bottom = 0;
    for (int corner = 0; corner < 8; ++corner)
    {
        const float world[3] = {corner & 1 ? maxs[0] : mins[0], corner & 2 ? maxs[1] : mins[1],
                                corner & 4 ? maxs[2] : mins[2]};
        float x, y;
        if (viewport.Is2DView())
        {
            Vector point(world[viewport.m_iAxisX], world[viewport.m_iAxisY], 0.0f);
            viewport.WorldToScreen(point);
            x = point.x;
            y = point.y;
        }
        else
        {
            // Projection times model-view, column-major as GL keeps it.
            const float* m = viewport.m_Camera.m_Frustum.m_ClipMatrix.m;
            float clip[4];
            for (int row = 0; row < 4; ++row)
                clip[row] = m[row] * world[0] + m[4 + row] * world[1] + m[8 + row] * world[2] + m[12 + row];
            if (clip[3] <= 0.0f)
                continue;
            x = (clip[0] / clip[3] + 1.0f) * 0.5f * width;
            y = (1.0f - clip[1] / clip[3]) * 0.5f * height;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const QRect inPanel =
        QRect(QPoint(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top))),
              QPoint(static_cast<int>(std::ceil(right)), static_cast<int>(std::ceil(bottom))))
            .intersected(QRect(0, 0, width, height));
    return inPanel.translated(viewport.m_pPanel->mapToGlobal(QPoint(0, 0)));
}
