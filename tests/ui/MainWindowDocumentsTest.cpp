// The main window as the document windows' host: the active child, activation and the last close.
#include "core/ActiveDocument.h"
#include "core/EditorOptions.h"
#include "document/Document.h"
#include "document/Game.h"
#include "document/GameClassesLoader.h"
#include "document/GameConfig.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/ui/TestApplication.h"
#include "ui/QteInputTextWindow.h"
#include "ui/QteMainWindow.h"
#include "views/DocumentWindow.h"
#include "views/Tool.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct IdTool : QTE_Tool
{
    int id;
    explicit IdTool(int toolId) : id(toolId) {}
    int GetID() override { return id; }
};

class MainWindowDocuments : public ::testing::Test, WithTestApplication
{
protected:
    MainWindowDocuments()
    {
        QTE_SetDefaultOptions();
        QTE_ClearToolRegistry();
        for (int id = 1; id <= 8; ++id)
            QTE_RegisterTool(new IdTool(id));
        std::strcpy(config.m_szGameName, "Half-Life");
        config.m_iGridSize = 8192;
        window.resize(1024, 768);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~MainWindowDocuments() override
    {
        QTE_ShutdownTools();
        QTE_FreeGameClassesLoaders();
    }

    // A map window as the new-map command makes one.
    TQteDocumentWindow* AddDocument()
    {
        auto* document = new TQteDocumentWindow;
        document->m_pGame = &game;
        document->m_pDocument->m_pGameConfig = &config;
        document->m_pDocument->NewMap();
        QMdiSubWindow* sub = window.m_pMdiArea->addSubWindow(document);
        window.EnableDocumentUI();
        sub->showMaximized();
        window.m_pMdiArea->setActiveSubWindow(sub);
        return document;
    }

    ScriptedQuestions prompts;
    qte_game_cfg_s config{};
    QTE_Game game{&config};
    TQteMainWindow window;
};

TEST_F(MainWindowDocuments, ActivationMakesTheChildCurrentAndFillsTheFrame)
{
    EXPECT_EQ(QTE_GetActiveDocument(), nullptr);
    TQteDocumentWindow* first = AddDocument();
    EXPECT_TRUE(first->m_bActiveChild);
    EXPECT_EQ(window.ActiveDocumentWindow(), first);
    EXPECT_EQ(QTE_GetActiveDocument(), first->m_pDocument.get());
    EXPECT_EQ(first->ActiveToolId(), 1);
    EXPECT_TRUE(window.m_pToolButtons[0]->isChecked());
    EXPECT_EQ(window.m_pStatusPanels[0]->text(), "Игра: Half-Life");
    EXPECT_EQ(window.m_pStatusPanels[1]->text(), "Шаг сетки: 32");

    TQteDocumentWindow* second = AddDocument();
    EXPECT_FALSE(first->m_bActiveChild);
    EXPECT_TRUE(second->m_bActiveChild);
    EXPECT_EQ(QTE_GetActiveDocument(), second->m_pDocument.get());
}

TEST_F(MainWindowDocuments, KeysAreAllowedOnlyWhileTheFrameItselfIsActive)
{
    AddDocument();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(window.KeysAllowed());
    TQteInputTextWindow input;
    input.show();
    QApplication::setActiveWindow(&input);
    EXPECT_FALSE(window.KeysAllowed());
}

TEST_F(MainWindowDocuments, ClosingTheLastMapSwitchesTheDocumentInterfaceOff)
{
    TQteDocumentWindow* first = AddDocument();
    AddDocument();
    first->m_pDocument->m_iModified = DOC_UNMODIFIED;
    first->parentWidget()->close();
    EXPECT_TRUE(window.tbEditTools->isEnabled());
    window.m_pMdiArea->currentSubWindow()->close();
    EXPECT_FALSE(window.tbEditTools->isEnabled());
    EXPECT_FALSE(window.cbObjectsType->isEnabled());
    QTest::qWait(1);
    EXPECT_EQ(QTE_GetActiveDocument(), nullptr);
}
} // namespace
