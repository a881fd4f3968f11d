#pragma once

#include <QObject>

#include <cstdint>

// The application-wide key hook: every key event of the application updates the key-state table
// (core/KeyStates.h) in virtual-key codes. The table is emptied when the application loses focus or a
// popup (a menu) closes, and before each key or button press a key it has held for a while is let go
// once the keyboard itself no longer holds it: a release the application never received (it went to
// another window, to a gone popup, or to a window a form was blocking) must not leave a key down for
// every later chord. It never consumes an event.
class QTE_KeyStateFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lets go of the keys the table holds that the keyboard no longer holds; once for the event of the
    // given time, which reaches the filter again for each widget it is passed on to.
    void LetGoOfKeysUpOnTheKeyboard(quint64 timestamp);

    // The keyboard's own code of each virtual key pressed through the window system; 0 for a key
    // whose press carried none (a synthetic event), which is left to its own release.
    uint32_t m_KeyboardCodes[256] = {};
    // The window system's time of each key's last press.
    quint64 m_PressTimes[256] = {};
    quint64 m_LastChecked = 0;
};

// Installs one filter on the application object (made before this is called); a second call does
// nothing.
void QTE_InstallKeyStateFilter();
