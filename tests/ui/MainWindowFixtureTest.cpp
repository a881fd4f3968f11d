// What a test of the main window leaves to the next test in the same process.
#include "core/KeyStates.h"
#include "tests/ui/MapInMainWindow.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{
// A test's fixture with a map open, made and ended inside another test.
class MapTest : public MapInMainWindow
{
public:
    void TestBody() override {}

    // Ctrl pressed over the map and let go while another window has the keyboard: the map never sees
    // the release.
    void CtrlLetGoInAnotherWindow()
    {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyPress(focus, Qt::Key_Control, Qt::ControlModifier);
        QWidget other;
        other.show();
        QTest::keyRelease(&other, Qt::Key_Control);
    }
};
} // namespace

TEST(MainWindowTestEnd, AKeyTheMapSawPressedButNotLetGoIsUpForTheNextTest)
{
    {
        MapTest test;
        test.CtrlLetGoInAnotherWindow();
        ASSERT_TRUE(QTE_IsKeyDown(VK_CONTROL)) << "the map saw the press and not the release";
    }
    EXPECT_FALSE(QTE_IsKeyDown(VK_CONTROL));
}
