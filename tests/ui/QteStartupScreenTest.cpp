/*
 * Drives the startup screen as a modal dialog: each test scripts the user's clicks with
 * WhenModalShown, then calls exec, which returns once the screen closes. The fixture empties the
 * recent-files list before and after each test. It replaces the three command hooks with recorders
 * that note whether the screen was still visible. It forces the show-again option on for the
 * test's duration. ScriptedYesNo records each question and answers from a queue. Double-clicking a
 * recent map either asks about a missing file while the screen stays, or closes the screen and
 * hands the file to the opening loader.
 */
#include "ui/QteStartupScreen.h"

#include "core/EditorOptions.h"
#include "persistence/RecentFiles.h"
#include "tests/support/FakeOpeningLoader.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/support/TempDir.h"
#include "tests/support/ValueScope.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/TestApplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace
{
// Yes/no questions answered from a script, in order; with none left the answer is no.
struct ScriptedYesNo : RecordedPrompts
{
    // Each question is stored as "caption: text", so one comparison checks both.
    std::vector<std::string> questions;
    std::deque<bool> answers;

    bool AskQuestion(const char* text, const char* caption) override
    {
        questions.push_back(std::string(caption) + ": " + text);
        // An empty queue answers no, so a test that scripts nothing never confirms a question.
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class StartupScreen : public ::testing::Test, public WithTestApplication
{
protected:
    StartupScreen()
    {
        // The list shows only the maps the test adds.
        QTE_ClearRecentFiles();
        // The hooks stand in for the screen's real commands; each only records its name.
        screen.m_CreateNewMap = [this] { Ran("new"); };
        screen.m_OpenMap = [this] { Ran("open"); };
        screen.m_SetupEditor = [this] { Ran("setup"); };
    }
    ~StartupScreen() override { QTE_ClearRecentFiles(); }

    // Commands must find the screen closed.
    void Ran(const char* command)
    {
        // A command run before the screen hides gets the " while shown" suffix, which makes the
        // command checks fail.
        commands.push_back(std::string(command) + (screen.isVisible() ? " while shown" : ""));
    }

    // Double-clicks the list's entry as the user does.
    void DoubleClick(int row)
    {
        const QRect place = screen.lbMRU->visualItemRect(screen.lbMRU->item(row));
        // The single click makes the entry current first, as a real press would. A double click
        // with nothing chosen does nothing, as a later test checks.
        QTest::mouseClick(screen.lbMRU->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(screen.lbMRU->viewport(), Qt::LeftButton, {}, place.center());
    }

    // Declared before screen, so the option is already true when the screen is built. It is
    // destroyed after the screen, restoring the old value only once the screen is gone.
    ValueScope<bool> option{EditorOptions.m_bShowStartupScreen, true};
    TQteStartupScreen screen;
    ScriptedYesNo prompts;
    std::vector<std::string> commands;
    TempDir dir;
    FakeOpeningLoader opening;
};

TEST_F(StartupScreen, ABorderlessScreenOfTheChoicesAndTheRecentMapsNewestFirst)
{
    // Entries added later are listed first, so the second call's path ends up at row 0.
    QTE_AddMRU("/maps/old.tqm", 1);
    // The path holds Cyrillic, a space and an ampersand, and must appear unchanged in the list
    // item.
    QTE_AddMRU("/maps/Карта & co.tqm", 1);
    screen.show();
    EXPECT_EQ(qteStartupScreen, &screen);
    EXPECT_TRUE(screen.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(screen.size(), QSize(512, 394));
    EXPECT_EQ(screen.lbChooseAction->text(), "Выберите действие:");
    EXPECT_EQ(screen.lbChooseAction->font().pixelSize(), 24);
    EXPECT_EQ(screen.btCreateNewMap->text(), "Создать новую карту");
    EXPECT_EQ(screen.btCreateNewMap->geometry(), QRect(8, 88, 145, 25));
    EXPECT_EQ(screen.btLoadOldMap->text(), "Открыть карту(TQM)");
    EXPECT_EQ(screen.btSetupEditor->text(), "Настроить редактор");
    EXPECT_EQ(screen.lbRecentMaps->text(), "Прошлые карты(двойной щелчок для открытия):");
    EXPECT_EQ(screen.lbMRU->geometry(), QRect(8, 208, 496, 145));
    EXPECT_TRUE(screen.cbShowThisAgain->isChecked());
    EXPECT_EQ(screen.lbShowThisAgain->text(),
              " Показывать это окно при запуске(включить показ можно также через опции)");
    EXPECT_EQ(screen.btClosewindow->text(), "Закрыть");
    EXPECT_EQ(screen.btClosewindow->geometry(), QRect(432, 359, 72, 25));
    ASSERT_EQ(screen.lbMRU->count(), 2);
    EXPECT_EQ(screen.lbMRU->item(0)->text(), "/maps/Карта & co.tqm");
    EXPECT_EQ(screen.lbMRU->item(1)->text(), "/maps/old.tqm");

    // White texts on the dark backdrop: the heading's box holds both.
    const QImage shot = ScreenshotOf(&screen);
    const QRect heading = screen.lbChooseAction->geometry();
    int white = 0, dark = 0;
    for (int y = heading.top(); y <= heading.bottom(); ++y)
        for (int x = heading.left(); x <= heading.right(); ++x)
        {
            const QColor pixel = shot.pixelColor(x, y);
            // Lightness above 200 counts as text and below 60 as backdrop. More dark than white
            // pixels in the heading's box shows white text on a dark fill, not a white box.
            white += pixel.lightness() > 200;
            dark += pixel.lightness() < 60;
        }
    EXPECT_GT(white, 20) << SaveScreenshot(shot, "startup_screen");
    EXPECT_GT(dark, white) << SaveScreenshot(shot, "startup_screen");
}

TEST_F(StartupScreen, UncheckedAndClosedItStaysAwayAtTheNextStart)
{
    WhenModalShown(
        [&](QWidget* modal)
        {
            ASSERT_EQ(modal, &screen);
            // The click unticks the box. Closing through the close button then writes the unticked
            // state to EditorOptions.
            QTest::mouseClick(screen.cbShowThisAgain, Qt::LeftButton);
            QTest::mouseClick(screen.btClosewindow, Qt::LeftButton);
        });
    screen.exec();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_FALSE(EditorOptions.m_bShowStartupScreen);
    // Closing runs none of the three commands.
    EXPECT_TRUE(commands.empty());

    // Checked again, it shows again.
    WhenModalShown(
        [&](QWidget*)
        {
            QTest::mouseClick(screen.cbShowThisAgain, Qt::LeftButton);
            // Escape closes the dialog instead of the close button, and the re-ticked box is still
            // written back to the option.
            QTest::keyClick(&screen, Qt::Key_Escape);
        });
    screen.exec();
    EXPECT_TRUE(EditorOptions.m_bShowStartupScreen);
}

TEST_F(StartupScreen, EachButtonClosesTheScreenThenRunsItsCommand)
{
    const std::vector<std::pair<QPushButton*, std::string>> buttons = {
        {screen.btCreateNewMap, "new"}, {screen.btLoadOldMap, "open"}, {screen.btSetupEditor, "setup"}};
    for (const auto& [pushButton, command] : buttons)
    {
        SCOPED_TRACE(command);
        commands.clear();
        // Structured bindings cannot be captured by a lambda before C++20, so the pointer is
        // copied into a local first.
        QPushButton* button = pushButton;
        WhenModalShown([button](QWidget*) { QTest::mouseClick(button, Qt::LeftButton); });
        screen.exec();
        // Exactly one entry without the suffix: the screen had hidden before its command ran.
        EXPECT_EQ(commands, std::vector<std::string>{command});
    }
}

TEST_F(StartupScreen, ADeletedMapIsSaidAndLeavesTheListOnYesWhileTheScreenStays)
{
    dir.write("kept.tqm", "map");
    QTE_AddMRU(dir.file("kept.tqm").c_str(), 1);
    QTE_AddMRU(dir.file("gone.tqm").c_str(), 1);
    // The first double click on the missing file is answered no, the second yes.
    prompts.answers = {false, true};
    std::vector<int> rowsAfter;
    bool stayedOpen = true;
    WhenModalShown(
        [&](QWidget*)
        {
            // At most two double clicks. The loop stops once the list is down to one entry, so an
            // entry dropped after the first no shows up as rowsAfter {1}.
            for (int answer = 0; answer < 2; ++answer)
            {
                // Looked up by path on each pass rather than assumed to sit at a fixed row.
                const auto gone =
                    screen.lbMRU->findItems(QString::fromStdString(dir.file("gone.tqm")), Qt::MatchExactly);
                ASSERT_EQ(gone.size(), 1);
                DoubleClick(screen.lbMRU->row(gone[0]));
                stayedOpen = stayedOpen && screen.isVisible();
                rowsAfter.push_back(screen.lbMRU->count());
                if (screen.lbMRU->count() == 1)
                    break;
            }
            // Closing ends exec; the callback must do it because neither answer closes the screen.
            screen.close();
        });
    screen.exec();
    EXPECT_TRUE(stayedOpen);
    const std::string question =
        "Ошибка: Файл не найден - возможно, он был удален, переименован или перемещен:\n" +
        dir.file("gone.tqm") + "\nУбрать его из списка последних файлов?";
    // Both double clicks ask the same question: the missing path between a fixed prefix and
    // suffix, under the caption the prompt is given.
    EXPECT_EQ(prompts.questions, (std::vector<std::string>(2, question)));
    // No keeps both entries; yes drops the missing one.
    EXPECT_EQ(rowsAfter, (std::vector<int>{2, 1}));
    // The removal reaches the stored recent-files list, not only the widget.
    ASSERT_EQ(QTE_GetMRUCount(), 1);
    EXPECT_EQ(std::string(QTE_GetMRUPath(0)), dir.file("kept.tqm"));
    EXPECT_TRUE(commands.empty()) << "no new map is offered for a file that is gone";
}

TEST_F(StartupScreen, AnExistingMapClosesTheScreenAndOpensThroughTheLoader)
{
    dir.write("a.tqm", "map");
    QTE_AddMRU(dir.file("a.tqm").c_str(), 2);
    bool closedByDoubleClick = false;
    WhenModalShown(
        [&](QWidget*)
        {
            // Nothing chosen yet: a double click beside the entries does nothing.
            QTest::mouseDClick(screen.lbMRU->viewport(), Qt::LeftButton, {}, QPoint(200, 130));
            // If the stray double click had closed the screen, the callback returns early and
            // closedByDoubleClick stays false, failing the test.
            if (!screen.isVisible())
                return;
            DoubleClick(0);
            closedByDoubleClick = !screen.isVisible();
            // Closed anyway so that exec returns whatever the double click did.
            screen.close();
        });
    screen.exec();
    EXPECT_TRUE(closedByDoubleClick);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(commands.empty());
    // The opening goes through the fake loader's queue. The checks below read which path it loaded
    // and with which serializer.
    ASSERT_TRUE(opening.OpenQueued(1));
    EXPECT_EQ(opening.storage.loads, std::vector<std::string>{dir.file("a.tqm")});
    EXPECT_EQ(opening.storage.serializers, std::vector<QTE_Serializer*>{SerializerTag(1)});
}
} // namespace
