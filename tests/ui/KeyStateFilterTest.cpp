/*
 * Checks that the installed key-state filter turns Qt key events into down flags in the
 * virtual-key table that QTE_IsKeyDown reads, and that every key is let go when the application
 * turns inactive or a popup menu closes. Each test starts from an empty table with the filter
 * installed and a hidden widget as the events' target, and ends with every filter deleted from the
 * application's children.
 */
#include "ui/KeyStateFilter.h"

#include "core/KeyStates.h"
#include "tests/support/WindowWaits.h"
#include "tests/ui/TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace
{
class KeyStateFilter : public testing::Test
{
protected:
    KeyStateFilter()
    {
        EnsureTestApplication();
        QTE_InstallKeyStateFilter();
        // A second install is part of the setup; the destructor deletes each filter it finds among
        // the application's children, so none outlives the test however many these calls leave.
        QTE_InstallKeyStateFilter();
        // Clears keys an earlier test left down, so each test starts with none.
        QTE_ClearKeyStates();
        widget = std::make_unique<QWidget>();
    }
    ~KeyStateFilter() override
    {
        // The hook goes with the test: the other tests' application has none, as a test's own.
        const QObjectList children = QCoreApplication::instance()->children();
        // The list is a copy taken before the loop, so deleting children does not disturb it;
        // dynamic_cast gives null for other children, and deleting null does nothing.
        for (QObject* child : children)
            delete dynamic_cast<QTE_KeyStateFilter*>(child);
        QTE_ClearKeyStates();
    }

    void Send(QEvent::Type type, int qtKey, quint32 scanCode = 0, bool autoRepeat = false,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, qtKey, modifiers, scanCode, 0, 0, QString(), autoRepeat);
        QCoreApplication::sendEvent(widget.get(), &event);
    }

    std::unique_ptr<QWidget> widget;
};
} // namespace

TEST_F(KeyStateFilter, KeyEventsReachTheTableInVirtualKeyCodes)
{
    Send(QEvent::KeyPress, Qt::Key_Control, 37);
    Send(QEvent::KeyPress, Qt::Key_T, 28);
    EXPECT_TRUE(QTE_IsKeyDown(VK_CONTROL));
    EXPECT_TRUE(QTE_IsKeyDown(VK_LCONTROL));
    EXPECT_TRUE(QTE_IsKeyDown('T'));
    Send(QEvent::KeyRelease, Qt::Key_T, 28);
    EXPECT_FALSE(QTE_IsKeyDown('T'));
    EXPECT_TRUE(QTE_IsKeyDown(VK_CONTROL));
    Send(QEvent::KeyRelease, Qt::Key_Control, 37);
    EXPECT_FALSE(QTE_IsKeyDown(VK_CONTROL));

    Send(QEvent::KeyPress, Qt::Key_5, 84, false, Qt::KeypadModifier);
    EXPECT_TRUE(QTE_IsKeyDown(101));
}

TEST_F(KeyStateFilter, RepeatKeepsTheKeyDown)
{
    Send(QEvent::KeyPress, Qt::Key_W, 25);
    // A release and a press both marked as auto-repeat, as a held key produces, must not clear the
    // key; only the last plain release does.
    Send(QEvent::KeyRelease, Qt::Key_W, 25, true);
    Send(QEvent::KeyPress, Qt::Key_W, 25, true);
    EXPECT_TRUE(QTE_IsKeyDown('W'));
    Send(QEvent::KeyRelease, Qt::Key_W, 25);
    EXPECT_FALSE(QTE_IsKeyDown('W'));
}

TEST_F(KeyStateFilter, LosingFocusLetsEveryKeyGo)
{
    Send(QEvent::KeyPress, Qt::Key_Shift, 62);
    Send(QEvent::KeyPress, Qt::Key_Z, 52);
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &active);
    EXPECT_TRUE(QTE_IsKeyDown('Z'));

    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &inactive);
    EXPECT_FALSE(QTE_IsKeyDown('Z'));
    EXPECT_FALSE(QTE_IsKeyDown(VK_SHIFT));
    EXPECT_FALSE(QTE_IsKeyDown(VK_RSHIFT));
}

// The release of the key that closes a menu can go with the menu's window; a window that is not a popup
// hides without letting the keys go.
TEST_F(KeyStateFilter, AClosingMenuLetsEveryKeyGo)
{
    Send(QEvent::KeyPress, Qt::Key_Shift, 62);
    QWidget other;
    other.show();
    other.hide();
    EXPECT_TRUE(QTE_IsKeyDown(VK_SHIFT));

    QMenu menu;
    menu.addAction("Пункт");
    menu.popup(QPoint(10, 10));
    // Waits for the popup to be exposed, so the Escape reaches a shown menu that closes itself.
    ASSERT_TRUE(WaitForExposed(&menu));
    QTest::keyPress(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(QTE_IsKeyDown(27));
    EXPECT_FALSE(QTE_IsKeyDown(VK_SHIFT));
}
