#include "ui/QteConfigForm.h"

#include "core/HotkeyTree.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "ui/HotkeyControls.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A key as X11 reports it: the Qt key, the keypad flag and the native scan code.
struct Key
{
    int qtKey;
    quint32 scanCode;
    bool keypad = false;
};
const Key CTRL{Qt::Key_Control, 37};
const Key SHIFT{Qt::Key_Shift, 50};
const Key SPACE{Qt::Key_Space, 65};
const Key KEY_A{Qt::Key_A, 38};
const Key KEY_S{Qt::Key_S, 39};
const Key F5{Qt::Key_F5, 71};
const Key F7{Qt::Key_F7, 73};
const Key F11{Qt::Key_F11, 95};
const Key PAD_7{Qt::Key_7, 79, true};
const Key PAD_0{Qt::Key_0, 90, true};

class ConfigFormHotKeys : public MainWindowFixture
{
protected:
    ConfigFormHotKeys() : form(std::make_unique<TQteConfigForm>(window.get())) {}
    ~ConfigFormHotKeys() override { form.reset(); }

    // Opens the window on the hotkeys page, runs the steps in it and then closes it.
    void Settings(const std::function<void()>& steps)
    {
        bool ran = false;
        WhenModalShown(
            [&](QWidget*)
            {
                // Keyboard focus needs the window active, as a click on it makes it.
                QApplication::setActiveWindow(form.get());
                form->Tabs->setCurrentWidget(form->tsHotKeys);
                steps();
                ran = true;
                // Escape would be the focused list's next chord: the title bar's button closes.
                form->close();
            });
        Item("miConfig")->trigger();
        EXPECT_TRUE(ran);
    }
    static void Send(QWidget* target, QEvent::Type type, const Key& key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key.qtKey, key.keypad ? Qt::KeypadModifier : Qt::NoModifier, key.scanCode, 0, 0,
                        QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }
    // Holds the keys down in order, then lets them go in reverse order; the list has the focus.
    void Chord(std::initializer_list<Key> keys)
    {
        form->vlKeys->setFocus();
        for (const Key& key : keys)
            Send(form->vlKeys, QEvent::KeyPress, key);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            Send(form->vlKeys, QEvent::KeyRelease, *key);
    }
    // Clicks the tree's item of that caption, as the user chooses a group.
    void ClickGroup(const char* caption)
    {
        const QList<QTreeWidgetItem*> found =
            form->tvKeysCats->findItems(QString::fromUtf8(caption), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << caption;
        form->tvKeysCats->scrollToItem(found[0]);
        QTest::mouseClick(form->tvKeysCats->viewport(), Qt::LeftButton, {},
                          form->tvKeysCats->visualItemRect(found[0]).center());
        ASSERT_EQ(form->tvKeysCats->currentItem(), found[0]);
    }
    // The row of the command of that caption in the list.
    int RowOf(const char* caption) const
    {
        for (int row = 0; row < form->vlKeys->rowCount(); ++row)
            if (form->vlKeys->item(row, 0)->text() == QString::fromUtf8(caption))
                return row;
        ADD_FAILURE() << caption;
        return 0;
    }
    std::string ChordCell(int row) const { return form->vlKeys->item(row, 1)->text().toStdString(); }
    qteHotkeyDescriptor_s* Group(const char* name) const
    {
        return QTE_FindHotkeyNode(name, QTE_GetHotkeyTreeRoot());
    }

    ScriptedQuestions prompts;
    std::unique_ptr<TQteConfigForm> form;
};

TEST_F(ConfigFormHotKeys, HeldKeysMakeTheChordOfTheFocusedRow)
{
    struct Case
    {
        std::vector<Key> keys;
        const char* text;
        std::vector<uint8_t> chord;
    };
    const std::vector<Case> cases = {
        {{CTRL}, "Ctrl", {17}},
        {{CTRL, KEY_S}, "Ctrl-S", {17, 'S'}},
        {{SHIFT, CTRL, F5}, "Shift-Ctrl-F5", {16, 17, 116}},
        {{CTRL, SHIFT, F5}, "Shift-Ctrl-F5", {16, 17, 116}},
        {{SPACE, KEY_A}, "Пробел-A", {32, 'A'}},
        {{F11}, "z", {122}},
        {{PAD_7}, "7(Num)", {103}},
        {{PAD_0}, "Insert(Num)", {96}},
    };
    Settings(
        [&]
        {
            ClickGroup("Основные");
            const int row = RowOf("Камера: вперед");
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.text);
                form->vlKeys->setCurrentCell(row, 0);
                form->vlKeys->setFocus();
                for (const Key& key : c.keys)
                    Send(form->vlKeys, QEvent::KeyPress, key);
                EXPECT_EQ(ChordCell(row), c.text);
                const qteHotkeyDescriptor_s* command =
                    Group("Main")->m_DisplayList[static_cast<uint32_t>(row)];
                EXPECT_EQ(std::vector<uint8_t>(command->m_Chord, command->m_Chord + command->m_nChordLength),
                          c.chord);
                for (const Key& key : c.keys)
                    Send(form->vlKeys, QEvent::KeyRelease, key);
            }
            // The list never saw a key: its current row stayed.
            EXPECT_EQ(form->vlKeys->currentRow(), row);
        });
}

