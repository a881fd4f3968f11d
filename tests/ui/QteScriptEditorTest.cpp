// The script editor as a user drives it over the main window: its menu, the completion keys, the status
// panels and running scripts against the active map.
#include "ui/QteScriptEditor.h"
#include "core/ActiveDocument.h"
#include "document/Document.h"
#include "document/Entity.h"
#include "document/SelectableObject.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/MapModifiedMark.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "ui/CloseOnSignals.h"
#include "ui/ScriptLineRule.h"
#include "views/DocumentWindow.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <csignal>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class ScriptEditor : public MainWindowFixture
{
protected:
    ScriptEditor()
    {
        AddGameWithClasses("Half-Life", "@PointClass = info_player_start : \"Player start\" []\n");
        editor = std::make_unique<TQteScriptEditor>(window.get());
    }

    QTE_Document* NewMap()
    {
        TQteDocumentWindow* child = window->miCreateNewClick();
        EXPECT_NE(child, nullptr);
        return child ? child->m_pDocument.get() : nullptr;
    }
    QAction* EditorItem(const char* name) const
    {
        auto* item = editor->findChild<QAction*>(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // The window shown, the caret put into the text with a click and the text replaced by typing.
    void ShowWithText(const char* text)
    {
        Show();
        QTest::mouseClick(editor->reSourceCode->viewport(), Qt::LeftButton);
        Press(Qt::Key_A, Qt::ControlModifier);
        Press(Qt::Key_Delete);
        Type(text);
    }
    // Shown and activated, as a window manager activates a new window; the text has the focus.
    void Show()
    {
        editor->show();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == editor.get(); }));
        ASSERT_EQ(QApplication::focusWidget(), editor->reSourceCode);
    }
    void Type(const char* text) const
    {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    std::string Text() const { return editor->reSourceCode->toPlainText().toStdString(); }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < editor->lbStupidlySense->count(); ++i)
            rows.push_back(editor->lbStupidlySense->item(i)->text().toStdString());
        return rows;
    }
    bool ListShown() const { return editor->lbStupidlySense->isVisible(); }
    // The caret's top-left corner in the window.
    QPoint Caret() const
    {
        return editor->reSourceCode->viewport()->mapTo(editor.get(),
                                                       editor->reSourceCode->cursorRect().topLeft());
    }
    std::vector<std::string> OutputLines() const
    {
        std::vector<std::string> lines;
        for (QTextBlock block = editor->reDBGOutput->document()->begin(); block.isValid();
             block = block.next())
            lines.push_back(block.text().toStdString());
        return lines;
    }
    // Opens the editor from the main menu and, while it is shown modally, runs its script and closes it.
    void RunFromTheMenu(const char* script)
    {
        if (script)
            editor->reSourceCode->setPlainText(QString::fromUtf8(script));
        WhenModalShown(
            [this](QWidget* modal)
            {
                EXPECT_EQ(modal, editor.get());
                EditorItem("miRunScript")->trigger();
                EditorItem("miExit")->trigger();
            });
        Item("miScriptEditor")->trigger();
    }

    // Opens the editor from the main menu, runs the script, and while it runs does what the user does;
    // closes the editor once the run has ended.
    void RunAndMeanwhile(const char* script, const std::function<void()>& meanwhile)
    {
        editor->reSourceCode->setPlainText(QString::fromUtf8(script));
        WhenModalShown(
            [&](QWidget*)
            {
                // Comes while the script runs, from the events it lets the editor handle.
                QTimer::singleShot(0, editor.get(), meanwhile);
                EditorItem("miRunScript")->trigger();
                EditorItem("miExit")->trigger();
            });
        Item("miScriptEditor")->trigger();
    }
    size_t EntityCount(const QTE_Document& document) const
    {
        size_t count = 0;
        for (uint32_t i = 0; i < document.m_Objects.count; ++i)
            count += document.m_Objects[i]->Classify() == SO_ENTITY;
        return count;
    }

    std::unique_ptr<TQteScriptEditor> editor;
};

const char STOPPED[] = "Скрипт остановлен пользователем";

// The value of the first pair with the key in a saved TQM: a pair is its key and its value in 256-byte
// fields each.
std::string SavedValue(const std::string& tqm, const std::string& key)
{
    const size_t at = tqm.find(key + std::string(256 - key.size(), '\0'));
    if (at == std::string::npos || at + 512 > tqm.size())
        return "(нет ключа " + key + ")";
    const std::string value = tqm.substr(at + 256, 256);
    return value.substr(0, value.find('\0'));
}

