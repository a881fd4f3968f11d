// The vertex tool and the clipper chosen with the main window's buttons on a new map, the scale form run
// by E and answered as a user answers it.
#include "ui/QteScaleForm.h"

#include "document/BrushObject.h"
#include "document/Document.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/ScriptedCursor.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "views/DocumentWindow.h"
#include "views/GLPanel.h"
#include "views/Viewport.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace
{
// Treats a pixel as blue only when its blue channel is above 200 and both red and green are below
// 60. For example, (20, 30, 230) passes, while (80, 0, 255) fails on red.
bool Blue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60;
}

// Each test starts on a new map holding one selected cube, with corners (0,0,0) and (64,64,64),
// and with the XY view's zoom and pan fixed so that pixels can be computed from world points.
class ScaleFormTest : public MainWindowFixture
{
protected:
    ScaleFormTest()
    {
        AddGame("Half-Life");
        documentWindow = window->miCreateNewClick();
        document = documentWindow->m_pDocument.get();
        cube = MapDocumentFixture::AddBox(document, Vector(0, 0, 0), Vector(64, 64, 64));
        cube->m_bSelected = true;
        document->m_Selection.push_back(cube);
        // Zoom 1 with the origin at the panel's centre.
        XY().m_fZoom = 1.0f;
        QWidget* panel = documentWindow->m_pPanels[QTE_Viewport::VIEW_XY];
        XY().m_fPanX = -panel->width() / 2.0f;
        XY().m_fPanY = panel->height() / 2.0f;
    }

    QTE_Viewport& XY() { return *documentWindow->m_pViewports[QTE_Viewport::VIEW_XY]; }
    // Takes the point's two coordinates on the view's axes, passes them through WorldToScreen, and
    // rounds each to the nearest pixel. A screenshot can then be read at a given world position.
    QPoint Pixel(const Vector& world)
    {
        Vector point(world[XY().m_iAxisX], world[XY().m_iAxisY], 0.0f);
        XY().WorldToScreen(point);
        return QPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
    }
    void ClickButton(const char* name)
    {
        QTest::mouseClick(window->findChild<QToolButton*>(name), Qt::LeftButton);
    }
    // Keys reach the tool through the view under the cursor: its corner, away from the cube.
    void Key(Qt::Key key)
    {
        QWidget* panel = documentWindow->m_pPanels[QTE_Viewport::VIEW_XY];
        const QPoint screen = panel->mapToGlobal(QPoint(4, 4));
        cursor.x = screen.x();
        cursor.y = screen.y();
        cursor.widget = panel;
        // The frame the heartbeat draws once the cursor is over the view tells the tool its view.
        XY().Redraw();
        // Keys go to the focus widget, else to the active window, as the platform sends them.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), key);
    }
    // Finds a handle by exact position with a linear scan and returns -1 when there is none.
    // Callers assert a non-negative index before they index with it.
    int VertexAt(const Vector& point) const
    {
        for (uint32_t i = 0; i < cube->m_VertexHandles.count; ++i)
            if (cube->m_VertexHandles[i].m_vPosition == point)
                return static_cast<int>(i);
        return -1;
    }
    static void TypeFactor(const char* text)
    {
        // Ctrl+A selects whatever the spin box already holds, so the typed text replaces the value
        // instead of being added to it.
        qteScaleForm->seScaleValue->setFocus();
        QTest::keyClick(qteScaleForm->seScaleValue, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(qteScaleForm->seScaleValue, text);
    }

    ScriptedQuestions prompts;
    ScriptedCursor cursor;
    TQteScaleForm form{window.get()};
    TQteDocumentWindow* documentWindow = nullptr;
    QTE_Document* document = nullptr;
    QTE_BrushObject* cube = nullptr;
};
} // namespace

// Selects the two corners at x=0 and x=64, whose midpoint is x=32. A factor of 2 puts them at
// 32-64=-32 and 32+64=96, and the test expects both the blue preview and the final positions
// there.
TEST_F(ScaleFormTest, EPreviewsTheFactorInBlueWhileTheFormIsUpAndOkScalesAboutTheMidpoint)
{
    ClickButton("btVertexTool");
    ASSERT_EQ(documentWindow->ActiveToolId(), 5);
    const int a = VertexAt(Vector(0, 0, 0));
    const int b = VertexAt(Vector(64, 0, 0));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    cube->m_VertexHandles[a].m_bSelected = true;
    cube->m_VertexHandles[b].m_bSelected = true;

    // The screenshot has to be taken inside the modal callback, while the form is still up. The
    // form is already closed by the time Key returns and the pixels are checked.
    QImage preview;
    WhenModalShown(
        [&](QWidget* modal)
        {
            EXPECT_EQ(modal, qteScaleForm);
            TypeFactor("2");
            XY().Redraw();
            preview = ScreenshotOf(documentWindow->m_pPanels[QTE_Viewport::VIEW_XY]);
            QTest::mouseClick(qteScaleForm->btOk, Qt::LeftButton);
        });
    Key(Qt::Key_E);
    ASSERT_FALSE(preview.isNull());
    for (const Vector& expected : {Vector(-32, 0, 0), Vector(96, 0, 0)})
        EXPECT_TRUE(Blue(preview.pixel(Pixel(expected))))
            << expected.x << " " << SaveScreenshot(preview, "scale_preview");
    EXPECT_EQ(cube->m_VertexHandles[a].m_vPosition, Vector(-32, 0, 0));
    EXPECT_EQ(cube->m_VertexHandles[b].m_vPosition, Vector(96, 0, 0));

    // The form once closed, the preview is gone.
    XY().Redraw();
    const QImage after = ScreenshotOf(documentWindow->m_pPanels[QTE_Viewport::VIEW_XY]);
    // -32 is the scaled corner's own position. Once the form is closed that pixel must not be
    // blue: a corner is still drawn there, but no longer as a preview.
    EXPECT_FALSE(Blue(after.pixel(Pixel(Vector(-32, 0, 0))))) << "the corner itself shows, not its preview";
}

