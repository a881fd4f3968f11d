// SIGTERM and SIGINT, as a desktop's logout or Ctrl+C in the terminal send them, close the main window as
// its close button does: the questions about unsaved maps come first, and Cancel keeps everything.
#include "ui/CloseOnSignals.h"
#include "document/Document.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QtPromptService.h"
#include "views/DocumentWindow.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <csignal>

namespace
{
class CloseOnSignals : public MainWindowFixture
{
protected:
    CloseOnSignals() { AddGame("Half-Life"); }

    // A new map with an entity in it: unsaved work the close asks about.
    void NewMapWithAnEntity()
    {
        window->miCreateNewClick();
        QTE_Document* document = window->ActiveDocument();
        ASSERT_NE(document, nullptr);
        document->CreatePointEntity("info_player_start", Vector(0, 0, 0));
    }

    ScriptedQuestions prompts;
};
} // namespace

TEST_F(CloseOnSignals, EachSignalAsksAboutTheUnsavedMapAndCancelKeepsIt)
{
    QTE_CloseOnSignals closeOnSignals;
    ASSERT_NO_FATAL_FAILURE(NewMapWithAnEntity());

    for (int signal : {SIGTERM, SIGINT})
    {
        prompts.questions.clear();
        prompts.answers = {QTE_PromptService::ANSWER_CANCEL};
        raise(signal);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.questions.empty(); })) << signal;
        EXPECT_EQ(prompts.questions[0].text, "Сохранить карту \"Новая карта 1\"?") << signal;
        EXPECT_FALSE(window->m_bClosing) << signal;
        EXPECT_EQ(window->DocumentWindows().size(), 1u) << signal;
    }

    prompts.answers = {QTE_PromptService::ANSWER_NO};
    raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->m_bClosing; }));
    EXPECT_TRUE(window->DocumentWindows().empty());
}

// The question about an unsaved map is the user's alone: signals that come while it waits (here after the
// user's own Файл > Выход) leave it open, and the editor ends with the answer the user gives.
TEST_F(CloseOnSignals, TheSaveQuestionStaysOpenForTheUsersAnswer)
{
    QTE_CloseOnSignals closeOnSignals;
    ASSERT_NO_FATAL_FAILURE(NewMapWithAnEntity());

    QTE_QtPromptService boxes;
    QTE_SetPromptService(&boxes);
    std::string asked;
    bool stayed = false;
    WhenModalShown(
        [&](QWidget* modal)
        {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
            {
                ADD_FAILURE() << "no question";
                if (modal)
                    modal->close();
                return;
            }
            asked = box->text().toStdString();
            raise(SIGTERM);
            raise(SIGINT);
            // Time for the signals to be read and their close to come back more than once.
            QTest::qWait(500);
            stayed = box->isVisible();
            if (stayed)
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
    Item("miExit")->trigger();
    QTE_SetPromptService(&prompts);
    EXPECT_EQ(asked, "Сохранить карту \"Новая карта 1\"?");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(window->m_bClosing);
    EXPECT_TRUE(window->DocumentWindows().empty());
}

// The end a signal asked for goes with the watcher that took it: a question asked afterwards, by a start
// of its own, is the user's to answer.
TEST_F(CloseOnSignals, NoEndIsAskedOnceTheWatcherThatTookTheSignalIsGone)
{
    {
        QTE_CloseOnSignals closeOnSignals;
        raise(SIGTERM);
        ASSERT_TRUE(QTest::qWaitFor([] { return QTE_SignalAskedToEnd(); }));
    }
    EXPECT_FALSE(QTE_SignalAskedToEnd());
}
