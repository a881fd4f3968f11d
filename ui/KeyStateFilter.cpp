#include "ui/KeyStateFilter.h"

#include "core/KeyStates.h"
#include "engine/QtVirtualKeys.h"
#include "ui/ServerKeyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <bitset>

bool QTE_KeyStateFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keyboard's repeat sends a release before each repeated press: the key is still down.
        if (event->type() == QEvent::KeyRelease && key->isAutoRepeat())
            break;
        const uint8_t code = QTE_VirtualKeyOfEvent(*key);
        if (event->type() == QEvent::KeyPress)
        {
            LetGoOfKeysUpOnTheKeyboard(key->timestamp());
            m_KeyboardCodes[code] = key->nativeVirtualKey() != 0 ? key->nativeScanCode() : 0;
            m_PressTimes[code] = key->timestamp();
        }
        QTE_SetKeyDown(code, event->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::MouseButtonPress:
        LetGoOfKeysUpOnTheKeyboard(static_cast<QMouseEvent*>(event)->timestamp());
        break;
    case QEvent::Hide:
        // A popup takes the keyboard while it shows. The key that closes it can leave with it: its
        // release goes to the gone popup and never reaches the application, and a key the table still
        // held would keep every chord from matching, in every map.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
            QTE_ClearKeyStates();
        break;
    case QEvent::ApplicationStateChange:
        if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
            QTE_ClearKeyStates();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

namespace
{
// A release may still be on its way behind the event being handled (xdotool's Ctrl+T lets go of both
// keys at once); a key pressed this long before the event and up on the keyboard has lost its release.
constexpr quint64 RELEASE_ON_ITS_WAY_MS = 500;
} // namespace

void QTE_KeyStateFilter::LetGoOfKeysUpOnTheKeyboard(quint64 timestamp)
{
    if (timestamp == m_LastChecked)
        return;
    m_LastChecked = timestamp;
    uint8_t stale[256];
    int staleCount = 0;
    for (int code = 1; code < 256; ++code)
    {
        if (m_KeyboardCodes[code] != 0 && QTE_IsKeyDown(static_cast<uint8_t>(code)) &&
            timestamp > m_PressTimes[code] + RELEASE_ON_ITS_WAY_MS)
            stale[staleCount++] = static_cast<uint8_t>(code);
    }
    std::bitset<256> keyboard;
    if (staleCount == 0 || !QTE_ReadServerKeyboard(keyboard))
        return;
    for (int i = 0; i < staleCount; ++i)
    {
        const uint8_t code = stale[i];
        const uint32_t keyboardCode = m_KeyboardCodes[code];
        if (keyboardCode >= keyboard.size() || keyboard[keyboardCode])
            continue;
        m_KeyboardCodes[code] = 0;
        QTE_SetKeyDown(code, false);
    }
}

void QTE_InstallKeyStateFilter()
{
    // Goes with the application object, which owns it.
    static QPointer<QTE_KeyStateFilter> installed;
    if (installed)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    installed = new QTE_KeyStateFilter(application);
    application->installEventFilter(installed);
}
