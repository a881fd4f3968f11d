#include "ui/InitThread.h"

#include "core/EditorOptions.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/RecordedPrompts.h"
#include "tests/support/ValueScope.h"
#include "tests/support/WaitFor.h"
#include "tests/ui/TestApplication.h"
#include "ui/QtGuiThreadCalls.h"
#include "ui/QteSplashWindow.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The names of the process's threads.
std::vector<std::string> ThreadNames()
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    return names;
}

// Answers the yes/no questions with one answer and tells on which thread each came and which threads
// were running then.
struct CompactQuestion : RecordedPrompts
{
    bool answer = false;
    std::vector<std::string> questions;
    bool onGuiThread = true;
    bool initializationRunning = false;
    bool splashShown = false;

    bool AskQuestion(const char* text, const char* caption) override
    {
        splashShown = splashShown || (qteSplashWindow && qteSplashWindow->isVisible());
        questions.push_back(std::string(caption) + ": " + text);
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        const std::vector<std::string> names = ThreadNames();
        initializationRunning = std::find(names.begin(), names.end(), "Initialization") != names.end();
        return answer;
    }
};

// A start with no plug-ins in the program folder, the splash window up and the calls of other threads
// queued on this one, as the editor runs it.
class InitThread : public ::testing::Test, public WithTestApplication
{
protected:
    InitThread() : previousCalls(QTE_GetGuiThreadCalls()) { QTE_SetGuiThreadCalls(&calls); }
    ~InitThread() override
    {
        QTE_StopInitThread();
        QTE_SetGuiThreadCalls(previousCalls);
    }

    // Runs the queued calls until the hand-over has closed the splash window.
    bool HandedOver()
    {
        return WaitFor(
            [&]
            {
                QCoreApplication::processEvents();
                return !splash.isVisible();
            });
    }

    AppDirectoryScope app;
    QTE_GuiThreadCalls* previousCalls;
    QTE_QtGuiThreadCalls calls;
    ValueScope<bool> prompt{EditorOptions.m_bPromptAutoUICompact, false};
    ValueScope<bool> useCompact{EditorOptions.m_bUseAutoUICompact, false};
    ValueScope<bool> checkUpdates{EditorOptions.m_bCheckForUpdates, true};
    TQteSplashWindow splash;
};
} // namespace

TEST_F(InitThread, TheCompactLayoutQuestionIsAskedOnlyWhileTheOptionAsksForIt)
{
    const char QUESTION[] =
        "Вопрос: Использовать автоматическое включение компактной раскладки интерфейса при необходимости?";
    struct Case
    {
        const char* name;
        bool prompt;
        bool useBefore;
        bool answer;
        bool asked;
        bool useAfter;
    };
    const Case cases[] = {
        {"yes", true, false, true, true, true},
        {"no", true, true, false, true, false},
        {"asked before", false, true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CompactQuestion prompts;
        prompts.answer = c.answer;
        EditorOptions.m_bPromptAutoUICompact = c.prompt;
        EditorOptions.m_bUseAutoUICompact = c.useBefore;
        splash.show();

        QTE_StartInitThread();
        ASSERT_TRUE(HandedOver());
        QTE_StopInitThread();

        EXPECT_EQ(prompts.questions,
                  c.asked ? std::vector<std::string>{QUESTION} : std::vector<std::string>{});
        EXPECT_TRUE(prompts.onGuiThread);
        EXPECT_EQ(prompts.initializationRunning, c.asked);
        // The splash keeps above every window: it would cover the question.
        EXPECT_FALSE(prompts.splashShown);
        EXPECT_FALSE(EditorOptions.m_bPromptAutoUICompact);
        EXPECT_EQ(EditorOptions.m_bUseAutoUICompact, c.useAfter);
    }
}

TEST_F(InitThread, StoppedBeforeTheHandOverRunsTheThreadEndsAndLeavesTheWindowsAsTheyAre)
{
    CompactQuestion prompts;
    EditorOptions.m_bPromptAutoUICompact = true;
    QTE_StartInitThread();
    // Told to stop while it loads, asks or waits for the hand-over: it is joined at once, and neither
    // the question nor the hand-over run afterwards.
    QTE_StopInitThread();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(EditorOptions.m_bPromptAutoUICompact);
}

TEST_F(InitThread, StoppingAThreadThatNeverStartedDoesNothing)
{
    QTE_StopInitThread();
    QTE_StopInitThread();
    EXPECT_TRUE(splash.isVisible());
}