TEST_F(ScaleFormTest, CancelAfterTryingValuesChangesNothingAndEnterKeepsTheCornersAndMarksTheSelectButton)
{
    ClickButton("btVertexTool");
    cube->m_VertexHandles[VertexAt(Vector(0, 0, 0))].m_bSelected = true;
    cube->m_VertexHandles[VertexAt(Vector(64, 64, 64))].m_bSelected = true;
    // The handle is moved from (64,64,64) to (80,64,64). The following line applies it, so that
    // m_Bounds reflects the move before the test records it as the expected maximum.
    cube->m_VertexHandles[VertexAt(Vector(64, 64, 64))].m_vPosition = Vector(80, 64, 64);
    cube->ApplyVertexHandles();
    const Vector moved = cube->m_Bounds.maxs;

    WhenModalShown(
        [&](QWidget*)
        {
            // Two factors are typed in turn, each replacing the last. Cancel must discard both,
            // and the bounds must stay exactly as they were before E.
            TypeFactor("3");
            TypeFactor("0.5");
            QTest::mouseClick(qteScaleForm->btCancel, Qt::LeftButton);
        });
    Key(Qt::Key_E);
    EXPECT_EQ(cube->m_Bounds.maxs, moved);
    EXPECT_EQ(cube->m_Bounds.mins, Vector(0, 0, 0));

    // The main window is active again once the form is closed, as the window manager makes it.
    QApplication::setActiveWindow(window.get());
    Key(Qt::Key_Return);
    EXPECT_EQ(documentWindow->ActiveToolId(), 1);
    EXPECT_TRUE(window->findChild<QToolButton*>("btSelectionTool")->isChecked());
    EXPECT_FALSE(window->findChild<QToolButton*>("btVertexTool")->isChecked());
    EXPECT_EQ(cube->m_Bounds.maxs, moved);
}

TEST_F(ScaleFormTest, AFactorOfZeroIsRefusedLikeAnyInvalidEntry)
{
    ClickButton("btVertexTool");
    const int a = VertexAt(Vector(0, 0, 0));
    const int b = VertexAt(Vector(64, 0, 0));
    cube->m_VertexHandles[a].m_bSelected = true;
    cube->m_VertexHandles[b].m_bSelected = true;
    // Exact zero, zero written with decimals, 0.0001, a lone minus sign and a letter are each
    // expected to leave the spin box at 1.0 after OK, and neither selected vertex may move.
    for (const char* typed : {"0", "0.000", "0.0001", "-", "x"})
    {
        SCOPED_TRACE(typed);
        double shown = -1.0;
        WhenModalShown(
            [&](QWidget*)
            {
                TypeFactor(typed);
                QTest::mouseClick(qteScaleForm->btOk, Qt::LeftButton);
                shown = qteScaleForm->seScaleValue->value();
            });
        // The main window is made active again on every round, so that Key's fallback target is
        // the main window and the next E reaches the tool.
        QApplication::setActiveWindow(window.get());
        Key(Qt::Key_E);
        EXPECT_EQ(shown, 1.0);
        EXPECT_EQ(cube->m_VertexHandles[a].m_vPosition, Vector(0, 0, 0));
        EXPECT_EQ(cube->m_VertexHandles[b].m_vPosition, Vector(64, 0, 0));
    }
    // The arrow stops at the smallest factor above 0.
    WhenModalShown(
        [&](QWidget*)
        {
            TypeFactor("0.05");
            // Pressing Down from 0.05 must not reach zero or go below it. Cancel then leaves the
            // cube untouched.
            QTest::keyClick(qteScaleForm->seScaleValue, Qt::Key_Down);
            EXPECT_GT(qteScaleForm->seScaleValue->value(), 0.0);
            QTest::mouseClick(qteScaleForm->btCancel, Qt::LeftButton);
        });
    QApplication::setActiveWindow(window.get());
    Key(Qt::Key_E);
}

// While the clip tool is active the cube's m_bVisible is false. Escape must restore it and return
// the tool id to 1, the same id that the Cancel test sees alongside the checked btSelectionTool.
TEST_F(ScaleFormTest, TheClipButtonHidesTheSelectionAndEscReturnsToTheSelectTool)
{
    ClickButton("btClipTool");
    EXPECT_EQ(documentWindow->ActiveToolId(), 6);
    EXPECT_FALSE(cube->m_bVisible);
    Key(Qt::Key_Escape);
    EXPECT_EQ(documentWindow->ActiveToolId(), 1);
    EXPECT_TRUE(cube->m_bVisible);
}
