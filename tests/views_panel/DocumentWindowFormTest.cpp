// The document window's menus, activation, caption and close, driven through its widgets.
#include "document/Document.h"
#include "tests/support/MapDocumentFixture.h"
#include "tests/support/RecordingStatusBar.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/views_panel/InputWindow.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <utility>

namespace
{
using Answer = QTE_PromptService::Answer;

class DocumentWindowForm : public InputWindowTest
{
protected:
    QAction* Item(const char* name) { return window.findChild<QAction*>(name); }

    // Opens the "Режим" button's menu of the panel as a user clicks it, and closes it again.
    void OpenModeMenu(int panel)
    {
        QTest::mouseClick(window.m_pModeButtons[panel], Qt::LeftButton);
        EXPECT_TRUE(window.PopupViewportMode->isVisible());
        window.PopupViewportMode->close();
    }

    // A window closed as the user closes it; true when it went.
    bool Close()
    {
        window.close();
        return !window.isVisible();
    }
};

TEST_F(DocumentWindowForm, RenderTypeItemsSetTheirTypeAndCheckTheirTwin)
{
    const char* const names[7] = {"miTextured",  "miFlatshaded", "miLighted",     "miLightmapScale",
                                  "miWireframe", "miRenderFx",   "miColisionZone"};
    for (int menu = 0; menu < 2; ++menu)
    {
        for (int type = 1; type <= 7; ++type)
        {
            SCOPED_TRACE(std::string(names[type - 1]) + (menu == 0 ? "1" : ""));
            OpenModeMenu(2);
            EXPECT_EQ(window.m_pMenuViewport, &View(2));
            Item((std::string(names[type - 1]) + (menu == 0 ? "1" : "")).c_str())->trigger();
            EXPECT_EQ(View(2).m_iRenderType, type);
            for (int other = 1; other <= 7; ++other)
            {
                EXPECT_EQ(Item(names[other - 1])->isChecked(), other == type);
                EXPECT_EQ(Item((std::string(names[other - 1]) + "1").c_str())->isChecked(), other == type);
            }
        }
    }
    // The caption follows the type.
    const std::string caption = View(2).m_szCaption;
    View(2).UpdateCaption();
    EXPECT_EQ(std::string(View(2).m_szCaption), caption);
    EXPECT_EQ(host.calls.front(), "focus sink");
}

TEST_F(DocumentWindowForm, ProjectionItemsSetTheViewModeAndShowItWhenTheMenuOpens)
{
    const char* const names[4] = {"N3D", "N2DXY", "N2DXZ", "N2DYZ"};
    for (const char* number : {"1", "2"})
    {
        for (int mode = 0; mode < 4; ++mode)
        {
            OpenModeMenu(1);
            Item((std::string(names[mode]) + number).c_str())->trigger();
            EXPECT_EQ(View(1).m_iViewMode, mode);
        }
    }
    View(3).SetViewMode(2);
    OpenModeMenu(3);
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(Item((std::string(names[mode]) + "1").c_str())->isChecked(), mode == 2) << mode;

    // The right-button menu shows both the view mode and the render type of its viewport.
    View(0).m_iRenderType = 4;
    window.ShowContextMenu(&View(0));
    EXPECT_TRUE(window.PopupRightButton->isVisible());
    EXPECT_TRUE(Item("N3D2")->isChecked());
    EXPECT_FALSE(Item("N2DXZ2")->isChecked());
    EXPECT_TRUE(Item("miLightmapScale")->isChecked());
    EXPECT_FALSE(Item("miTextured")->isChecked());
    window.PopupRightButton->close();
}

TEST_F(DocumentWindowForm, EachViewsModeMenuShowsTheWayThatViewDraws)
{
    // A new map draws its 3D view textured and its 2D views as wireframes.
    const struct
    {
        int panel;
        const char* checked;
    } cases[] = {{0, "miTextured1"}, {1, "miWireframe1"}, {2, "miWireframe1"}, {0, "miTextured1"}};
    const char* const names[7] = {"miTextured1",  "miFlatshaded1", "miLighted1",     "miLightmapScale1",
                                  "miWireframe1", "miRenderFx1",   "miColisionZone1"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.panel);
        QTest::mouseClick(window.m_pModeButtons[c.panel], Qt::LeftButton);
        for (const char* name : names)
            EXPECT_EQ(Item(name)->isChecked(), std::strcmp(name, c.checked) == 0) << name;
        window.PopupViewportMode->close();
    }
    // A type chosen for one view shows in its own menu only.
    OpenModeMenu(1);
    Item("miFlatshaded1")->trigger();
    QTest::mouseClick(window.m_pModeButtons[2], Qt::LeftButton);
    EXPECT_TRUE(Item("miWireframe1")->isChecked());
    EXPECT_FALSE(Item("miFlatshaded1")->isChecked());
    window.PopupViewportMode->close();
    QTest::mouseClick(window.m_pModeButtons[1], Qt::LeftButton);
    EXPECT_TRUE(Item("miFlatshaded1")->isChecked());
    window.PopupViewportMode->close();
}