TEST_F(ScriptEditor, TheToolsMenuShowsItModallyWithItsMenu)
{
    NewMap();
    ASSERT_TRUE(Item("miScriptEditor")->isVisible());
    bool shown = false;
    WhenModalShown(
        [&](QWidget* modal)
        {
            shown = true;
            ASSERT_EQ(modal, editor.get());
            EXPECT_TRUE(editor->isModal());
            EXPECT_EQ(editor->windowTitle(), "Редактор скриптов");
            EXPECT_EQ(editor->width(), 726);
            std::vector<std::string> bar;
            for (QAction* item : editor->MainMenu->actions())
                bar.push_back(item->text().toStdString());
            EXPECT_EQ(bar, (std::vector<std::string>{"Файл", "Запустить"}));
            std::vector<std::string> file;
            for (QAction* item : editor->miFile->actions())
                file.push_back(item->text().toStdString());
            EXPECT_EQ(file, (std::vector<std::string>{"Открыть", "Сохранить", "Сохранить как", "Закрыть"}));
            EXPECT_EQ(EditorItem("miExit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
            // The sample script, coloured: its first line a comment.
            const QTextBlock first = editor->reSourceCode->document()->firstBlock();
            EXPECT_EQ(first.text(), "--Простейший скрипт");
            EXPECT_EQ(editor->reSourceCode->document()->blockCount(), 18);
            const QList<QTextLayout::FormatRange> formats = first.layout()->formats();
            ASSERT_FALSE(formats.isEmpty());
            EXPECT_EQ(formats.front().format.foreground().color().rgb(), SCRIPT_COMMENT_COLOUR);
            EXPECT_TRUE(formats.front().format.fontItalic());
            EXPECT_EQ(editor->m_pStatusPanels[0]->text(), "INS");
            EXPECT_EQ(editor->m_pStatusPanels[1]->text(), "1:1");

            const QString before = editor->reSourceCode->toPlainText();
            for (const char* name : {"miOpen", "miSave", "miSaveAs"})
            {
                EditorItem(name)->trigger();
                EXPECT_TRUE(editor->isVisible()) << name;
            }
            EXPECT_EQ(editor->reSourceCode->toPlainText(), before);
            EditorItem("miExit")->trigger();
        });
    Item("miScriptEditor")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(ScriptEditor, TheSampleShowsItsCommentsGreenAndItsKeywordsRed)
{
    Show();
    const QImage shot = ScreenshotOf(editor.get());
    // The pixels of one line of the text that are mostly of one primary colour.
    const auto count = [&](int line, bool (*near)(QRgb))
    {
        QTextCursor cursor(editor->reSourceCode->document()->findBlockByNumber(line));
        const QRect caret = editor->reSourceCode->cursorRect(cursor);
        const QPoint topLeft = editor->reSourceCode->viewport()->mapTo(editor.get(), QPoint(0, caret.top()));
        const QRect area(topLeft, QSize(editor->reSourceCode->viewport()->width(), caret.height()));
        int pixels = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                pixels += near(shot.pixel(x, y));
        return pixels;
    };
    bool (*green)(QRgb) = [](QRgb p) { return qGreen(p) > 90 && qRed(p) < 60 && qBlue(p) < 60; };
    bool (*red)(QRgb) = [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 70 && qBlue(p) < 70; };
    EXPECT_GT(count(0, green), 20) << SaveScreenshot(shot, "script_editor_sample");
    EXPECT_EQ(count(0, red), 0) << SaveScreenshot(shot, "script_editor_sample");
    // "function Spiral(origin)"
    EXPECT_GT(count(4, red), 20) << SaveScreenshot(shot, "script_editor_sample");
    EXPECT_EQ(count(4, green), 0) << SaveScreenshot(shot, "script_editor_sample");
}

TEST_F(ScriptEditor, CtrlSpaceShowsTheListAndTheListKeysMoveWithinIt)
{
    ShowWithText("EntWork.");
    EXPECT_FALSE(ListShown());
    Press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(ListShown());
    EXPECT_EQ(Text(), "EntWork.");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"CreateEntity", "SetEntityKey", "SynchronizeRenderKeys"}));
    EXPECT_EQ(editor->lbStupidlySense->height(), 60);
    EXPECT_EQ(editor->lbStupidlySense->currentRow(), -1);

    const int caret = editor->reSourceCode->textCursor().position();
    Press(Qt::Key_Up);
    EXPECT_EQ(editor->lbStupidlySense->currentRow(), 0);
    for (int row : {1, 2, 2})
    {
        Press(Qt::Key_Down);
        EXPECT_EQ(editor->lbStupidlySense->currentRow(), row);
    }
    for (int row : {1, 0, 0})
    {
        Press(Qt::Key_Up);
        EXPECT_EQ(editor->lbStupidlySense->currentRow(), row);
    }
    EXPECT_EQ(editor->reSourceCode->textCursor().position(), caret);
    EXPECT_EQ(Text(), "EntWork.");

    // The list stays under the caret's line.
    const QPoint expected = Caret() + QPoint(0, 15);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->lbStupidlySense->pos() == expected; }))
        << editor->lbStupidlySense->pos().y() << " " << expected.y();

    Press(Qt::Key_Escape);
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(ScriptEditor, EnterTakesTheChosenRowOrBreaksTheLine)
{
    // Keys typed into the editor are not the map's: Enter would create an object there.
    QTE_Document* document = NewMap();
    ASSERT_NE(document, nullptr);
    const uint32_t objects = document->m_Objects.count;
    ShowWithText("EntWork.");
    Press(Qt::Key_Space, Qt::ControlModifier);
    Press(Qt::Key_Return);
    EXPECT_EQ(Text(), "EntWork.\n");

    ShowWithText("print(EntWork.Se");
    Press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(Rows(), std::vector<std::string>{"SetEntityKey"});
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(Text(), "print(EntWork.SetEntityKey");
    // Now an exact name: the list goes and the hint shows above the caret.
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(editor->pnArgs->isVisible());
    EXPECT_EQ(editor->lbArgsDesc->text(), "SetEntityKey(индекс, ключ, значение)");
    EXPECT_EQ(editor->completionLength, 0);
    const QPoint expected = Caret() - QPoint(0, 15);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->pnArgs->pos() == expected; }));

    // The hint stays while the call's arguments are typed.
    Type("( ");
    EXPECT_TRUE(editor->pnArgs->isVisible());
    Type("1");
    EXPECT_FALSE(editor->pnArgs->isVisible());
    EXPECT_EQ(document->m_Objects.count, objects);
}

