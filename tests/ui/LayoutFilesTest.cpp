/*
 * Checks writing and reading layout files through the main window: the default window's text
 * against a golden file, a save followed by loads that restore dock, row, position, visibility and
 * tab indexes, and how bad lines, foreign files and names that leave the layouts folder are
 * handled. The save and load buttons and the layout list are also driven as a user would. Console
 * lines are collected, so a test can look for the warnings the loader writes.
 */
#include "ui/LayoutFiles.h"
#include "BuildPaths.h"

#include "core/EditorOptions.h"
#include "core/common/BoundedCopy.h"
#include "tests/support/ConsoleLines.h"
#include "tests/ui/MainWindowFixture.h"
#include "tests/ui/ModalSteps.h"
#include "ui/QteInputTextWindow.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
class LayoutFiles : public MainWindowFixture
{
protected:
    // Reloads the window's component list on every call and returns the entry with the given name;
    // the reference points into components, so it holds only until the next call. A name that is
    // not found is recorded as a test failure.
    const QTE_LayoutComponent& Component(const std::string& name)
    {
        components = window->LayoutComponents();
        for (const QTE_LayoutComponent& component : components)
            if (component.name == name)
                return component;
        ADD_FAILURE() << name;
        return components.front();
    }

    // Writes the text as layouts/<name>.txt in the test's application folder and loads it through
    // the same relative path.
    void Load(const std::string& name, const std::string& text)
    {
        app.dir().write("layouts/" + name + ".txt", text);
        QTE_LoadLayout(("layouts/" + name + ".txt").c_str());
    }

    std::vector<QTE_LayoutComponent> components;
    ConsoleLines console;
};