TEST_F(DocumentWindowForm, FirstActivationFillsTheStatusPanelsAndChoosesTheSelectTool)
{
    std::strcpy(config.m_szGameName, "Half-Life");
    window.m_pActiveTool = nullptr;
    RecordingStatusBar status;
    cursor.widget = nullptr;
    window.FormActivate();
    EXPECT_EQ(window.ActiveToolId(), 1);
    ASSERT_GE(status.texts.size(), 2u);
    EXPECT_EQ(status.texts[0], std::make_pair(0, std::string("Игра: Half-Life")));
    EXPECT_EQ(status.texts[1], std::make_pair(1, std::string("Шаг сетки: 32")));
    // Over a view the zoom shows too; a second activation keeps the tool.
    PutCursor(1, 10, 10);
    status.texts.clear();
    window.FormActivate();
    EXPECT_EQ(status.texts[2], std::make_pair(2, std::string("Приближение: X0.250")));
    EXPECT_EQ(log, std::vector<std::string>{"activate 1"});
}

TEST_F(DocumentWindowForm, TheCaptionShowsAStarWhileTheMapIsChanged)
{
    window.setWindowTitle("Новая карта 1");
    window.m_sFileText = "maps/room.tqm";
    window.m_pDocument->m_iModified = DOC_NEW;
    window.tmrKeysTimer();
    EXPECT_EQ(window.windowTitle(), "Новая карта 1");
    // The caption's timer follows the state once a step is done, and once the map has a file.
    window.m_pDocument->m_iModified = DOC_MODIFIED;
    window.RefreshHistoryList();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "maps/room.tqm*"; }));
    window.m_pDocument->m_iModified = DOC_UNMODIFIED;
    window.SetFileName("room.tqm");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "room.tqm"; }));
}

TEST_F(DocumentWindowForm, ClosingAsksForAMapWithContentAndKeepsTheWindowUnlessAllowed)
{
    MapDocumentFixture maps;
    ScriptedQuestions prompts;
    // A new map with nothing in it goes unasked.
    window.m_pDocument->m_iModified = DOC_NEW;
    EXPECT_TRUE(Close());
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(host.calls, std::vector<std::string>{"closed"});

    window.show();
    host.calls.clear();
    MapDocumentFixture::AddBox(window.m_pDocument.get(), Vector(0, 0, 0), Vector(64, 64, 64));
    window.m_pDocument->m_iModified = DOC_NEW;
    prompts.answers = {Answer::ANSWER_CANCEL, Answer::ANSWER_YES, Answer::ANSWER_NO};
    EXPECT_FALSE(Close());
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0].text, "Сохранить карту \"Новая карта\"?");
    EXPECT_EQ(prompts.questions[0].caption, "Вопрос");
    // Yes, and the save dialog is cancelled: the window stays.
    EXPECT_FALSE(Close());
    EXPECT_EQ(host.calls, std::vector<std::string>{"save dialog"});
    EXPECT_TRUE(Close());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"save dialog", "closed"}));
    EXPECT_EQ(window.m_pDocument->m_iModified, DOC_NEW);
}
} // namespace