TEST_F(ScriptEditor, AnExactNameShowsItsHintOrNothing)
{
    ShowWithText("Generic.");
    Press(Qt::Key_Space, Qt::ControlModifier);
    Type("Con_Printf");
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(editor->pnArgs->isVisible());
    EXPECT_EQ(editor->lbArgsDesc->text(), "Con_Printf(значение, ...)");

    // A section has no hint.
    ShowWithText("");
    Press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Generic", "BrushWork", "EntWork", "Vector"}));
    Type("Vector");
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(editor->pnArgs->isVisible());

    Type(":");
    Press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(Rows(), std::vector<std::string>{"new"});
    Type("new");
    EXPECT_EQ(editor->lbArgsDesc->text(), "Vector:new(x, y, z)");
}

TEST_F(ScriptEditor, StatusPanelsFollowInsertAndTheCaret)
{
    Show();
    QLabel* insert = editor->m_pStatusPanels[0];
    Press(Qt::Key_Insert);
    EXPECT_EQ(insert->text(), "OVR");
    EXPECT_TRUE(editor->reSourceCode->overwriteMode());
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(insert->text(), "OVR");
    Press(Qt::Key_Insert);
    EXPECT_EQ(insert->text(), "INS");
    EXPECT_FALSE(editor->reSourceCode->overwriteMode());

    Press(Qt::Key_Home, Qt::ControlModifier);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    for (int i = 0; i < 4; ++i)
        Press(Qt::Key_Right);
    EXPECT_EQ(editor->m_pStatusPanels[1]->text(), "Строка 3 , колонка 5");
}

TEST_F(ScriptEditor, TheSampleScriptBuildsSixtyBrushesRisingInASpiral)
{
    QTE_Document* document = NewMap();
    ASSERT_NE(document, nullptr);
    const uint32_t before = document->m_Objects.count;
    RunFromTheMenu(nullptr);
    ASSERT_EQ(document->m_Objects.count, before + 60);
    for (int i = 1; i <= 60; ++i)
    {
        QTE_SelectableObject* brush = document->m_Objects[before + i - 1];
        ASSERT_EQ(brush->Classify(), SO_BRUSH) << i;
        const double angle = 2 * M_PI * i / 60;
        const Vector centre(static_cast<float>(320 + 200 * std::cos(angle)),
                            static_cast<float>(200 * std::sin(angle)), static_cast<float>(16 * i));
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(brush->m_Bounds.mins[axis], centre[axis] - 16, 0.01) << i << " " << axis;
            EXPECT_NEAR(brush->m_Bounds.maxs[axis], centre[axis] + 16, 0.01) << i << " " << axis;
        }
    }
    EXPECT_EQ(OutputLines(), std::vector<std::string>{""});
}

// A key a script sets changes the map: a saved map shows "*" and asks before it closes.
TEST_F(ScriptEditor, AKeySetByAScriptMarksASavedMap)
{
    ScriptedQuestions prompts;
    QTE_Document* document = NewMap();
    ASSERT_NE(document, nullptr);
    QTE_Entity* entity = document->CreatePointEntity("", Vector(0, 0, 0));
    ASSERT_NE(entity, nullptr);
    TQteDocumentWindow* map = window->ActiveDocumentWindow();
    SaveMapAs(*window, prompts, app.dir().file("сценарий.tqm"));
    ASSERT_EQ(ShownCaption(*map), "сценарий.tqm");

    const std::string script =
        "EntWork.SetEntityKey(" + std::to_string(entity->m_iObjectId) + ", \"target\", \"дверь\")";
    RunFromTheMenu(script.c_str());
    const int key = entity->FindKey("target");
    ASSERT_GE(key, 0);
    EXPECT_STREQ(entity->m_Keys[key].value, "дверь");
    EXPECT_EQ(ShownCaption(*map), "сценарий.tqm*");
    EXPECT_EQ(CloseQuestions(*window, prompts),
              std::vector<std::string>{SaveChangesQuestion("сценарий.tqm")});
}

TEST_F(ScriptEditor, OutputAndErrorsGoToTheDebugPaneAndStayThere)
{
    NewMap();
    ConsoleLines console;
    RunFromTheMenu("Generic.Con_Printf(\"первая\", 2)");
    RunFromTheMenu("x = = 1");
    RunFromTheMenu("local v = nil\nv.x = 1");
    RunFromTheMenu("Generic.Con_Printf(\"снова\")");
    const std::vector<std::string> lines = OutputLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "первая");
    EXPECT_EQ(lines[1], "2");
    // A script that does not load says only why: it is not run.
    EXPECT_NE(lines[2].find("unexpected symbol near '='"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("attempt to index local 'v' (a nil value)"), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4], "снова");
    EXPECT_EQ(lines[5], "");
    for (const char* text : {"первая", "unexpected symbol", "attempt to", "снова"})
        EXPECT_FALSE(console.Contains(text)) << text;
}