TEST_F(ConfigFormHotKeys, RepeatsCaptureAgainAndRepeatReleasesLetNothingGo)
{
    Settings(
        [&]
        {
            ClickGroup("Основные");
            const int row = RowOf("Камера: вперед");
            form->vlKeys->setCurrentCell(row, 0);
            form->vlKeys->setFocus();
            Send(form->vlKeys, QEvent::KeyPress, CTRL);
            Send(form->vlKeys, QEvent::KeyPress, KEY_S);
            Send(form->vlKeys, QEvent::KeyRelease, CTRL, true);
            Send(form->vlKeys, QEvent::KeyPress, CTRL, true);
            EXPECT_EQ(ChordCell(row), "Ctrl-S");
            Send(form->vlKeys, QEvent::KeyRelease, KEY_S);
            Send(form->vlKeys, QEvent::KeyPress, CTRL, true);
            EXPECT_EQ(ChordCell(row), "Ctrl");
            Send(form->vlKeys, QEvent::KeyRelease, CTRL);
        });
}

TEST_F(ConfigFormHotKeys, KeysHeldWhileAnotherControlHasTheFocusJoinTheNextChord)
{
    Settings(
        [&]
        {
            ClickGroup("Основные");
            const int row = RowOf("Камера: вперед");
            const std::string before = ChordCell(row);
            // Outside the list the key reaches its control and changes no chord.
            form->btResetKey->setFocus();
            Send(form->btResetKey, QEvent::KeyPress, SHIFT);
            EXPECT_EQ(ChordCell(row), before);
            form->vlKeys->setCurrentCell(row, 0);
            Chord({KEY_A});
            EXPECT_EQ(ChordCell(row), "Shift-A");
            Send(form->vlKeys, QEvent::KeyRelease, SHIFT);
        });
}

TEST_F(ConfigFormHotKeys, WithoutASelectedGroupTheKeyIsEatenAndNothingChanges)
{
    Settings(
        [&]
        {
            ClickGroup("Основные");
            const int row = RowOf("Камера: вперед");
            form->vlKeys->setCurrentCell(row, 0);
            form->tvKeysCats->clearSelection();
            Chord({CTRL, KEY_S});
            EXPECT_EQ(ChordCell(row), "W");
            const qteHotkeyDescriptor_s* command = Group("Main")->m_DisplayList[static_cast<uint32_t>(row)];
            EXPECT_EQ(command->m_nChordLength, 1);
            // The reset too needs a group.
            QTest::mouseClick(form->btResetKey, Qt::LeftButton);
            EXPECT_EQ(command->m_nChordLength, 1);
        });
}

TEST_F(ConfigFormHotKeys, ResetEmptiesTheChordAndDefaultsRestoreEveryGroup)
{
    Settings(
        [&]
        {
            ClickGroup("Основные");
            const int row = RowOf("Камера: вперед");
            form->vlKeys->setCurrentCell(row, 0);
            QTest::mouseClick(form->btResetKey, Qt::LeftButton);
            EXPECT_EQ(ChordCell(row), "");
            EXPECT_EQ(Group("Main")->m_DisplayList[static_cast<uint32_t>(row)]->m_nChordLength, 0);
            const int other = RowOf("Камера: назад");
            form->vlKeys->setCurrentCell(other, 0);
            Chord({CTRL, KEY_A});
            EXPECT_EQ(ChordCell(other), "Ctrl-A");

            QTest::mouseClick(form->btStandartHotkeys, Qt::LeftButton);
            EXPECT_EQ(ChordCell(RowOf("Камера: вперед")), "W");
            EXPECT_EQ(ChordCell(RowOf("Камера: назад")), "S");
        });
}

