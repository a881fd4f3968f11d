#pragma once

class QWidget;

// A form of the main window opened from another modal window (the settings window, the wizard) belongs
// to that window while it shows: a window manager keeps a window over the window it belongs to, and
// raises that one with it, so the form would otherwise raise the main window over the window it was
// opened from and show among the main window's views. Once it is hidden it belongs to its own owner
// again.
class QTE_ShownFrom
{
public:
    // Null, or the form's own owner, changes nothing.
    QTE_ShownFrom(QWidget* form, QWidget* owner);
    ~QTE_ShownFrom();
    QTE_ShownFrom(const QTE_ShownFrom&) = delete;
    QTE_ShownFrom& operator=(const QTE_ShownFrom&) = delete;

private:
    QWidget* m_pForm;
    QWidget* m_pOwner;
    bool m_bLent;
};
