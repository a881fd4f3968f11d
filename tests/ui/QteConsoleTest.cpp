/*
 * Checks the Qt console form against the core console system. Each test starts the test
 * application and the console system, builds a fresh TQteConsole, and tears them down in reverse
 * order. Tests drive the form by setting the command field's text, sending it key events and
 * clicking its button. They then read back the completion list and the read-only output pane.
 * Together they cover the form's fixed layout, the builtins it registers, completion and keyboard
 * selection, history recall, printing from other threads and colours taken from the editor
 * options.
 */
#include "ui/QteConsole.h"

#include "core/Console.h"
#include "core/ConsoleOutput.h"
#include "core/EditorOptions.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/ui/TestApplication.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
class QteConsoleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApplication();
        // The console system must be up before the form is built, since its constructor registers
        // the builtin names.
        ConInit();
        console = std::make_unique<TQteConsole>();
    }
    void TearDown() override
    {
        // The form is destroyed while the console system it registered with still exists; only
        // then is the system shut down.
        console.reset();
        ConShutdown();
    }

    void Press(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers the key at once, so its effect can be read on the next line without
        // running the event loop.
        QApplication::sendEvent(console->edCommand, &event);
    }

    std::vector<std::string> CompletionTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < console->lbAutoComplete->count(); ++i)
            texts.push_back(console->lbAutoComplete->item(i)->text().toStdString());
        return texts;
    }

    std::string Pane() const { return console->reConsole->toPlainText().toStdString(); }

    AppDirectoryScope app;
    std::unique_ptr<TQteConsole> console;
};
} // namespace

TEST_F(QteConsoleTest, FormKeepsItsNamesAndTexts)
{
    EXPECT_EQ(console->objectName(), "qteConsole");
    EXPECT_EQ(console->windowTitle(), "Консоль");
    EXPECT_EQ(console->size(), QSize(653, 413));
    EXPECT_EQ(console->btExecute->text(), "Выполнить");
    EXPECT_TRUE(console->reConsole->isReadOnly());
    EXPECT_TRUE(console->lbAutoComplete->isHidden());
    EXPECT_TRUE(console->windowFlags() & Qt::WindowStaysOnTopHint);
    // The global form pointer refers to the instance the fixture just built.
    EXPECT_EQ(qteConsole, console.get());
}

TEST_F(QteConsoleTest, ConstructorRegistersBuiltinsInOrder)
{
    std::vector<std::string> names;
    // An empty prefix matches every registered name, returned in registration order.
    for (const ConCompletion& entry : ConFindCompletions(""))
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"compass_rotation", "exit", "clear", "count_textures",
                                               "gl_info", "key_names", "help"}));
}

TEST_F(QteConsoleTest, TypingShowsVariablesFirstAboveTheCommandField)
{
    ConRegisterVar("speed", "", "1");
    console->edCommand->setText("e");
    EXPECT_FALSE(console->lbAutoComplete->isHidden());
    // Matching is by substring, not prefix. "speed", "exit", "clear", "count_textures",
    // "key_names" and "help" all contain "e", while "compass_rotation" and "gl_info" do not.
    // Variables come first, shown with their value.
    EXPECT_EQ(CompletionTexts(), (std::vector<std::string>{"speed = 1", "exit", "clear", "count_textures",
                                                           "key_names", "help"}));
    EXPECT_EQ(console->lbAutoComplete->currentRow(), 0);

    // Five entries' worth of height, the bottom 4 pixels above the command field.
    QRect list = console->lbAutoComplete->geometry();
    EXPECT_EQ(list.height(), 10 + 5 * 13);
    EXPECT_EQ(list.left(), console->edCommand->x());
    EXPECT_EQ(list.y() + list.height(), console->edCommand->y() - 4);

    console->edCommand->setText("");
    EXPECT_TRUE(console->lbAutoComplete->isHidden());
}

TEST_F(QteConsoleTest, UpAndDownMoveTheSelectionWithinTheList)
{
    console->edCommand->setText("e");
    // Up on the first row stays there, with no wrap to the end.
    Press(Qt::Key_Up);
    EXPECT_EQ(console->lbAutoComplete->currentRow(), 0);
    // Ten presses are more than the six entries, so the selection stops at the last row.
    for (int i = 0; i < 10; ++i)
        Press(Qt::Key_Down);
    EXPECT_EQ(console->lbAutoComplete->currentRow(), console->lbAutoComplete->count() - 1);
    Press(Qt::Key_Up);
    EXPECT_EQ(console->lbAutoComplete->currentRow(), console->lbAutoComplete->count() - 2);
}

TEST_F(QteConsoleTest, EnterCompletesThenRunsAndUpRecallsTheLine)
{
    console->edCommand->setText("compass");
    // The prefix is not a full name, so Return first completes to the selected entry and adds a
    // space instead of running.
    Press(Qt::Key_Return);
    EXPECT_EQ(console->edCommand->text(), "compass_rotation ");
    EXPECT_EQ(console->edCommand->cursorPosition(), console->edCommand->text().size());
    EXPECT_TRUE(console->lbAutoComplete->isHidden());

    console->edCommand->insert("15");
    Press(Qt::Key_Return);
    EXPECT_EQ(console->edCommand->text(), "");
    // Registering an existing name returns the existing variable without resetting it to the given
    // default, so this reads back the value the command set.
    EXPECT_EQ(ConRegisterVar("compass_rotation", "", "0")->ivalue, 15);

    Press(Qt::Key_Up);
    EXPECT_EQ(console->edCommand->text(), "compass_rotation 15");
}

TEST_F(QteConsoleTest, EnterOnAnExactNameRunsIt)
{
    console->edCommand->setText("help");
    // The keypad Enter behaves like Return, and an exact name runs straight away.
    Press(Qt::Key_Enter);
    EXPECT_EQ(console->edCommand->text(), "");
    // rfind with position 0 only matches at the start, so this checks that the pane begins with
    // the help header.
    EXPECT_EQ(
        Pane().rfind("\n=====\t\tДоступные консольные переменные\t\t=====\ncompass_rotation\t=\t0\t\n", 0),
        0u);
}

TEST_F(QteConsoleTest, LinesFromAnyThreadReachThePaneAndClearEmptiesIt)
{
    ConPrintf("первая %d", 1);
    // The "100%" text goes in through "%s", so its percent sign is printed rather than read as a
    // format directive.
    std::thread([] { QTE_Printf("%s", "из потока 100%"); }).join();
    // A line printed from another thread only reaches the pane once the event loop runs.
    // Main-thread output, as after the clear below, shows at once.
    QApplication::processEvents();
    EXPECT_EQ(Pane(), "первая 1\nиз потока 100%");

    console->edCommand->setText("clear");
    console->btExecute->click();
    EXPECT_EQ(Pane(), "");
    ConPrintf("после");
    EXPECT_EQ(Pane(), "после");
}

TEST_F(QteConsoleTest, WindowsBytesAreShownAsCyrillic)
{
    ConPrintf("%s", "\xcf\xf0\xe8\xe2\xe5\xf2");
    EXPECT_EQ(Pane(), "Привет");
}

TEST_F(QteConsoleTest, ShowingTakesTheConsoleColoursFromTheOptions)
{
    // Defaults are restored first so that only the background differs from them and the text
    // colour is the default one.
    QTE_SetDefaultOptions();
    EditorOptions.m_cDebugConsoleBG = {10, 20, 30};
    // The colours are applied when the form is shown, not when it is built.
    console->show();
    EXPECT_EQ(console->reConsole->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(console->reConsole->palette().color(QPalette::Text), QColor(153, 204, 255));
    console->hide();
}
