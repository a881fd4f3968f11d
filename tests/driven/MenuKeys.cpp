/*
 * Lets a held X server key go as soon as the given menu receives a press of the matching Qt key.
 * Each call installs one application-wide event filter, owned by the application. The filter
 * removes itself after its first match.
 */
#include "tests/driven/MenuKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace
{
class ReleaseWhileClosing : public QObject
{
public:
    ReleaseWhileClosing(QMenu* menu, ServerKey key, int qtKey) : m_pMenu(menu), m_Key(key), m_iQtKey(qtKey)
    {
        // Goes with the application.
        setParent(qApp);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pMenu && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == m_iQtKey)
        {
            // The filter is removed before the release, so later presses pass through untouched.
            // Returning false still hands the press on to the menu.
            qApp->removeEventFilter(this);
            ReleaseServerKey(m_Key);
        }
        return false;
    }

private:
    QMenu* m_pMenu;
    ServerKey m_Key;
    int m_iQtKey;
};
} // namespace

void ReleaseWhenTheMenuTakesThePress(QMenu* menu, ServerKey key, int qtKey)
{
    new ReleaseWhileClosing(menu, key, qtKey);
}