// The user saves a typed script through the save dialog, types on, saves again without a dialog, then
// opens the file back; a file that cannot be read or written is said naming it, and a failed save keeps
// the old file.
TEST_F(ScriptEditor, SaveSaveAsAndOpenWriteAndReadTheScriptFile)
{
    ScriptedQuestions prompts;
    const std::string saved = app.dir().file("спираль");
    prompts.savePaths = {saved, app.dir().file("нет/такой/папки/x.lua")};
    ShowWithText("print(1)");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompts.saveFilters, std::vector<std::string>{"Скрипты Lua|*.lua|Все файлы|*"});
    EXPECT_EQ(app.read("спираль.lua"), "print(1)");
    Press(Qt::Key_End);
    Press(Qt::Key_Return);
    Type("-- again");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(prompts.saveFilters.size(), 1u);
    EXPECT_EQ(app.read("спираль.lua"), "print(1)\n-- again");

    // Save As to a folder that does not exist: said, and the script stays tied to its file.
    Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    EXPECT_NE(prompts.boxes[0].text.find("нет/такой/папки/x.lua"), std::string::npos)
        << prompts.boxes[0].text;
    EXPECT_EQ(editor->scriptPath, saved + ".lua");

    prompts.openPaths = {saved + ".lua", app.dir().file("пропавший.lua")};
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Delete);
    // The emptied text is not kept.
    prompts.answers = {QTE_PromptService::ANSWER_NO};
    Press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Text(), "print(1)\n-- again");
    Press(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_NE(prompts.boxes[1].text.find("пропавший.lua"), std::string::npos) << prompts.boxes[1].text;
    EXPECT_EQ(Text(), "print(1)\n-- again");
}

// Open over typed text asks about it as the editor's end does: Cancel, and Yes whose save dialog is
// cancelled, keep the text and open nothing; Yes saves it first; No drops it. Text as it was opened is not
// asked about.
TEST_F(ScriptEditor, OpenAsksAboutTheTypedTextItWouldReplace)
{
    ScriptedQuestions prompts;
    app.dir().write("другой.lua", "print(2)");
    const auto open = [&](std::deque<QTE_PromptService::Answer> answers)
    {
        prompts.questions.clear();
        prompts.answers = std::move(answers);
        Press(Qt::Key_O, Qt::ControlModifier);
        std::vector<std::string> questions;
        for (const ScriptedQuestions::Question& question : prompts.questions)
            questions.push_back(question.caption + " | " + question.text);
        return questions;
    };
    const std::vector<std::string> newScript{"Вопрос | Сохранить скрипт?"};
    ShowWithText("print(1)");

    EXPECT_EQ(open({QTE_PromptService::ANSWER_CANCEL}), newScript);
    prompts.savePaths = {std::nullopt};
    EXPECT_EQ(open({QTE_PromptService::ANSWER_YES}), newScript);
    EXPECT_TRUE(prompts.openFilters.empty());
    EXPECT_EQ(Text(), "print(1)");

    prompts.savePaths = {app.dir().file("первый")};
    prompts.openPaths = {app.dir().file("другой.lua")};
    EXPECT_EQ(open({QTE_PromptService::ANSWER_YES}), newScript);
    EXPECT_EQ(app.read("первый.lua"), "print(1)");
    EXPECT_EQ(Text(), "print(2)");

    Press(Qt::Key_End);
    Type(" -- edit");
    prompts.openPaths = {app.dir().file("первый.lua")};
    EXPECT_EQ(open({QTE_PromptService::ANSWER_NO}),
              std::vector<std::string>{"Вопрос | Сохранить изменения в скрипте \"другой.lua\" ?"});
    EXPECT_EQ(Text(), "print(1)");
    EXPECT_EQ(app.read("другой.lua"), "print(2)");

    prompts.openPaths = {app.dir().file("другой.lua")};
    EXPECT_EQ(open({}), std::vector<std::string>{});
    EXPECT_EQ(Text(), "print(2)");
    EXPECT_EQ(prompts.openFilters.size(), 3u);
}

TEST_F(ScriptEditor, AnOverlongCyrillicLineIsCutAtACharacter)
{
    NewMap();
    // 20,000 two-byte characters: 40,000 bytes, more than one line holds.
    RunFromTheMenu("Generic.Con_Printf(string.rep(\"\\208\\150\", 20000))");
    const std::vector<std::string> lines = OutputLines();
    ASSERT_EQ(lines.size(), 2u);
    const QString line = QString::fromStdString(lines[0]);
    EXPECT_EQ(line, QString(16383, QChar(0x0416)));
}