TEST_F(LayoutFiles, TheDefaultWindowWritesTheGoldenLayout)
{
    // Read in binary mode so the comparison is byte for byte, line endings included.
    std::ifstream golden(std::string(QTE_SOURCE_DIR) + "/tests/ui/golden/default_layout.txt",
                         std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(QTE_LayoutText(*window), expected.str());
    // Saving under a Cyrillic name must write the same bytes that the window produced as text.
    ASSERT_TRUE(QTE_SaveLayout("обычная"));
    EXPECT_EQ(app.read("layouts/обычная.txt"), expected.str());
}

TEST_F(LayoutFiles, SaveThenLoadRestoresDockRowPositionAndVisibility)
{
    Load("сдвиг",
         "FloatingGUILayout\n{\n"
         "\ttbEditTools.dock = \"dkToolBar1\";\n\ttbEditTools.dockrow = \"1\";\n"
         "\ttbEditTools.dockpos = \"40\";\n\ttbGuiLayout.dockrow = \"1\";\n\ttbGuiLayout.dockpos = \"7\";\n"
         "\ttbBottom.visible = \"false\";\n}\n"
         "Params\n{\n\tpgBottomControls.TabIndex = \"1\";\n}\n");
    EXPECT_EQ(window->toolBarArea(window->tbEditTools), Qt::TopToolBarArea);
    EXPECT_FALSE(window->tbBottom->isVisible());
    // The moved, hidden state is saved as своя before the next load changes every part of it.
    ASSERT_TRUE(QTE_SaveLayout("своя"));

    Load("назад",
         "FloatingGUILayout\n{\n\ttbEditTools.dock = \"dkToolBar2\";\n\ttbEditTools.dockrow = \"0\";\n"
         "\ttbGuiLayout.dockrow = \"0\";\n\ttbBottom.visible = \"true\";\n}\n"
         "Params\n{\n\tpgBottomControls.TabIndex = \"2\";\n}\n");
    EXPECT_EQ(window->toolBarArea(window->tbEditTools), Qt::LeftToolBarArea);
    EXPECT_TRUE(window->tbBottom->isVisible());

    // Loading своя by its path must undo every change the second file made.
    QTE_LoadLayout("layouts/своя.txt");
    EXPECT_EQ(Component("tbEditTools").dock, "dkToolBar1");
    EXPECT_EQ(Component("tbEditTools").row, 1);
    EXPECT_EQ(Component("tbEditTools").position, 40);
    EXPECT_EQ(Component("tbGuiLayout").row, 1);
    EXPECT_EQ(Component("tbGuiLayout").position, 7);
    EXPECT_FALSE(Component("tbBottom").visible);
    EXPECT_EQ(window->toolBarArea(window->tbEditTools), Qt::TopToolBarArea);
    EXPECT_FALSE(window->tbBottom->isVisible());
    EXPECT_EQ(window->pgBottomControls->currentIndex(), 1);
    // Rows are kept: the second row stands below the first, and in it the position orders the bars.
    EXPECT_GT(window->tbGuiLayout->y(), window->tbOpenFile->y());
    EXPECT_LT(window->tbGuiLayout->x(), window->tbEditTools->x());
}

TEST_F(LayoutFiles, VisibleTakesTrueInAnyCaseAndAnythingElseHides)
{
    struct Case
    {
        const char* value;
        bool shown;
    };
    // The key is written as Visible and still applies, since yes must hide the bar; only true, in
    // any letter case, shows it, so yes and 1 both hide.
    for (const Case& c : {Case{"TRUE", true}, Case{"yes", false}, Case{"True", true}, Case{"1", false}})
    {
        SCOPED_TRACE(c.value);
        Load("видимость",
             std::string("FloatingGUILayout\n{\n\ttbObjects.Visible = \"") + c.value + "\";\n}\n");
        EXPECT_EQ(window->tbObjects->isVisible(), c.shown);
    }
}

TEST_F(LayoutFiles, OverLongKeysUnknownNamesAndForeignFilesAreSkipped)
{
    // The first key is 513 characters and the name part of the second is 256; exactly two
    // over-long warnings are expected.
    const std::string longKey = std::string(508, 'x') + ".dock";
    const std::string longName = std::string(256, 'y') + ".visible";
    Load("длинная", "FloatingGUILayout\n{\n\t" + longKey + " = \"dkToolBar2\";\n\t" + longName +
                        " = \"false\";\n\tbtOk.visible = \"false\";\n\ttbObjects.colour = \"red\";\n"
                        "\ttbObjects.dock = \"pnViewport1\";\n\ttbObjects.visible = \"false\";\n}\n");
    int warnings = 0;
    for (const std::string& line : console.lines)
        warnings += line.find("QTE_LoadLayout(): слишком длинная команда") != std::string::npos;
    EXPECT_EQ(warnings, 2);
    // The dock pnViewport1 is not applied, so the bar keeps dkToolbar3, while its visible line
    // after the skipped ones still hides it.
    EXPECT_EQ(Component("tbObjects").dock, "dkToolbar3");
    EXPECT_FALSE(window->tbObjects->isVisible());

    // A file without the FloatingGUILayout section is refused whole, so its visible line leaves
    // tbTextures shown; a missing file draws the same refusal.
    Load("чужой", "GameConfig\n{\n\ttbTextures.visible = \"false\";\n}\n");
    EXPECT_TRUE(console.Contains(
        "QTE_LoadLayout(): файл layouts/чужой.txt не является файлом раскладки или поврежден"));
    EXPECT_TRUE(window->tbTextures->isVisible());
    QTE_LoadLayout("layouts/нет.txt");
    EXPECT_TRUE(console.Contains("файл layouts/нет.txt не является файлом раскладки"));
}

TEST_F(LayoutFiles, NamesThatLeaveTheLayoutsFolderAreRefused)
{
    for (const char* name : {"../x", "a/b", "a\\b", ".."})
    {
        SCOPED_TRACE(name);
        // Cleared for each name, so the Contains checks see only that name's messages.
        console.lines.clear();
        EXPECT_FALSE(QTE_SaveLayout(name));
        EXPECT_TRUE(console.Contains("QTE_SaveLayout(): недопустимое имя раскладки"));
        EXPECT_FALSE(QTE_LoadNamedLayout(*window, name));
        EXPECT_TRUE(console.Contains("QTE_LoadLayout(): недопустимое имя раскладки"));
    }
    // No save escaped the layouts folder as x.txt.
    EXPECT_FALSE(app.dir().exists("x.txt"));
    // A dot inside a name is allowed.
    EXPECT_TRUE(QTE_IsLayoutNameAllowed("мой.вид"));
}

TEST_F(LayoutFiles, SaveButtonNamesTheLayoutLoadingLeavesTheNameAndTheNextStartRestoresIt)
{
    // The main window owns its dialogs.
    new TQteInputTextWindow(window.get());
    // Answers the next modal dialog, the save button's name question, with рабочая and OK.
    WhenModalShown(
        [](QWidget* modal)
        {
            auto* dialog = static_cast<TQteInputTextWindow*>(modal);
            dialog->edText->setText("рабочая");
            QTest::mouseClick(dialog->btOk, Qt::LeftButton);
        });
    // The compact tab is current at the save, so the file records tsRight.TabIndex 2.
    window->SelectRightTab(TQteMainWindow::TAB_COMPACT);
    QTest::mouseClick(window->findChild<QToolButton*>("btSaveLayout"), Qt::LeftButton);
    EXPECT_EQ(std::string(EditorOptions.m_szLayoutName), "рабочая");
    EXPECT_EQ(window->cbGuiLayout->currentText().toStdString(), "рабочая");
    EXPECT_NE(app.read("layouts/рабочая.txt").find("tsRight.TabIndex = \"2\";"), std::string::npos);

    // Loading another layout switches the right tab but keeps the saved name in the options.
    Load("другая", "FloatingGUILayout\n{\n}\nParams\n{\n\ttsRight.TabIndex = \"1\";\n}\n");
    window->RefreshLayoutList();
    window->cbGuiLayout->setCurrentIndex(window->cbGuiLayout->findText("другая"));
    QTest::mouseClick(window->findChild<QToolButton*>("btLoadLayout"), Qt::LeftButton);
    EXPECT_EQ(window->tsRight->currentIndex(), TQteMainWindow::TAB_PROPERTIES);
    EXPECT_EQ(std::string(EditorOptions.m_szLayoutName), "рабочая");

    // A new window restores the named layout: the compact tab and рабочая are shown, and both
    // layout files are listed.
    DestroyWindow();
    MakeWindow();
    EXPECT_EQ(window->tsRight->currentIndex(), TQteMainWindow::TAB_COMPACT);
    EXPECT_EQ(window->cbGuiLayout->currentText().toStdString(), "рабочая");
    EXPECT_EQ(window->cbGuiLayout->count(), 2);
}
// With no layout chosen the list shows "<Выберите компоновку>" as a hint, not as text: typing into the list
// writes nothing there, and the save button's name question starts from the hint.
TEST_F(LayoutFiles, TheListWithNoLayoutChosenShowsTheHintAndTakesNoTypedText)
{
    Load("рабочая", "FloatingGUILayout\n{\n}\nParams\n{\n}\n");
    window->RefreshLayoutList();
    QComboBox* list = window->cbGuiLayout;
    ASSERT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->placeholderText().toStdString(), "<Выберите компоновку>");
    // The list is not editable, so it has no line edit to take typed text.
    EXPECT_EQ(list->lineEdit(), nullptr);
    list->setFocus();
    // Typed keys neither select an entry nor add one.
    QTest::keyClicks(list, "xyz");
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(list->currentText().isEmpty());
    EXPECT_EQ(list->count(), 1);

    new TQteInputTextWindow(window.get());
    std::string offered;
    WhenModalShown(
        [&offered](QWidget* modal)
        {
            auto* dialog = static_cast<TQteInputTextWindow*>(modal);
            offered = dialog->edText->text().toStdString();
            QTest::mouseClick(dialog->btCancel, Qt::LeftButton);
        });
    QTest::mouseClick(window->findChild<QToolButton*>("btSaveLayout"), Qt::LeftButton);
    EXPECT_EQ(offered, "<Выберите компоновку>");
}
} // namespace
