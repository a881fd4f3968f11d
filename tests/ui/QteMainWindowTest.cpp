#include "ui/QteMainWindow.h"

#include "document/ObjectProvider.h"
#include "document/StatusText.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/TestApplication.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class QteMainWindow : public ::testing::Test, WithTestApplication
{
protected:
    QteMainWindow()
    {
        window.resize(1024, 768);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    std::vector<std::string> StatusTexts() const
    {
        std::vector<std::string> texts;
        for (QLabel* panel : window.m_pStatusPanels)
            texts.push_back(panel->text().toStdString());
        return texts;
    }

    QToolButton* Button(const char* name) const { return window.findChild<QToolButton*>(name); }

    TQteMainWindow window;
};

TEST_F(QteMainWindow, StatusPanelsStartWithTheirTextsAndShowWhatTheViewsWrite)
{
    EXPECT_EQ(StatusTexts(),
              (std::vector<std::string>{"Игра: <Не выбрана>", "Шаг сетки: <нет>", "Масштаб: < Нет >",
                                        "Позиция: < Нет >", "Выбрано: < Нет >", "0 брашей, 0 сущностей"}));
    QTE_SetStatusText(0, "Игра: %s", "Half-Life");
    QTE_SetStatusText(1, "Шаг сетки: %d", 32);
    QTE_SetStatusText(6, "нет такой панели");
    QTE_SetStatusText(-1, "нет такой панели");
    EXPECT_EQ(StatusTexts()[0], "Игра: Half-Life");
    EXPECT_EQ(StatusTexts()[1], "Шаг сетки: 32");
    EXPECT_EQ(StatusTexts()[5], "0 брашей, 0 сущностей");

    // What the user sees: the status bar carries the written texts in dark type on the light bar.
    const QImage shot = ScreenshotOf(&window);
    const QRect panel(window.m_pStatusPanels[0]->mapTo(&window, QPoint(0, 0)),
                      window.m_pStatusPanels[0]->size());
    int dark = 0;
    for (int y = panel.top(); y <= panel.bottom(); ++y)
        for (int x = panel.left(); x <= panel.right(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20) << SaveScreenshot(shot, "main_window_status");
}

TEST_F(QteMainWindow, WithoutAMapTheToolsAndObjectListsTakeNoInput)
{
    QToolButton* select = Button("btSelectionTool");
    ASSERT_NE(select, nullptr);
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_FALSE(select->isChecked());
    EXPECT_FALSE(window.cbObjectsType->isEnabled());

    window.EnableDocumentUI();
    QTest::mouseClick(select, Qt::LeftButton);
    EXPECT_TRUE(select->isChecked());
    EXPECT_TRUE(window.cbObjects->isEnabled());
    window.DisableDocumentUI();
    EXPECT_FALSE(window.tbEditTools->isEnabled());
}

TEST_F(QteMainWindow, ToolButtonsFollowTheActiveTool)
{
    struct Case
    {
        int toolId;
        const char* marked;
    };
    const Case cases[] = {{1, "btSelectionTool"}, {2, "btCameraTool"}, {3, "btMagnifyTool"}, {8, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.toolId);
        for (QToolButton* button : window.m_pToolButtons)
            button->setChecked(true);
        window.SyncToolButtons(c.toolId);
        for (QToolButton* button : window.m_pToolButtons)
            EXPECT_EQ(button->isChecked(), c.marked && button->objectName() == c.marked)
                << button->objectName().toStdString();
    }
}

TEST_F(QteMainWindow, TheObjectPanelAnswersWhatTheUserChoseInTheLists)
{
    QTE_ObjectProvider provider;
    window.EnableDocumentUI();
    EXPECT_EQ(QTE_GetObjectPanel()->ChosenProvider(), nullptr);
    EXPECT_EQ(QTE_GetObjectPanel()->ChosenObject(), -1);
    window.cbObjectsType->addItem("Примитивы", QVariant::fromValue(static_cast<void*>(&provider)));
    window.cbObjects->addItem("Куб", 10);
    window.cbObjects->addItem("Цилиндр", 11);
    window.cbObjects->setFocus();
    QTest::keyClick(window.cbObjects, Qt::Key_Down);
    EXPECT_EQ(QTE_GetObjectPanel()->ChosenProvider(), &provider);
    EXPECT_EQ(QTE_GetObjectPanel()->ChosenObject(), 11);

    EXPECT_EQ(QTE_GetObjectPanel()->FaceCount(), 6);
    EXPECT_FALSE(QTE_GetObjectPanel()->FaceCountEnabled());
    QTE_GetObjectPanel()->SetFaceCountMaximum(32);
    QTE_GetObjectPanel()->SetFaceCount(40);
    EXPECT_EQ(window.seFaceCount->value(), 32);
}

TEST_F(QteMainWindow, TheHistoryListShowsTheEntriesAndItsStatusLine)
{
    window.AddEntry("Создание браша", 1);
    window.AddEntry("Перемещение", 2);
    window.SetStatusPanel(0, "2 из 2");
    window.SetStatusPanel(2, "нет такой панели");
    ASSERT_EQ(window.lbHistoryActionList->count(), 2);
    EXPECT_EQ(window.lbHistoryActionList->item(1)->text().toStdString(), "Перемещение");
    EXPECT_EQ(window.lbHistoryActionList->item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(window.m_pHistoryPanels[0]->text().toStdString(), "2 из 2");
    window.Clear();
    EXPECT_EQ(window.lbHistoryActionList->count(), 0);
}

TEST_F(QteMainWindow, SaveDialogForMapsAndClosingFlag)
{
    ScriptedQuestions prompts;
    prompts.savePaths = {std::string("/maps/дом"), std::nullopt};
    std::string path;
    EXPECT_TRUE(window.SDSaveTqm(path));
    EXPECT_EQ(path, "/maps/дом");
    EXPECT_FALSE(window.SDSaveTqm(path));
    EXPECT_EQ(prompts.saveFilters,
              (std::vector<std::string>{"Tovrin Map File|*.tqm", "Tovrin Map File|*.tqm"}));

    // The focus sink is never seen, and the closing flag is set by the close.
    EXPECT_TRUE(window.btFocusSink->size().isEmpty());
    EXPECT_FALSE(window.m_bClosing);
    window.close();
    EXPECT_TRUE(window.m_bClosing);
}
} // namespace
