/*
 * Checks the program's own controls by driving them with Qt Test and reading their pixels. It
 * covers the angle dial's geometry functions, dragging and setting its needle, the colour swatch
 * against recorded colour prompts, the rich edit's background and the dark style's palette.
 * Controls are children of a shown 64 × 64 window. StyleScope restores the application's style and
 * palette, which are global, so a test that changes them leaves later tests unaffected.
 */
#include "ui/CarbonStyle.h"
#include "ui/QTEAngleEdit.h"
#include "ui/QTEColorEdit.h"
#include "ui/RichEditStyleFix.h"

#include "tests/support/RecordedPrompts.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/TestApplication.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace
{
bool IsLight(QRgb pixel)
{
    // Each channel must exceed 200. The probes below count on the needle's pixels passing this
    // test and the dial's other pixels failing it.
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

// The needle, two pixels wide, passes through the 3 x 3 pixels around the point.
bool NeedleNear(const QImage& shot, const QPoint& point)
{
    // A 3 × 3 search around the point allows for rounding in where the needle's pixels land.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (IsLight(shot.pixel(point + QPoint(dx, dy))))
                return true;
    return false;
}

// The point halfway along the needle of a 32 x 32 dial for an angle; (16, 16) is its centre.
QPoint HalfwayAlong(int angle)
{
    // Example: angle 90 gives cos 0 and sin 1, so the point is (16, 8); angle 0 gives (24, 16). Y
    // is subtracted because screen y grows downward.
    const double radians = angle * std::numbers::pi / 180.0;
    return QPoint(16 + static_cast<int>(std::lround(8 * std::cos(radians))),
                  16 - static_cast<int>(std::lround(8 * std::sin(radians))));
}

class OwnControls : public ::testing::Test, WithTestApplication
{
protected:
    OwnControls()
    {
        window.resize(64, 64);
        window.show();
    }
    QWidget window;
};

// Puts the application's style and palette back after a test that applies "Carbon".
class StyleScope
{
public:
    // The style is kept by name, because QApplication::setStyle takes ownership of a style and
    // deletes the previous one, so a kept pointer would dangle.
    StyleScope() : m_styleName(QApplication::style()->name()), m_palette(QApplication::palette()) {}
    ~StyleScope()
    {
        // A new style is made from the saved name, and the saved palette is set after it, since
        // setting a style can change the palette.
        QApplication::setStyle(QStyleFactory::create(m_styleName));
        QApplication::setPalette(m_palette);
    }

private:
    QString m_styleName;
    QPalette m_palette;
};
} // namespace

TEST(AngleDialGeometry, AnglesAndNeedleEndsOfA32By32Dial)
{
    struct Row
    {
        QPoint mouse;
        int angle;
        QPoint needleEnd;
    };
    const QRect client(0, 0, 32, 32);
    // Each row holds a mouse point, the angle read from it and the needle's end. Example: the
    // mouse at (24, 8) is 8 right of and 8 above the centre, so the angle is 45. The end is 16 +
    // 16·cos 45 ≈ 27.3 and 16 − 11.3 ≈ 4.7, cut to (27, 4). For (1, 17) the angle comes out about
    // −176.2, then 360 is added and it rounds to 184.
    const std::vector<Row> rows = {
        {{30, 16}, 0, {32, 16}},
        {{16, 2}, 90, {16, 0}},
        // cos and sin of 180 and 270 degrees come out a hair below zero: the cut takes the pixel before.
        {{2, 16}, 180, {0, 15}},
        {{16, 30}, 270, {15, 32}},
        {{24, 8}, 45, {27, 4}},
        {{8, 24}, 225, {4, 27}},
        // Below the centre line the angle comes out negative and is brought into 0..359.
        {{17, 16}, 0, {32, 16}},
        {{1, 17}, 184, {0, 17}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.angle);
        EXPECT_EQ(QTE_DialAngleAt(client, row.mouse), row.angle);
        EXPECT_EQ(QTE_DialNeedleEnd(client, row.angle), row.needleEnd);
    }
}

TEST_F(OwnControls, DraggingTheDialFromItsCentrePointsTheNeedleAtTheMouse)
{
    TQTEAngleEdit dial(&window);
    dial.setGeometry(10, 10, 32, 32);
    dial.show();
    // Records each angle the change callback reports, in order.
    std::vector<int> changes;
    dial.SetOnChange([&](TQTEAngleEdit* sender) { changes.push_back(sender->Angle()); });

    struct Drag
    {
        const char* name;
        QPoint to;
        int angle;
    };
    const std::vector<Drag> drags = {
        {"right", {31, 16}, 0}, {"up", {16, 1}, 90}, {"left", {1, 16}, 180}, {"down", {16, 31}, 270}};
    for (const Drag& drag : drags)
    {
        SCOPED_TRACE(drag.name);
        changes.clear();
        // Every drag starts at the centre (16, 16), so the angle depends only on the point the
        // drag ends at.
        QTest::mousePress(&dial, Qt::LeftButton, {}, QPoint(16, 16));
        QTest::mouseMove(&dial, drag.to);
        QTest::mouseRelease(&dial, Qt::LeftButton, {}, drag.to);
        EXPECT_EQ(dial.Angle(), drag.angle);
        // ASSERT and not EXPECT, because back() on an empty vector would be undefined.
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back(), drag.angle);

        const QImage shot = ScreenshotOf(&dial);
        // All four probes are read, so the needle must show at the dragged angle and nowhere else.
        for (int other : {0, 90, 180, 270})
        {
            const QPoint probe = HalfwayAlong(other);
            EXPECT_EQ(NeedleNear(shot, probe), other == drag.angle)
                << "needle at " << other << " for " << drag.name << ", see " << SaveScreenshot(shot, "dial");
        }
    }

    // A move without the button held changes nothing.
    changes.clear();
    // The last drag left the angle at 270, and a move to the 0 position with no button held must
    // keep it there.
    QTest::mouseMove(&dial, QPoint(31, 16));
    EXPECT_EQ(dial.Angle(), 270);
    EXPECT_TRUE(changes.empty());
}

