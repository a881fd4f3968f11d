#include "ui/QtPromptService.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/TestApplication.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>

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

// A completion list showing and closing as a path is typed can leave the application without a focused
// window for a moment while the keys still reach the dialog (seen under a window manager through the X
// server). The keys typed then are the name field's all the same: Enter saves the path typed, whichever
// folders its text passed through, instead of opening one of them.
TEST(QtPromptService, APathTypedWhileTheApplicationHasNoFocusedWindowIsSavedByEnter)
{
    EnsureTestApplication();
    const TempDir dir;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.file("maps"))));
    struct Case
    {
        std::string typed;
        std::string saved;
    };
    const Case cases[] = {
        // Through the dialog's own folder: Enter opened it again and nothing was seen.
        {dir.file("room"), dir.file("room")},
        {dir.file("maps/room"), dir.file("maps/room")},
        {"maps/hall", dir.file("maps/hall")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        bool savedByEnter = false;
        WhenModalShown(
            [&](QWidget* dialog)
            {
                auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
                ASSERT_NE(name, nullptr);
                name->setFocus();
                QApplication::setActiveWindow(nullptr);
                QTest::keyClicks(name, QString::fromStdString(c.typed));
                QTest::keyClick(name, Qt::Key_Return);
                savedByEnter = !dialog->isVisible();
                if (!savedByEnter)
                    static_cast<QDialog*>(dialog)->reject();
            });
        std::string path = dir.path();
        const bool saved = QTE_QtPromptService().SaveFile("Tovrin Map File|*.tqm", path);
        EXPECT_TRUE(savedByEnter);
        EXPECT_TRUE(saved);
        EXPECT_EQ(path, c.saved);
    }
}

// The open and save dialogs' detail view shows each file's name, size, type and date whole at the dialog's
// own size: no column is narrower than the texts it shows, and none is pushed out of the view.
TEST(QtPromptService, TheFileDialogShowsNamesSizesTypesAndDatesWhole)
{
    EnsureTestApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const char* const names[] = {"дом.tqm", "c1a0.tqm", "sledge_goldsource_entities_of_half-life.fgd",
                                 "заметки к карте.txt"};
    for (const char* name : names)
    {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(12345, 'x'));
    }
    // The dialog keeps its state in the framework's settings file, here in the test's own folder.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    const std::pair<const char*, std::function<bool(std::string&)>> dialogs[] = {
        {"open", [](std::string& path) { return QTE_QtPromptService().OpenFile("Все файлы|*", path, 1); }},
        {"save", [](std::string& path) { return QTE_QtPromptService().SaveFile("Все файлы|*", path); }}};
    for (const auto& [name, run] : dialogs)
    {
        SCOPED_TRACE(name);
        bool checked = false;
        WhenModalShown(
            [&](QWidget* modal)
            {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                dialog->setDirectory(folder.path());
                auto* view = dialog->findChild<QTreeView*>("treeView");
                ASSERT_NE(view, nullptr);
                ASSERT_TRUE(view->isVisible()) << "the detail view is the dialog's first";
                const auto loaded = [view, &names]
                {
                    QAbstractItemModel* model = view->model();
                    const int rows = model->rowCount(view->rootIndex());
                    for (int row = 0; row < rows; ++row)
                    {
                        for (int column : {2, 3})
                            if (model->index(row, column, view->rootIndex()).data().toString().isEmpty())
                                return false;
                    }
                    return rows == static_cast<int>(std::size(names));
                };
                EXPECT_TRUE(QTest::qWaitFor(loaded, 20000));
                // The columns follow the files as they arrive, from the event queue.
                const auto whole = [view]
                {
                    QHeaderView* header = view->header();
                    for (int column = 0; column < header->count(); ++column)
                        if (header->sectionSize(column) <
                            static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column))
                            return false;
                    return header->length() <= view->viewport()->width();
                };
                EXPECT_TRUE(QTest::qWaitFor(whole, 20000));
                for (int column : {0, 1, 2, 3})
                    EXPECT_GE(view->header()->sectionSize(column),
                              static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column))
                        << "column " << column << ": "
                        << view->model()->index(0, column, view->rootIndex()).data().toString().toStdString();
                // Whole on the screen too: the last column ends inside the view, with nothing scrolled out.
                QHeaderView* header = view->header();
                const int last = header->logicalIndex(header->count() - 1);
                EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last),
                          view->viewport()->width())
                    << "the view is " << view->viewport()->width() << " wide, its columns "
                    << header->length();
                checked = true;
                dialog->reject();
            });
        std::string path;
        EXPECT_FALSE(run(path));
        EXPECT_TRUE(checked);
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
