#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Keeps every modal box, question and form over the editor's stay-on-top windows (the terrain editor,
// the face texture window, the console, ...). A window manager keeps a window that asks to stay on top
// over every ordinary window, a modal one owned by the main window included, and keeps a window over the
// window it belongs to. So a modal window shown while a stay-on-top window shows belongs, while it shows,
// to the stay-on-top window shown or activated last; once hidden it belongs to its own owner again. The
// stay-on-top windows themselves stay as they are.
class QTE_ModalOverStayOnTop : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The stay-on-top window shown or activated last that still shows, other than the modal window and
    // the windows it already belongs to; null when none shows.
    QWidget* TopmostOtherThan(QWidget* modal) const;
    void Showing(QWidget* window);
    void Hidden(QWidget* window);

    // The stay-on-top windows in the order they were last shown or activated, the last one last.
    QList<QPointer<QWidget>> m_Raised;
    // A modal window lent to a stay-on-top window while it shows, with the window it belonged to.
    struct Lent
    {
        QPointer<QWidget> modal;
        QPointer<QWindow> owner;
    };
    QList<Lent> m_Lent;
};

// Installs one filter on the application object (made before this is called); a second call does
// nothing.
void QTE_InstallModalOverStayOnTop();
