#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QImage;
class QMenu;
class QWidget;
class QTE_Document;
class QTE_Viewport;
class TQteDocumentWindow;

// Drives the editor from inside its own process as a user would, from its first event on: named steps,
// each an action (mouse and key events on real widgets, menu items, answers typed into the real
// dialogs) and the state it waits for, polled from the event loop. Every action runs from a call of its
// own, so one that opens a modal window leaves the driver polling inside that window's loop. Each step and
// each failed check is a line of the report; a step whose state never comes, or a message box no step
// waits for, ends the process with exit code 3 after its line.
class EditorDriver : public QObject
{
public:
    using Action = std::function<void()>;
    using State = std::function<bool()>;

    // The report is written line by line, so that a run that dies leaves what it got to.
    explicit EditorDriver(const std::string& reportPath);

    // The steps in order; an empty state holds at once.
    void Step(const std::string& name, Action action, State until = {});
    // A step that waits while a message box it expects shows: the box does not end the run.
    void StepOverBox(const std::string& name, Action action, State until);
    // The last step, whose action ends the editor: the report says "finished" before it runs. A message
    // box shown when it runs is the one it ends the editor through.
    void Last(const std::string& name, Action action);
    // A failed check: a line under the current step; the run goes on.
    void Expect(bool holds, const std::string& what);
    // A line of facts for the test that started the run.
    void Note(const std::string& line);
    // What the current step still waits for, told when it never comes.
    void Waiting(const std::string& what) { m_sWaiting = what; }
    // Starts polling. A first step that waits for a state of the start (a question it asks, the start-up
    // screen) polls at once; a first step with an action acts once the start has ended, the main window
    // enabled and shown.
    void Start();

    // What the editor showed at start-up, as the application's event filter saw it.
    const std::vector<std::string>& SplashTexts() const { return m_SplashTexts; }
    bool StartupScreenShown() const { return m_bStartupScreenShown; }

    // The widget's window made the active one, as a window manager makes the window a user clicks or types
    // into, and waited for until the X server has passed the activation on: seconds on a busy machine,
    // within a generous bound. False when it never became active; the step's state tells what came of that.
    static bool ActivateWindow(QWidget* widget);
    // User input at a widget point ((-1, -1): the widget's centre), through the X server as a mouse sends
    // it: the window activated (a popup takes it as it is), the pointer moved to the point, then the
    // button. Each call returns once the editor has taken the event, a bounded time; a failed check when
    // it never does. The driver polls no step meanwhile.
    static void Click(QWidget* widget, QPoint point = QPoint(-1, -1));
    static void DoubleClick(QWidget* widget, QPoint point);
    static void Press(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton);
    static void MoveTo(QWidget* widget, QPoint point);
    static void Release(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton);
    // A key pressed and released through the X server, once the window that takes the keys (a popup, a
    // modal window, else the window worked in) has the keyboard; a failed check and no key when it never
    // gets it. Returns once the editor has taken the press (the release, for KeyUp).
    static void Key(int key);
    // The window closed as its title bar's close button closes it: activated, then the window manager's
    // request to close sent to it through the server. Returns once the editor has taken the request.
    static void CloseWindow(QWidget* window);
    // A key pressed and held, then let go, the same way.
    static void KeyDown(int key);
    static void KeyUp(int key);
    // The text typed into the open file dialog's name box, then Enter.
    static void AnswerFileDialog(const std::string& name);
    // The shown question's Yes or No button pressed.
    static void AnswerQuestion(bool yes);
    // A main-menu item by its component name.
    static QAction* MenuItem(const char* name);
    // An item of the main window's submenu by its caption; null when none has it.
    static QAction* SubmenuItem(const char* menu, const char* caption);
    // The submenu item chosen with the mouse through the X server, as ChooseMenuItem chooses; a failed
    // check when the submenu has none of that caption.
    void ChooseSubmenuItem(const char* menu, const char* caption);
    // The main-menu item of that component name chosen as a user chooses it with the mouse, through the X
    // server: a click on its menu's title on the menu bar, the pointer rested on each submenu on the way
    // until it opens, and a click on the item. A failed check when a menu never opens.
    static void ChooseMenuItem(const char* name);
    // The menu is up and the X server shows it, so that the keyboard and the pointer go to it.
    static bool MenuShown(const QMenu* menu);
    // Файл > Закрыть on the map in front, which has that caption, then Файл > Открыть: the last step waits
    // for the file dialog.
    void CloseTheMapAndAskForAnother(const std::string& caption);

    // The editor's state as a user reads it off the screen.
    static bool MainWindowReady();
    static bool FileDialogShown();
    static bool MessageBoxShown();
    static std::string MessageBoxText();
    static TQteDocumentWindow* ActiveWindow();
    static QTE_Document* ActiveDocument();
    static std::vector<TQteDocumentWindow*> Windows();
    // The document window's caption, the file name alone (no "*").
    static std::string Caption(TQteDocumentWindow* window);
    // The whole X screen, as the X server shows it.
    static QImage Screen();
    // The picture saved under a per-process name in the temporary folder; its path.
    static std::string SaveScreen(const QImage& image, const char* name);
    // The rectangle of the screen in which the box (world units) is drawn by the viewport: the box's
    // corners through the 2D view's mapping or the 3D camera's projection, clipped to the panel.
    static QRect BoxOnScreen(QTE_Viewport& viewport, const float mins[3], const float maxs[3]);
    // More than one colour on the panel's part of the screen: the view has drawn a frame.
    static bool PanelDrawn(const QImage& screen, QWidget* panel);
    // The widget's part of the screen is what its window paints there, and more than one colour: the
    // window is mapped, nothing covers the widget, and it shows what it holds.
    static bool ShownAsPainted(const QImage& screen, QWidget* widget);
    // A state that holds once every view of the active document window has drawn and the screen stays
    // as it is from one look to the next.
    static State ViewsDrawnAndStill();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DriverStep
    {
        std::string name;
        Action action;
        State until;
        bool overBox = false;
    };

    void Poll();
    static void ChooseMenuAction(QAction* item);
    void Line(const std::string& text);
    [[noreturn]] void Abort(const std::string& why);

    std::ofstream m_Report;
    std::vector<DriverStep> m_Steps;
    size_t m_iStep = 0;
    bool m_bActed = false;
    // The main window has been enabled and shown: the start has ended.
    bool m_bStartEnded = false;
    // Since the current step began; past a generous limit it has failed.
    QElapsedTimer m_StepClock;
    std::string m_sWaiting;
    std::vector<std::string> m_SplashTexts;
    bool m_bStartupScreenShown = false;
    // The modal window up when the last step ran.
    QPointer<QWidget> m_pModalAtEnd;
};

// The run's report file, as the test that starts the driven editor names it in its environment.
const char* QTE_DriverReportPath();