// On screen the page lists the groups and the chords of the chosen group; a reset chord shows nothing.
TEST_F(ConfigFormHotKeys, ThePageShowsTheGroupsAndChordsOnScreen)
{
    const auto cell = [this](int row, int column)
    {
        const QRect rect = form->vlKeys->visualRect(form->vlKeys->model()->index(row, column));
        return QRect(form->vlKeys->viewport()->mapTo(form.get(), rect.topLeft()), rect.size())
            .adjusted(2, 2, -2, -2);
    };
    Settings(
        [&]
        {
            ClickGroup("Основные");
            const int row = RowOf("Камера: вперед");
            form->vlKeys->setCurrentCell(RowOf("Камера: назад"), 0);
            const QImage shot = ScreenshotOf(form.get());
            QTreeWidgetItem* group = form->tvKeysCats->currentItem();
            const QRect groupRect = form->tvKeysCats->visualItemRect(group);
            const QRect groupShown(form->tvKeysCats->viewport()->mapTo(form.get(), groupRect.topLeft()),
                                   groupRect.size());
            EXPECT_GT(ContrastIn(shot, groupShown.adjusted(2, 2, -2, -2)), 20)
                << SaveScreenshot(shot, "hotkeys");
            EXPECT_GT(ContrastIn(shot, cell(row, 0)), 20) << SaveScreenshot(shot, "hotkeys");
            EXPECT_GT(ContrastIn(shot, cell(row, 1)), 5) << SaveScreenshot(shot, "hotkeys");

            form->vlKeys->setCurrentCell(row, 0);
            QTest::mouseClick(form->btResetKey, Qt::LeftButton);
            form->vlKeys->setCurrentCell(RowOf("Камера: назад"), 0);
            const QImage reset = ScreenshotOf(form.get());
            EXPECT_EQ(ContrastIn(reset, cell(row, 1)), 0) << SaveScreenshot(reset, "hotkeys_reset");
            EXPECT_GT(ContrastIn(reset, cell(row, 0)), 20) << SaveScreenshot(reset, "hotkeys_reset");
        });
}

// A new chord of a menu command is the item's shortcut at once, and survives the restart through the
// editor.cfg the shutdown chain writes.
TEST_F(ConfigFormHotKeys, AMenuCommandsChordIsItsShortcutAndIsWrittenAtShutdown)
{
    AddGame("Half-Life");
    QAction* cascade = Item("miWindowCascade");
    Settings(
        [&]
        {
            ClickGroup("Окна");
            const int row = RowOf("Каскадом");
            form->vlKeys->setCurrentCell(row, 0);
            Chord({CTRL, F7});
            EXPECT_EQ(ChordCell(row), "Ctrl-F7");
        });
    EXPECT_EQ(cascade->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
    // The window commands work only with a map open; the main window is active again, as it is once the
    // modal window has gone, and the chord runs the item.
    Item("miCreateNew")->trigger();
    ASSERT_EQ(window->DocumentWindows().size(), 1u);
    ASSERT_TRUE(cascade->isEnabled());
    QApplication::setActiveWindow(window.get());
    int cascades = 0;
    QObject::connect(cascade, &QAction::triggered, [&cascades] { ++cascades; });
    PressKey(Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(cascades, 1);
    // Closing the window wrote the hotkeys with the options, the new chord among them.
    EXPECT_NE(app.read("editor.cfg").find("miWindowCascade\t = \t\"17,118\";"), std::string::npos)
        << app.read("editor.cfg");

    form.reset();
    DestroyWindow();
    EXPECT_NE(app.read("editor.cfg").find("miWindowCascade\t = \t\"17,118\";"), std::string::npos)
        << app.read("editor.cfg");
    MakeWindow();
    EXPECT_EQ(Item("miWindowCascade")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
}
} // namespace