TEST_F(ScriptEditor, AScriptCannotEndTheEditor)
{
    QTE_Document* document = NewMap();
    ASSERT_NE(document, nullptr);
    const size_t entities = EntityCount(*document);
    // The unsaved work: an entity the first script makes before it asks to end the editor.
    for (const char* script : {"EntWork.CreateEntity(\"info_player_start\", {x = 0, y = 0, z = 0})\n"
                               "os.exit(3) Generic.Con_Printf(\"после\")",
                               "os.exit(0)", "os.exit()"})
        RunFromTheMenu(script);
    // Still here, with the map and its unsaved entity.
    const std::vector<std::string> lines = OutputLines();
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(lines[i].find("os.exit(): скрипт не может завершить редактор"), std::string::npos)
            << lines[i];
    EXPECT_EQ(window->DocumentWindows().size(), 1u);
    EXPECT_EQ(EntityCount(*document), entities + 1);
    EXPECT_NE(document->m_iModified, DOC_UNMODIFIED);
}

TEST_F(ScriptEditor, EscOrClosingTheWindowStopsARunningScript)
{
    NewMap();
    struct Case
    {
        const char* what;
        const char* script;
        std::function<void()> stop;
    };
    const std::function<void()> esc = [this] { QTest::keyClick(editor->reSourceCode, Qt::Key_Escape); };
    const Case cases[] = {
        {"Esc", "while true do end", esc},
        {"window closed", "while true do end", [this] { editor->close(); }},
        {"Esc, the loop inside pcall", "while true do pcall(function() while true do end end) end", esc},
        {"Esc, the loop in a coroutine", "coroutine.wrap(function() while true do end end)()", esc},
    };
    for (const Case& c : cases)
    {
        editor->reDBGOutput->clear();
        RunAndMeanwhile(c.script, c.stop);
        EXPECT_EQ(OutputLines(), (std::vector<std::string>{STOPPED, ""})) << c.what;
        EXPECT_FALSE(editor->isVisible()) << c.what;
    }
    // The editor runs scripts as before.
    RunFromTheMenu("Generic.Con_Printf(\"снова\")");
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{STOPPED, "снова", ""}));
}

// A script cannot take the editor's stop check away: setting a hook of its own is an error, and a script
// that goes on past that error is stopped by Esc as any other.
TEST_F(ScriptEditor, AScriptThatSetsItsOwnDebugHookIsStillStopped)
{
    QTE_Document* document = NewMap();
    ASSERT_NE(document, nullptr);
    const uint32_t objects = document->m_Objects.count;
    const std::function<void()> esc = [this] { QTest::keyClick(editor->reSourceCode, Qt::Key_Escape); };
    // Each loop would outlast any wait a test makes were it not stopped.
    RunAndMeanwhile("BrushWork.CreatePrimitiveBrush({x=0,y=0,z=0},{x=32,y=32,z=32}) debug.sethook() "
                    "for i = 1, 1e9 do end Generic.Con_Printf(\"до конца\")",
                    esc);
    std::vector<std::string> lines = OutputLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("debug.sethook(): скрипт не может менять перехватчик"), std::string::npos)
        << lines[0];
    // What the script made before stays, and marks the map.
    EXPECT_EQ(document->m_Objects.count, objects + 1);
    EXPECT_NE(document->m_iModified, DOC_UNMODIFIED);

    for (const char* script :
         {"pcall(debug.sethook) for i = 1, 1e9 do end Generic.Con_Printf(\"до конца\")",
          "local co = coroutine.create(function() for i = 1, 1e9 do end end) pcall(debug.sethook, co) "
          "coroutine.resume(co) for i = 1, 1e9 do end Generic.Con_Printf(\"до конца\")"})
    {
        editor->reDBGOutput->clear();
        RunAndMeanwhile(script, esc);
        EXPECT_EQ(OutputLines(), (std::vector<std::string>{STOPPED, ""})) << script;
    }
}

// Scripts that Lua would run on without the editor's stop check: xpcall's message handler after the
// stop's own error, a finalizer at a collection or once the script has ended, and the debug library
// loaded again as a C library. Esc ends each, or each fails at once; none runs on to say "до конца" (the
// loops stand for endless ones and end so that a run without the stop fails rather than hangs).
TEST_F(ScriptEditor, EscStopsScriptsThatHideFromTheStopCheck)
{
    NewMap();
    const std::function<void()> esc = [this] { QTest::keyClick(editor->reSourceCode, Qt::Key_Escape); };
    const char FINALIZER[] =
        "local p = newproxy(true) getmetatable(p).__gc = function() for i = 1, 1e9 do end "
        "Generic.Con_Printf(\"до конца\") end ";
    struct Case
    {
        std::string script;
        const char* firstLine;
    };
    const Case cases[] = {
        {"xpcall(function() while true do end end, function(e) for i = 1, 1e9 do end "
         "Generic.Con_Printf(\"до конца\") end)",
         STOPPED},
        {std::string(FINALIZER) + "p = nil collectgarbage() while true do end", "newproxy(): недоступно"},
        {std::string(FINALIZER) + "keep = p print(\"done\")", "newproxy(): недоступно"},
        {"local f = package.loadlib(\"liblua5.1-c++.so.0\", \"luaopen_debug\") f() debug.sethook() "
         "for i = 1, 1e9 do end Generic.Con_Printf(\"до конца\")",
         "package.loadlib(): скрипт не может загружать библиотеки C"},
    };
    for (const Case& c : cases)
    {
        editor->reDBGOutput->clear();
        RunAndMeanwhile(c.script.c_str(), esc);
        const std::vector<std::string> lines = OutputLines();
        EXPECT_EQ(lines.size(), 2u) << c.script;
        if (lines.empty())
            continue;
        EXPECT_NE(lines[0].find(c.firstLine), std::string::npos) << lines[0];
        EXPECT_FALSE(editor->isVisible()) << c.script;
    }
}

