// SIGTERM and SIGINT, as a desktop's logout or Ctrl+C in the terminal send them, close the main window as
// its close button does: the questions about unsaved maps come first, and Cancel keeps everything.
#include "ui/CloseOnSignals.h"
#include "document/Document.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "views/DocumentWindow.h"

#include <QTest>

#include <csignal>

namespace
{
class CloseOnSignals : public MainWindowFixture
{
protected:
    CloseOnSignals() { AddGame("Half-Life"); }

    ScriptedQuestions prompts;
};
} // namespace

TEST_F(CloseOnSignals, EachSignalAsksAboutTheUnsavedMapAndCancelKeepsIt)
{
    QTE_CloseOnSignals closeOnSignals;
    window->miCreateNewClick();
    QTE_Document* document = window->ActiveDocument();
    ASSERT_NE(document, nullptr);
    document->CreatePointEntity("info_player_start", Vector(0, 0, 0));

    for (int signal : {SIGTERM, SIGINT})
    {
        prompts.questions.clear();
        prompts.answers = {QTE_PromptService::ANSWER_CANCEL};
        raise(signal);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.questions.empty(); })) << signal;
        EXPECT_EQ(prompts.questions[0].text, "Сохранить карту?") << signal;
        EXPECT_FALSE(window->m_bClosing) << signal;
        EXPECT_EQ(window->DocumentWindows().size(), 1u) << signal;
    }

    prompts.answers = {QTE_PromptService::ANSWER_NO};
    raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->m_bClosing; }));
    EXPECT_TRUE(window->DocumentWindows().empty());
}
