// Every button of the main window's bars and of the document window's views shows its picture at rest,
// enabled or not, and the chosen tool stands out from the others.
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "tests/ui_screen/ShellScreen.h"
#include "views/DocumentWindow.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

namespace
{
// A 16-pixel picture covers far more than this; a bare button face covers nothing.
constexpr int PICTURE_INK = 30;
// The blue of the view-mode picture's chosen pane.
const QColor MODE_PICTURE_BLUE(0x5A, 0xA0, 0xFF);

class ToolbarPictures : public ShellScreen
{
protected:
    // Each named bar's buttons show ink on screen.
    void ExpectPictures(const std::vector<const char*>& bars, const char* state)
    {
        const QImage shot = ScreenOf(window.get());
        for (const char* bar : bars)
        {
            const std::vector<QToolButton*> buttons = BarButtons(bar);
            EXPECT_FALSE(buttons.empty()) << bar;
            for (QToolButton* button : buttons)
            {
                EXPECT_TRUE(button->isVisible()) << state << ": " << button->objectName().toStdString() << " "
                                                 << SaveScreenshot(shot, "bars_hiding_buttons");
                EXPECT_GE(InkIn(shot, AreaIn(window.get(), button)), PICTURE_INK)
                    << state << ": " << button->objectName().toStdString() << " "
                    << SaveScreenshot(shot, "bars_without_pictures");
            }
        }
    }
    int HighlightIn(const QImage& shot, QWidget* button) const
    {
        return PixelsNear(shot, AreaIn(window.get(), button),
                          QGuiApplication::palette().color(QPalette::Highlight), 8);
    }
};

TEST_F(ToolbarPictures, EveryBarButtonShowsItsPictureWithAndWithoutAMap)
{
    const std::vector<const char*> bars = {"tbOpenFile", "tbSelect", "tbGuiLayout", "tbEditTools"};
    // Without a map most buttons are disabled: their pictures still show, greyed.
    ExpectPictures(bars, "without a map");
    NewMap();
    ExpectPictures(bars, "with a map");
    ChooseRightTab(2);
    ExpectPictures({"tbCompact"}, "compact arrangement");
}

TEST_F(ToolbarPictures, AMarkedToolStandsOutFromItsUnmarkedLook)
{
    NewMap();
    QToolButton* selection = window->m_pToolButtons[0];
    QToolButton* magnify = window->m_pToolButtons[1];
    QToolButton* camera = window->m_pToolButtons[2];
    ASSERT_TRUE(selection->isChecked());
    ASSERT_FALSE(magnify->isChecked());
    const QImage before = ScreenOf(window.get());
    const int buttonArea = selection->width() * selection->height();
    EXPECT_GE(HighlightIn(before, selection), buttonArea / 8) << SaveScreenshot(before, "selection_marked");
    EXPECT_LT(HighlightIn(before, magnify), buttonArea / 20) << SaveScreenshot(before, "selection_marked");

    Click(magnify);
    ASSERT_TRUE(magnify->isChecked());
    const QImage after = ScreenOf(window.get());
    EXPECT_GE(HighlightIn(after, magnify), buttonArea / 8) << SaveScreenshot(after, "magnify_marked");
    const QRect place = AreaIn(window.get(), magnify);
    EXPECT_NE(before.copy(place), after.copy(place));
    // An unmarked tool keeps its plain look, its picture shown.
    EXPECT_FALSE(camera->isChecked());
    EXPECT_LT(HighlightIn(after, camera), buttonArea / 20) << SaveScreenshot(after, "magnify_marked");
    EXPECT_GE(InkIn(after, AreaIn(window.get(), camera)), PICTURE_INK)
        << SaveScreenshot(after, "magnify_marked");
}

TEST_F(ToolbarPictures, EachViewsModeButtonShowsItsPictureBesideItsWholeCaption)
{
    NewMap();
    TQteDocumentWindow* document = window->ActiveDocumentWindow();
    ASSERT_NE(document, nullptr);
    const QImage shot = ScreenOf(document);
    for (QPushButton* mode : document->m_pModeButtons)
    {
        EXPECT_TRUE(mode->isVisible());
        EXPECT_EQ(mode->text(), "Режим");
        EXPECT_GE(PixelsNear(shot, AreaIn(document, mode), MODE_PICTURE_BLUE, 40), 10)
            << mode->objectName().toStdString() << " " << SaveScreenshot(shot, "mode_buttons");
    }
    EXPECT_EQ(Lines(CutTexts(document)), "");
}
} // namespace