// A signal stops a script inside xpcall as Esc does, then the editor asks about the map.
TEST_F(ScriptEditor, ASignalStopsAScriptWhoseHandlerWouldRunOn)
{
    for (const int signal : {SIGTERM, SIGINT})
    {
        ScriptedQuestions prompts;
        QTE_CloseOnSignals closeOnSignals;
        QTE_Document* document = NewMap();
        ASSERT_NE(document, nullptr);
        editor->reDBGOutput->clear();
        RunAndMeanwhile("EntWork.CreateEntity(\"info_player_start\", {x = 0, y = 0, z = 0})\n"
                        "xpcall(function() while true do end end, function(e) for i = 1, 1e9 do end "
                        "Generic.Con_Printf(\"до конца\") end)",
                        [signal] { raise(signal); });
        EXPECT_EQ(OutputLines(), (std::vector<std::string>{STOPPED, ""})) << signal;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.questions.empty(); })) << signal;
        EXPECT_EQ(prompts.questions[0].text, "Сохранить карту \"Новая карта 1\"?");
        EXPECT_FALSE(window->m_bClosing);
    }
}

TEST_F(ScriptEditor, SigtermStopsARunningScriptThenAsksAboutTheMap)
{
    ScriptedQuestions prompts;
    QTE_CloseOnSignals closeOnSignals;
    ASSERT_NE(NewMap(), nullptr);
    // The script's own entity is the map's unsaved work.
    RunAndMeanwhile("EntWork.CreateEntity(\"info_player_start\", {x = 0, y = 0, z = 0})\nwhile true do end",
                    [] { raise(SIGTERM); });
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{STOPPED, ""}));
    // Once the script window is closed, the main window closes as its close button does: Cancel keeps all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.questions.empty(); }));
    EXPECT_EQ(prompts.questions[0].text, "Сохранить карту \"Новая карта 1\"?");
    EXPECT_FALSE(window->m_bClosing);
    EXPECT_EQ(window->DocumentWindows().size(), 1u);
}

// A script that asks for more memory than scripts get fails with Lua's error and the editor goes on: the
// script catches the error, then loops until Esc stops it.
TEST_F(ScriptEditor, AScriptsHugeStringFailsAndEscStillStopsIt)
{
    NewMap();
    std::function<void()> escOnceItSaidWhy = [&]
    {
        if (OutputLines().size() > 1)
            QTest::keyClick(editor->reSourceCode, Qt::Key_Escape);
        else
            QTimer::singleShot(1, editor.get(), escOnceItSaidWhy);
    };
    RunAndMeanwhile("local ok, e = pcall(string.rep, \"x\", 1e9) Generic.Con_Printf(e) while true do end",
                    escOnceItSaidWhy);
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{"not enough memory", STOPPED, ""}));
}

// Esc through the window stops a script that makes brushes without end: what it made stays as one history
// step "Скрипт", and the status bar counts it once the run has ended.
TEST_F(ScriptEditor, EscStopsABrushMakingScriptAndItsBrushesStay)
{
    QTE_Document* document = NewMap();
    ASSERT_NE(document, nullptr);
    const uint32_t objects = document->m_Objects.count;
    std::function<void()> escOnceItMadeSome = [&]
    {
        if (document->m_Objects.count > objects + 100)
            QTest::keyClick(editor->reSourceCode, Qt::Key_Escape);
        else
            QTimer::singleShot(1, editor.get(), escOnceItMadeSome);
    };
    RunAndMeanwhile(
        "local i = 0\n"
        "while true do\n"
        "  local x, y = (i % 64) * 48 - 1536, math.floor(i / 64) % 64 * 48 - 1536\n"
        "  BrushWork.CreatePrimitiveBrush({x = x, y = y, z = 0}, {x = x + 32, y = y + 32, z = 32})\n"
        "  i = i + 1\n"
        "end",
        escOnceItMadeSome);
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{STOPPED, ""}));
    const int brushes = static_cast<int>(document->m_Objects.count - objects);
    EXPECT_GT(brushes, 100);
    EXPECT_EQ(document->m_iBrushCount, brushes);
    EXPECT_EQ(StatusText(5), std::to_string(brushes) + " брашей, 0 сущностей");
    ASSERT_EQ(window->lbHistoryActionList->count(), 2);
    EXPECT_EQ(window->lbHistoryActionList->item(0)->text().toStdString(), "Скрипт");
}

