/*
 * Covers the question that asks to restart the editor after its settings change. Questions go to a
 * scripted prompt service, or to the real Qt one where the default button matters. The fixture's
 * destructor starts any restart still requested through RecordStart, which only notes the argv and
 * working directory in g_starts. A "yes" closes the main window on a later event-loop pass and
 * requests a restart. A "no", or a map whose close is cancelled, leaves a "[Требуется перезапуск]"
 * mark in the title instead. The last test reaches the question from New through the configuration
 * wizard.
 */
#include "ui/RestartQuestion.h"

#include "core/AppFiles.h"
#include "document/Document.h"
#include "document/GameConfig.h"
#include "platform/ExecutablePath.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QtPromptService.h"
#include "ui/QteGameConfigWizard.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace
{
struct ProgramStart
{
    std::vector<std::string> argv;
    std::string workingDirectory;
};
// Filled by RecordStart, emptied by each fixture's constructor.
std::vector<ProgramStart> g_starts;

int RecordStart(const std::vector<std::string>& argv, const std::string& workingDirectory)
{
    g_starts.push_back({argv, workingDirectory});
    return 0;
}

constexpr const char* RESTART_TEXT =
    "Для вступления настроек в силу, необходимо перезапустить редактор. Сделать это сейчас?";

class RestartQuestion : public MainWindowFixture
{
protected:
    RestartQuestion() { g_starts.clear(); }
    // Any restart a test leaves requested is consumed here by the recorder.
    ~RestartQuestion() override { QTE_StartRequestedRestart(RecordStart); }

    // Answers are consumed in order: yesNoAnswers for yes/no questions, answers for the save
    // question.
    ScriptedQuestions prompts;
};

TEST_F(RestartQuestion, NoMarksTheCaptionAndStartsNothing)
{
    QTE_AskRestart();
    QApplication::processEvents();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, RESTART_TEXT);
    EXPECT_EQ(prompts.questions[0].caption, "Внимание");
    EXPECT_EQ(window->windowTitle().toStdString(), "[Требуется перезапуск] Quillon Tovrin Editor");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QTE_IsRestartRequested());
    // With no restart requested, starting must call the starter zero times.
    QTE_StartRequestedRestart(RecordStart);
    EXPECT_TRUE(g_starts.empty());
}

// Uses the real message box to check that its default button is No, so a stray Enter declines.
TEST_F(RestartQuestion, TheEditorsOwnBoxHasNoAsItsDefaultSoEnterRestartsNothing)
{
    QTE_QtPromptService dialogs;
    QTE_SetPromptService(&dialogs);
    bool asked = false;
    WhenModalShown(
        [&](QWidget* modal)
        {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            asked = true;
            EXPECT_EQ(box->text().toStdString(), RESTART_TEXT);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            // An Enter meant for a map.
            QTest::keyClick(box, Qt::Key_Return);
        });
    QTE_AskRestart();
    // The scripted service goes back in before the loop runs, so nothing asked during
    // processEvents opens a real box.
    QTE_SetPromptService(&prompts);
    QApplication::processEvents();
    EXPECT_TRUE(asked);
    // Enter chose the default No, so the outcome matches a "no" answer: mark set, nothing
    // requested.
    EXPECT_FALSE(QTE_IsRestartRequested());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "[Требуется перезапуск] Quillon Tovrin Editor");
}

TEST_F(RestartQuestion, YesClosesTheMainWindowAndTheExecutableStartsOnceWithoutArguments)
{
    prompts.yesNoAnswers = {true};
    QTE_AskRestart();
    // The close waits for the loop of whoever asked.
    EXPECT_TRUE(window->isVisible());
    // Only this pass of the loop performs the close the "yes" scheduled.
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->m_bClosing);
    EXPECT_TRUE(QTE_IsRestartRequested());
    EXPECT_EQ(window->windowTitle().toStdString(), "Quillon Tovrin Editor");

    QTE_StartRequestedRestart(RecordStart);
    // A second call must start nothing more: one request gives one start.
    QTE_StartRequestedRestart(RecordStart);
    ASSERT_EQ(g_starts.size(), 1u);
    // Only the executable's path is passed, with no further arguments, and it runs from the
    // application directory.
    EXPECT_EQ(g_starts[0].argv, std::vector<std::string>{platform::ExecutablePath()});
    EXPECT_EQ(g_starts[0].workingDirectory, QTE_GetAppDirectory());
}

TEST_F(RestartQuestion, AMapsCancelledCloseDropsTheRestartAndMarksTheCaption)
{
    AddGame("Half-Life");
    window->miCreateNewClick();
    // The new entity leaves the map unsaved, so closing it asks to save first.
    window->ActiveDocument()->CreatePointEntity("info_player_start", Vector(0, 0, 0));
    prompts.yesNoAnswers = {true};
    // "Yes" to restart, then "cancel" to the save question, which stops the close.
    prompts.answers = {QTE_PromptService::ANSWER_CANCEL};
    QTE_AskRestart();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompts.questions.back().text, "Сохранить карту \"Новая карта 1\"?");
    EXPECT_FALSE(QTE_IsRestartRequested());
    EXPECT_EQ(window->windowTitle().toStdString(),
              "[Требуется перезапуск] Quillon Tovrin Editor - [Новая карта 1]");
    QTE_StartRequestedRestart(RecordStart);
    EXPECT_TRUE(g_starts.empty());

    // The mark outlives the map's window.
    prompts.answers = {QTE_PromptService::ANSWER_NO};
    // This time "no" to saving lets the map's window close without a save.
    window->m_pMdiArea->currentSubWindow()->close();
    EXPECT_TRUE(window->DocumentWindows().empty());
    EXPECT_EQ(window->windowTitle().toStdString(), "[Требуется перезапуск] Quillon Tovrin Editor");
}

// With no game configuration added, New asks to create one and shows no map.
TEST_F(RestartQuestion, NewWithoutConfigurationsOffersTheWizardWhichEndsWithTheQuestion)
{
    // No: nothing is shown.
    EXPECT_EQ(window->miCreateNewClick(), nullptr);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text,
              "Не найдено ни одной игровой конфигурации, желаете создать её прямо сейчас?");
    EXPECT_EQ(prompts.questions[0].caption, "Ошибка");

    // Yes: the wizard, modal; the user names the configuration, finishes at step 2 and says No.
    prompts.yesNoAnswers = {true, false};
    bool shown = false;
    WhenModalShown(
        [&](QWidget* modal)
        {
            auto* wizard = dynamic_cast<TQteGameConfigWizard*>(modal);
            ASSERT_NE(wizard, nullptr);
            shown = true;
            // Naming the configuration and stepping once enables the finish button.
            QTest::keyClicks(wizard->edConfigName, "Test");
            QTest::mouseClick(wizard->btNext, Qt::LeftButton);
            QTest::mouseClick(wizard->btDone, Qt::LeftButton);
        });
    EXPECT_EQ(window->miCreateNewClick(), nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window->DocumentWindows().empty());
    // Finishing the wizard ends with the restart question, answered here with the second scripted
    // "no".
    EXPECT_EQ(prompts.questions.back().text, RESTART_TEXT);
    EXPECT_EQ(window->windowTitle().toStdString(), "[Требуется перезапуск] Quillon Tovrin Editor");
    // The configuration is written to disk, but the loaded list stays empty, since no restart took
    // place.
    EXPECT_FALSE(app.read("configs/config0000.cfg").empty());
    EXPECT_EQ(g_GameConfigs.size(), 0u);
}
} // namespace
