// Qt's own buttons and dialogs speak Russian, as the rest of the editor does.
#include "ui/QtTranslation.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui_screen/ScreenLooks.h"
#include "tests/ui_screen/ShellScreen.h"
#include "ui/QtPromptService.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <set>
#include <string>
#include <vector>

namespace
{
using QtTranslation = ShellScreen;

// The texts of the dialog's buttons, without mnemonic marks.
std::set<std::string> ButtonTexts(QWidget* dialog)
{
    // A set ignores order and repeats; hidden buttons and those without text are skipped, so only
    // buttons a user sees are compared.
    std::set<std::string> texts;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            texts.insert(button->text().remove('&').toStdString());
    return texts;
}

TEST_F(QtTranslation, TheQuestionBoxAnswersDaOrNet)
{
    // The translator is installed before the box is built, and installing it must succeed.
    EXPECT_TRUE(QTE_InstallQtTranslation());
    std::set<std::string> texts;
    // The handler is set before the call, because AskQuestion returns only once the box has been
    // answered.
    WhenModalShown(
        [&](QWidget* modal)
        {
            texts = ButtonTexts(modal);
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // Answering No makes AskQuestion return false, which is checked below.
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
    QTE_QtPromptService prompts;
    EXPECT_FALSE(prompts.AskQuestion("Сохранить изменения?", "Внимание"));
    // Exactly the two answers must show; an untranslated or extra button fails.
    EXPECT_EQ(texts, (std::set<std::string>{"Да", "Нет"}));
}

TEST_F(QtTranslation, TheOpenDialogOffersOpenAndCancelInRussian)
{
    std::set<std::string> texts;
    WhenModalShown(
        [&](QWidget* modal)
        {
            ASSERT_NE(modal, nullptr);
            auto* buttons = modal->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            for (QAbstractButton* button : buttons->buttons())
                texts.insert(button->text().remove('&').toStdString());
            // Cancelling makes OpenFile return false.
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        });
    QTE_QtPromptService prompts;
    std::string path;
    EXPECT_FALSE(prompts.OpenFile("Tovrin Map File|*.tqm", path, 1));
    EXPECT_EQ(texts, (std::set<std::string>{"Открыть", "Отмена"}));
}

TEST_F(QtTranslation, TheOpenDialogsDetailColumnsHaveRussianTitles)
{
    std::vector<std::string> titles;
    WhenModalShown(
        [&](QWidget* modal)
        {
            ASSERT_NE(modal, nullptr);
            auto* details = modal->findChild<QTreeView*>("treeView");
            ASSERT_NE(details, nullptr);
            // Titles are read from the model's header in column order, and compared as a list, so
            // a reordering fails as well.
            for (int column = 0; column < details->header()->count(); ++column)
                titles.push_back(
                    details->model()->headerData(column, Qt::Horizontal).toString().toStdString());
            // The user turns to the detail view: each column's title shows whole.
            QTest::mouseClick(modal->findChild<QToolButton*>("detailModeButton"), Qt::LeftButton);
            // The detail view must be on screen before cut texts are checked, or its column
            // headers would go unchecked.
            ASSERT_TRUE(details->isVisible());
            EXPECT_EQ(Lines(CutTexts(modal)), "") << SaveScreenshot(ScreenOf(modal), "file_dialog_cut");
            QTest::keyClick(modal, Qt::Key_Escape);
        });
    QTE_QtPromptService prompts;
    std::string path;
    EXPECT_FALSE(prompts.OpenFile("Tovrin Map File|*.tqm", path, 1));
    EXPECT_EQ(titles, (std::vector<std::string>{"Имя", "Размер", "Тип", "Дата изменения"}));
}
} // namespace