// SIGTERM while a script waits for a program it started ends the program and the script, then the editor
// asks about the map.
TEST_F(ScriptEditor, SigtermEndsTheProgramAScriptWaitsFor)
{
    ScriptedQuestions prompts;
    QTE_CloseOnSignals closeOnSignals;
    ASSERT_NE(NewMap(), nullptr);
    const std::string pid = app.dir().file("pid");
    std::function<void()> sigtermOnceItRuns = [&]
    {
        if (!app.read("pid").empty())
            raise(SIGTERM);
        else
            QTimer::singleShot(1, editor.get(), sigtermOnceItRuns);
    };
    const std::string script = "EntWork.CreateEntity(\"info_player_start\", {x = 0, y = 0, z = 0})\n"
                               "os.execute(\"echo $$ > '" +
                               pid +
                               "'; exec sleep 20\")\n"
                               "Generic.Con_Printf(\"после\")";
    RunAndMeanwhile(script.c_str(), sigtermOnceItRuns);
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{STOPPED, ""}));
    const std::string started = app.read("pid");
    ASSERT_FALSE(started.empty());
    EXPECT_NE(kill(std::stoi(started), 0), 0) << "the program was ended and reaped";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.questions.empty(); }));
    EXPECT_EQ(prompts.questions[0].text, "Сохранить карту \"Новая карта 1\"?");
    EXPECT_EQ(window->DocumentWindows().size(), 1u);
}

// Esc while a script reads the output of a program that writes nothing: the wait handles the windows'
// events all along, so Esc ends the program and the script before the program's end.
TEST_F(ScriptEditor, EscEndsTheProgramWhoseOutputAScriptWaitsFor)
{
    NewMap();
    const std::string pid = app.dir().file("pid");
    std::function<void()> escOnceItRuns = [&]
    {
        if (!app.read("pid").empty())
            QTest::keyClick(editor->reSourceCode, Qt::Key_Escape);
        else
            QTimer::singleShot(1, editor.get(), escOnceItRuns);
    };
    const std::string script = "io.popen(\"echo $$ > '" + pid + "'; sleep 20; echo > '" + pid +
                               ".slept'\"):read(\"*a\")\nGeneric.Con_Printf(\"после\")";
    RunAndMeanwhile(script.c_str(), escOnceItRuns);
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{STOPPED, ""}));
    EXPECT_FALSE(app.dir().exists("pid.slept")) << "the program ran to its end";
    const std::string started = app.read("pid");
    ASSERT_FALSE(started.empty());
    EXPECT_NE(kill(std::stoi(started), 0), 0) << "the program was ended and reaped";
}

// One close of the window stops the script it runs and closes the window; the text stays.
TEST_F(ScriptEditor, OneCloseStopsARunningScriptAndClosesTheWindow)
{
    NewMap();
    editor->reSourceCode->setPlainText("while true do end");
    bool closed = false;
    WhenModalShown(
        [this, &closed](QWidget*)
        {
            // Comes while the script runs, as the title bar's button sends it.
            QTimer::singleShot(0, editor.get(), [this] { editor->close(); });
            EditorItem("miRunScript")->trigger();
            closed = !editor->isVisible();
            if (!closed)
                EditorItem("miExit")->trigger();
        });
    Item("miScriptEditor")->trigger();
    EXPECT_TRUE(closed);
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{STOPPED, ""}));
    EXPECT_EQ(Text(), "while true do end");
}

// Text typed in the script window is asked about at Выход, as a map is: Cancel, and Yes whose save dialog
// is cancelled, keep the editor running with the text; Yes saves it, through the save dialog for a new
// script and into its file for an opened one; No drops it. A script as it was opened or last saved, and
// the sample nobody touched, are not asked about.
TEST_F(ScriptEditor, TheScriptsUnsavedTextIsAskedAboutAtExit)
{
    ScriptedQuestions prompts;
    const auto exit = [&](std::deque<QTE_PromptService::Answer> answers)
    {
        editor->close();
        prompts.questions.clear();
        prompts.answers = std::move(answers);
        Item("miExit")->trigger();
        std::vector<std::string> questions;
        for (const ScriptedQuestions::Question& question : prompts.questions)
            questions.push_back(question.caption + " | " + question.text);
        return questions;
    };
    // A main window and script window of their own for the next start.
    const auto restart = [this]
    {
        editor.reset();
        DestroyWindow();
        MakeWindow();
        editor = std::make_unique<TQteScriptEditor>(window.get());
    };
    const std::vector<std::string> newScript{"Вопрос | Сохранить скрипт?"};

    ShowWithText("print(1)");
    EXPECT_EQ(exit({QTE_PromptService::ANSWER_CANCEL}), newScript);
    prompts.savePaths = {std::nullopt};
    EXPECT_EQ(exit({QTE_PromptService::ANSWER_YES}), newScript);
    EXPECT_FALSE(window->m_bClosing);
    EXPECT_EQ(Text(), "print(1)");
    prompts.savePaths = {app.dir().file("при выходе")};
    EXPECT_EQ(exit({QTE_PromptService::ANSWER_YES}), newScript);
    EXPECT_TRUE(window->m_bClosing);
    EXPECT_EQ(app.read("при выходе.lua"), "print(1)");

    restart();
    ShowWithText("print(2)");
    EXPECT_EQ(exit({QTE_PromptService::ANSWER_NO}), newScript);
    EXPECT_TRUE(window->m_bClosing);
    EXPECT_EQ(prompts.saveFilters.size(), 2u);

    app.dir().write("старый.lua", "print(3)");
    restart();
    Show();
    prompts.openPaths = {app.dir().file("старый.lua")};
    Press(Qt::Key_O, Qt::ControlModifier);
    Press(Qt::Key_End);
    Type(" -- again");
    EXPECT_EQ(exit({QTE_PromptService::ANSWER_YES}),
              std::vector<std::string>{"Вопрос | Сохранить изменения в скрипте \"старый.lua\" ?"});
    EXPECT_TRUE(window->m_bClosing);
    EXPECT_EQ(app.read("старый.lua"), "print(3) -- again");
    EXPECT_EQ(prompts.saveFilters.size(), 2u);

    restart();
    EXPECT_EQ(exit({}), std::vector<std::string>{});
    EXPECT_TRUE(window->m_bClosing);
    restart();
    prompts.savePaths = {app.dir().file("сохранённый")};
    ShowWithText("print(4)");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(exit({}), std::vector<std::string>{});
    EXPECT_TRUE(window->m_bClosing);
}

