#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

class QTimer;

// Input that may change what the editor shows (a key, a button, the wheel, the pointer moved) and a window
// shown, restored or activated: what wakes the resting beats and the views' heartbeat.
bool QTE_EventMayChangeWhatIsShown(QEvent::Type type);

// A GUI-thread timer that beats only while its owner has something to do, so that an idle editor is not
// woken for nothing: each beat answers whether another is wanted, and a beat that wants none lets the
// timer rest until its owner wakes it (a change it may have to show: the user's input, a document
// changed, the pointer over a panel it follows).
class QTE_RestingBeat : public QObject
{
public:
    // The first beat comes one interval after the making.
    QTE_RestingBeat(QObject* parent, const char* name, int intervalMs, std::function<bool()> beat);

    // The next beat comes within one interval; one that is coming already is not put off.
    void Wake();
    bool Beating() const;
    int Interval() const;

private:
    QTimer* m_pTimer;
    std::function<bool()> m_Beat;
};
