#include "ui/QtPromptService.h"

#include "tests/support/TempDir.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/TestApplication.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

TEST(QtPromptService, FilterPairsBecomeTheFrameworksFilterText)
{
    struct Case
    {
        const char* filter;
        const char* text;
    };
    const Case cases[] = {
        {"WAD3|*.wad", "WAD3 (*.wad)"},
        {"Картинки|*.png;*.tga|Все|*.*", "Картинки (*.png *.tga);;Все (*.*)"},
        {"", ""},
        {nullptr, ""},
        // A description without its pattern is dropped.
        {"Карты|*.tqm|Лишнее", "Карты (*.tqm)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QTE_DialogFilterText(c.filter).toStdString(), c.text) << (c.filter ? c.filter : "null");
}

TEST(QtPromptService, TheOpenDialogStartsOnTheNumberedFilterEntry)
{
    const char* filter = "JPEG|*.jpg|PNG|*.png|Все|*.png;*.jpg";
    EXPECT_EQ(QTE_DialogFilterEntry(filter, 1).toStdString(), "JPEG (*.jpg)");
    EXPECT_EQ(QTE_DialogFilterEntry(filter, 3).toStdString(), "Все (*.png *.jpg)");
    // A number past the entries or below 1 chooses none: the dialog keeps its own first.
    EXPECT_EQ(QTE_DialogFilterEntry(filter, 4).toStdString(), "");
    EXPECT_EQ(QTE_DialogFilterEntry(filter, 0).toStdString(), "");
}

TEST(QtPromptService, ASaveNameWithDoubleQuotesIsRefusedInABoxAndTheDialogStaysForAnother)
{
    EnsureTestApplication();
    const TempDir dir;
    QTE_QtPromptService prompts;
    std::string refusal;
    bool stayed = false;
    WhenModalShown(
        [&](QWidget* dialog)
        {
            auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString(dir.file("та \"в кавычках\"")));
            WhenModalShown(
                [&refusal](QWidget* box)
                {
                    if (auto* message = qobject_cast<QMessageBox*>(box))
                    {
                        refusal = message->text().toStdString();
                        message->accept();
                    }
                });
            QTest::keyClick(name, Qt::Key_Return);
            stayed = dialog->isVisible();
            name->setText(QString::fromStdString(dir.file("та в кавычках")));
            QTest::keyClick(name, Qt::Key_Return);
        });
    std::string path;
    EXPECT_TRUE(prompts.SaveFile("Tovrin Map File|*.tqm", path));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(refusal,
              "Имя файла не может содержать двойные кавычки (\"):\n" + dir.file("та \"в кавычках\""));
    EXPECT_EQ(path, dir.file("та в кавычках"));
}
