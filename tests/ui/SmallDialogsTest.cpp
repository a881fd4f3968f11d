/*
 * Shows each small form of the editor and checks its caption, its client size and the texts a user
 * reads. Further tests cover the ray-tracing window's layout after a resize, the thickness
 * dialog's check of its field, and the text dialog's copy of the answer into a caller's buffer.
 * Modal dialogs are driven by a step registered with WhenModalShown before the call that opens
 * them, since that call blocks until the step closes the dialog. Message boxes raised meanwhile
 * land in the fixture's RecordedPrompts, where the tests read their text, caption and icon.
 */
#include "ui/QteHollowThicknessDialog.h"
#include "ui/QteInputTextWindow.h"
#include "ui/QteMultipleEntsSelDialog.h"
#include "ui/QtePanicForm.h"
#include "ui/QteProgressForm.h"
#include "ui/QteRayTracerWindow.h"

#include "tests/support/RecordedPrompts.h"
#include "tests/ui/ModalSteps.h"
#include "tests/ui/TestApplication.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Every text a user reads on the window: its labels, buttons, group titles and menu entries, in order.
std::vector<std::string> VisibleTexts(QWidget* window)
{
    std::vector<std::string> texts;
    // Walks every descendant in the order findChildren returns them, which the expected lists
    // follow; labels and buttons with empty text are skipped, but a group box's title is added
    // even when it is empty.
    for (QWidget* child : window->findChildren<QWidget*>())
    {
        if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty())
            texts.push_back(label->text().toStdString());
        else if (auto* button = qobject_cast<QAbstractButton*>(child); button && !button->text().isEmpty())
            texts.push_back(button->text().toStdString());
        else if (auto* group = qobject_cast<QGroupBox*>(child))
            texts.push_back(group->title().toStdString());
        else if (auto* menuBar = qobject_cast<QMenuBar*>(child))
            for (QAction* action : menuBar->actions())
            {
                // A menu bar adds each menu's title, then that menu's entries indented by two
                // spaces, as in the ray-tracing window's list; entries one level deeper are not
                // listed.
                texts.push_back(action->text().toStdString());
                if (action->menu())
                    for (QAction* entry : action->menu()->actions())
                        texts.push_back("  " + entry->text().toStdString());
            }
    }
    return texts;
}

// One row of the form table: name labels the trace, make builds a fresh form, and caption,
// clientSize and texts are what the form must show.
struct FormCase
{
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    const char* caption;
    QSize clientSize;
    std::vector<std::string> texts;
};

// Types the text into the widget key by key, as a keyboard with any layout would.
void TypeText(QWidget* widget, const QString& text)
{
    // Each character goes as its own key event with Qt::Key_unknown and the character as text, so
    // the field receives Cyrillic as readily as ASCII.
    for (QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

class SmallDialogs : public ::testing::Test
{
protected:
    // The application object exists before any widget of a test is made.
    SmallDialogs() { EnsureTestApplication(); }
    RecordedPrompts prompts;
};
} // namespace

TEST_F(SmallDialogs, EveryFormShowsItsCaptionSizeAndTexts)
{
    const std::vector<FormCase> forms = {
        {"Progress",
         [] { return std::make_unique<TQteProgressForm>(); },
         "Прогресс",
         {421, 82},
         {"Текущее действие:"}},
        {"Panic",
         [] { return std::make_unique<TQtePanicForm>(); },
         "Паника:",
         {589, 282},
         {"!",
          "Случилось чтото плохое, вот stack trace, если вы конечно знаете что это:", "-> Выход Здесь <-"}},
        {"Thickness",
         [] { return std::make_unique<TQteHollowThicknessDialog>(); },
         "Толщина стенок:",
         {324, 124},
         {"Введите толщину стенок, используйте отрицательную толщину для  построение стенок вокруг объекта",
          "Ок", "Отмена"}},
        {"InputText",
         [] { return std::make_unique<TQteInputTextWindow>(); },
         "",
         {416, 83},
         {"Ок", "Отмена"}},
        {"EntityNotice",
         [] { return std::make_unique<TQteMultipleEntsSelDialog>(); },
         "Создание сущности",
         {535, 406},
         {"Среди выделеных обьектов уже обнаружены сущности:", "Что будем делать:",
          "Добавим все объекты к выбраной выше сущности",
          "Добавим все объекты, которые не привязаны к сущностям, к выбраной выше сущности",
          "Игнорируем сущности и создаем новую сущность из объектов не привязанных к сущности",
          "Игнорируем сущности и создаем новую сущность из всех обьектов",
          "Преобразуем каждый обьект отдельно  в сущность класса выбранной сущности", "Ок", "Отмена"}},
        {"RayTracer",
         [] { return std::make_unique<TQteRayTracerWindow>(); },
         "Рейтрейсинг",
         {418, 302},
         {"Файл", "  Сохранить как...", "  Выход", "Начать рендеринг"}},
    };
    for (const FormCase& row : forms)
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QWidget> form = row.make();
        // The form is shown before it is measured and searched, as a user would see it.
        form->show();
        EXPECT_EQ(form->windowTitle().toStdString(), row.caption);
        QSize client = form->size();
        // The ray-tracing window's client area lies below its menu.
        if (auto* menuBar = form->findChild<QMenuBar*>())
            client.rheight() -= menuBar->height();
        EXPECT_EQ(client, row.clientSize);
        EXPECT_EQ(VisibleTexts(form.get()), row.texts);
    }
}