TEST_F(OwnControls, SettingTheAngleRepaintsWithoutAChangeEvent)
{
    TQTEAngleEdit dial(&window);
    dial.setGeometry(10, 10, 32, 32);
    dial.show();
    int changes = 0;
    dial.SetOnChange([&](TQTEAngleEdit*) { ++changes; });
    dial.SetAngle(180);
    EXPECT_EQ(dial.Angle(), 180);
    const QImage shot = ScreenshotOf(&dial);
    EXPECT_TRUE(NeedleNear(shot, HalfwayAlong(180))) << SaveScreenshot(shot, "dial_set");
    EXPECT_FALSE(NeedleNear(shot, HalfwayAlong(0)));
    EXPECT_EQ(changes, 0);
}

TEST_F(OwnControls, SwatchTakesAConfirmedColourOnceAndKeepsItsOwnOnCancel)
{
    RecordedPrompts prompts;
    TQTEColorEdit swatch(&window);
    swatch.move(4, 4);
    swatch.show();
    // The swatch sizes itself; the corners at (0, 0) and (120, 20) are the edges of this 121 × 21
    // box.
    EXPECT_EQ(swatch.size(), QSize(121, 21));
    std::vector<QColor> changes;
    swatch.SetOnChange([&](TQTEColorEdit* sender) { changes.push_back(sender->SelectedColor()); });
    // The expected counts start from zero here, so setting the colour from code must not call the
    // change callback.
    swatch.SetSelectedColor(QColor(0, 0, 255));

    struct Click
    {
        const char* name;
        std::optional<uint32_t> answer;
        QColor after;
        size_t changes;
    };
    // The colour answer is read as 0xRRGGBB. A cancel (nullopt) keeps the colour already confirmed
    // and adds no change, so the count stays 1.
    const std::vector<Click> clicks = {{"confirm", 0x20C040, QColor(0x20, 0xC0, 0x40), 1},
                                       {"cancel", std::nullopt, QColor(0x20, 0xC0, 0x40), 1}};
    for (const Click& click : clicks)
    {
        SCOPED_TRACE(click.name);
        // One recorded answer is queued for each click, and that click's colour prompt takes it.
        prompts.colourAnswers.push_back(click.answer);
        QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(60, 10));
        EXPECT_EQ(swatch.SelectedColor(), click.after);
        EXPECT_EQ(changes.size(), click.changes);
        const QImage shot = ScreenshotOf(&swatch);
        EXPECT_EQ(QColor(shot.pixel(60, 10)), click.after) << SaveScreenshot(shot, "swatch");
        EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::black));
        EXPECT_EQ(QColor(shot.pixel(120, 20)), QColor(Qt::black));
    }
    // Two clicks opened two dialogs, the cancelled one included.
    EXPECT_EQ(prompts.colourDialogs, 2);
}

TEST_F(OwnControls, RichEditBackgroundIsTheEditColourUnderCarbonOnly)
{
    // The scope is created first, so it restores the style after the Carbon style applied below.
    StyleScope style;
    ApplyRichEditStyleFix();
    QTextEdit edit(&window);
    edit.setGeometry(0, 0, 64, 64);
    edit.show();

    // Before Carbon is applied, the background asked for is the one painted.
    QTE_SetRichEditBackground(&edit, Qt::red);
    QImage shot = ScreenshotOf(edit.viewport());
    EXPECT_EQ(QColor(shot.pixel(20, 20)), QColor(Qt::red)) << SaveScreenshot(shot, "rich_edit_plain");

    QTE_ApplyCarbonStyle();
    ASSERT_TRUE(QTE_CarbonStyleActive());
    // Under Carbon the viewport shows the palette's Base colour in place of the red asked for.
    const QColor editColour = QApplication::palette().color(QPalette::Base);
    EXPECT_NE(editColour, QColor(Qt::red));
    QTE_SetRichEditBackground(&edit, Qt::red);
    shot = ScreenshotOf(edit.viewport());
    EXPECT_EQ(QColor(shot.pixel(20, 20)), editColour) << SaveScreenshot(shot, "rich_edit_carbon");
}

TEST_F(OwnControls, CarbonIsFusionWithADarkPalette)
{
    StyleScope style;
    QTE_ApplyCarbonStyle();
    // The name is compared in lower case, so the check does not depend on how the style spells it.
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    const QPalette palette = QApplication::palette();
    // QColor lightness runs from 0 to 255. Window must be dark, Base darker still, and text light.
    EXPECT_LT(palette.color(QPalette::Window).lightness(), 80);
    EXPECT_LT(palette.color(QPalette::Base).lightness(), palette.color(QPalette::Window).lightness());
    EXPECT_GT(palette.color(QPalette::WindowText).lightness(), 180);
}