// A signal with the script window open closes it as its close button does; the editor then asks about the
// text typed in it, as at Выход.
TEST_F(ScriptEditor, ASignalClosesTheScriptWindowThenAsksAboutItsText)
{
    ScriptedQuestions prompts;
    prompts.answers = {QTE_PromptService::ANSWER_NO};
    QTE_CloseOnSignals closeOnSignals;
    bool closed = false;
    WhenModalShown(
        [&](QWidget*)
        {
            QTest::keyClicks(editor->reSourceCode, "-- edit");
            raise(SIGTERM);
            closed = QTest::qWaitFor([this] { return !editor->isVisible(); });
            if (!closed)
                EditorItem("miExit")->trigger();
        });
    Item("miScriptEditor")->trigger();
    EXPECT_TRUE(closed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->m_bClosing; }));
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Сохранить скрипт?");
}

TEST_F(ScriptEditor, ScriptNumbersThatAreNoPlaceInTheWorldAreRefused)
{
    QTE_Document* document = NewMap();
    ASSERT_NE(document, nullptr);
    const size_t entities = EntityCount(*document);
    struct Case
    {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"EntWork.CreateEntity(\"info_player_start\",{x=0/0,y=1e39,z=-1e39})",
         "CreateEntity(): координата x не является конечным числом"},
        {"EntWork.CreateEntity(\"info_player_start\",{x=0,y=1e39,z=0})",
         "CreateEntity(): координата y не является конечным числом"},
        {"EntWork.CreateEntity(\"info_player_start\",{x=0,y=0,z=-1/0})",
         "CreateEntity(): координата z не является конечным числом"},
        {"EntWork.CreateEntity(\"info_player_start\",{x=4097,y=0,z=0})",
         "CreateEntity(): точка (4097 0 0) вне мира карты (от -4096 до 4096)"},
        {"BrushWork.CreatePrimitiveBrush({x=0,y=0,z=0},{x=16,y=16,z=0/0})",
         "CreatePrimitiveBrush(): координата z не является конечным числом"},
        {"BrushWork.CreatePrimitiveBrush({x=-5000,y=0,z=0},{x=16,y=16,z=16})",
         "CreatePrimitiveBrush(): точка (-5000 0 0) вне мира карты (от -4096 до 4096)"},
    };
    for (const Case& c : cases)
    {
        const uint32_t objects = document->m_Objects.count;
        editor->reDBGOutput->clear();
        RunFromTheMenu((std::string(c.script) + " Generic.Con_Printf(\"после\")").c_str());
        const std::vector<std::string> lines = OutputLines();
        ASSERT_EQ(lines.size(), 2u) << c.script;
        EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
        EXPECT_EQ(document->m_Objects.count, objects) << c.script;
    }
    // The edge of the world is inside it.
    RunFromTheMenu("EntWork.CreateEntity(\"info_player_start\",{x=4096,y=-4096,z=0})");
    EXPECT_EQ(EntityCount(*document), entities + 1);
}

// An "origin" beyond the world set by a script is refused when the script has the entity take its keys,
// as a vector argument beyond the world is: the entity stays where it stood, and the saved map holds
// that place, never the key's.
TEST_F(ScriptEditor, AnOriginKeyBeyondTheWorldIsRefusedWhenTheEntityTakesItsKeys)
{
    ScriptedQuestions prompts;
    QTE_Document* document = NewMap();
    ASSERT_NE(document, nullptr);
    RunFromTheMenu("local id = EntWork.CreateEntity(\"info_player_start\",{x=64,y=0,z=0})\n"
                   "EntWork.SetEntityKey(id,\"origin\",\"1e30 0 0\")\n"
                   "EntWork.SynchronizeRenderKeys(id)\nGeneric.Con_Printf(\"после\")");
    const std::vector<std::string> lines = OutputLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("SynchronizeRenderKeys(): точка (1e+30 0 0) вне мира карты (от -4096 до 4096)"),
              std::string::npos)
        << lines[0];
    SaveMapAs(*window, prompts, app.dir().file("вне мира.tqm"));
    EXPECT_EQ(SavedValue(app.read("вне мира.tqm"), "origin"), "64.000000 0.000000 0.000000");
}
} // namespace