TEST_F(SmallDialogs, RayTracerWindowStretchesItsPictureOverTheClientAreaWithTheBarAlongTheBottom)
{
    TQteRayTracerWindow window;
    window.show();
    window.resize(600, 500);
    // Lets the resize, and the layout it triggers, take effect before the geometry is read.
    QCoreApplication::processEvents();
    const QRect client = window.pnClient->geometry();
    EXPECT_EQ(client.width(), 600);
    EXPECT_EQ(client.bottom(), window.height() - 1);
    EXPECT_EQ(window.imgRender->width(), 600);
    // The bar's geometry is in the client area's coordinates, so its last row equals the client's
    // last row; the next line puts the picture's last row directly above the bar, with no gap.
    EXPECT_EQ(window.pbRender->geometry().bottom(), client.height() - 1);
    EXPECT_EQ(window.imgRender->geometry().bottom() + 1, window.pbRender->y());
}

TEST_F(SmallDialogs, ThicknessDialogRefusesAnEmptyFieldAndReturnsWhatTheUserConfirms)
{
    TQteHollowThicknessDialog dialog;
    EXPECT_EQ(dialog.seThickness->value(), 32);
    EXPECT_EQ(dialog.seThickness->minimum(), -1024);
    EXPECT_EQ(dialog.seThickness->maximum(), 1024);

    bool stayedOpen = false;
    // Registered before Execute: select-all and Backspace empty the field, OK is then refused with
    // one error box while the dialog stays open, and typing -16 with OK ends Execute with that
    // value.
    WhenModalShown(
        [&](QWidget* modal)
        {
            ASSERT_EQ(modal, &dialog);
            QTest::keyClick(dialog.seThickness, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(dialog.seThickness, Qt::Key_Backspace);
            QTest::mouseClick(dialog.btOk, Qt::LeftButton);
            // Read between the two clicks of OK, while the first refusal should have kept the
            // dialog up.
            stayedOpen = dialog.isVisible();
            QTest::keyClick(dialog.seThickness, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog.seThickness, "-16");
            QTest::mouseClick(dialog.btOk, Qt::LeftButton);
        });
    EXPECT_EQ(dialog.Execute(), -16);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Введено недопустимое значение!");
    EXPECT_EQ(prompts.boxes[0].caption, "Ошибка");
    EXPECT_EQ(prompts.boxes[0].icon, QTE_PromptService::ICON_ERROR);

    // The field keeps its value; cancelling and closing both give 0.
    WhenModalShown(
        [&](QWidget*)
        {
            EXPECT_EQ(dialog.seThickness->text(), "-16");
            QTest::mouseClick(dialog.btCancel, Qt::LeftButton);
        });
    EXPECT_EQ(dialog.Execute(), 0);
    WhenModalShown([&](QWidget*) { dialog.close(); });
    EXPECT_EQ(dialog.Execute(), 0);
    // Neither Cancel nor closing raised another error box.
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(SmallDialogs, TextDialogCopiesTheAnswerWithinTheBuffer)
{
    struct Row
    {
        const char* name;
        const char* initial;
        std::string typed;
        int length;
        bool confirm;
        std::string expected;
    };
    const std::string ascii200(200, 'a');
    std::string cyrillic100;
    for (int i = 0; i < 100; ++i)
        cyrillic100 += "ж";
    // Buffers of length bytes, prefilled with 'x' and no terminator, show both the cut and that a
    // terminator is written. Worked cut: 200 'a' into 128 bytes keeps 127; 100 'ж' take 200 UTF-8
    // bytes, and 127 would split a character, so 126 bytes, 63 characters, remain. Cancel leaves
    // an empty text even though the field held "другое".
    const std::vector<Row> rows = {
        {"LongAnswerKeepsLengthMinusOneBytes", "", ascii200, 128, true, std::string(127, 'a')},
        {"CyrillicIsCutBetweenCharacters", "", cyrillic100, 128, true, cyrillic100.substr(0, 126)},
        {"InitialTextIsOfferedAsItStands", "Раскладка", "", 128, true, "Раскладка"},
        {"CancelStoresAnEmptyText", "Набор", "другое", 256, false, ""},
    };
    TQteInputTextWindow window;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<char> buffer(row.length, 'x');
        WhenModalShown(
            [&](QWidget*)
            {
                // An empty typed text leaves the field as the dialog filled it, so the initial
                // text is confirmed unchanged.
                if (!row.typed.empty())
                {
                    window.edText->clear();
                    TypeText(window.edText, QString::fromStdString(row.typed));
                }
                QTest::mouseClick(row.confirm ? window.btOk : window.btCancel, Qt::LeftButton);
            });
        // The title check after this call reads window, so the dialog shown is that object, reused
        // by every row.
        QTE_InputTextDialog(buffer.data(), row.length, "Укажите название раскладки", row.initial);
        EXPECT_EQ(window.windowTitle(), "Укажите название раскладки");
        EXPECT_EQ(std::string(buffer.data()), row.expected);
    }
}

TEST_F(SmallDialogs, TextDialogWithoutInitialTextShowsThePreviousAnswer)
{
    TQteInputTextWindow window;
    char buffer[256];
    WhenModalShown(
        [&](QWidget*)
        {
            TypeText(window.edText, "Мой набор");
            QTest::mouseClick(window.btOk, Qt::LeftButton);
        });
    // The buffer starts unset and only the dialog's answer fills it; the second call, also with no
    // initial text, must offer that answer in the field.
    QTE_InputTextDialog(buffer, sizeof(buffer), "Введите название набора", nullptr);
    ASSERT_STREQ(buffer, "Мой набор");

    QString shown;
    WhenModalShown(
        [&](QWidget*)
        {
            shown = window.edText->text();
            QTest::mouseClick(window.btOk, Qt::LeftButton);
        });
    QTE_InputTextDialog(buffer, sizeof(buffer), "Введите название набора", nullptr);
    EXPECT_EQ(shown, "Мой набор");
    EXPECT_STREQ(buffer, "Мой набор");
}
