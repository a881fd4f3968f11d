/*
 * Drives the fixture's main window the way a user would for screen tests. EditorLook's constructor
 * applies Qt's Russian texts and the Carbon style, and ShellScreen moves the window to the
 * screen's corner. The helpers click buttons, make a map, switch the right-hand tabs and gather a
 * toolbar's buttons.
 */
#include "tests/ui_screen/ShellScreen.h"

#include "document/Game.h"
#include "ui/CarbonStyle.h"
#include "ui/QtTranslation.h"

#include <QAction>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

EditorLook::EditorLook()
{
    QTE_InstallQtTranslation();
    QTE_ApplyCarbonStyle();
}

ShellScreen::ShellScreen()
{
    window->move(0, 0);
}

void ShellScreen::Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void ShellScreen::NewMap()
{
    // A new map needs a game, and one is added only when none exists.
    if (g_Games.size() == 0)
        AddGame("Half-Life");
    Click(window->findChild<QToolButton*>("btNewFile"));
    EXPECT_NE(window->ActiveDocumentWindow(), nullptr);
}

void ShellScreen::ChooseRightTab(int index)
{
    // The click lands at the centre of the tab's rectangle, as a user's would.
    QTest::mouseClick(window->tsRight, Qt::LeftButton, {}, window->tsRight->tabRect(index).center());
    EXPECT_EQ(window->tsRight->currentIndex(), index);
}

std::vector<QToolButton*> ShellScreen::BarButtons(const char* bar) const
{
    std::vector<QToolButton*> buttons;
    auto* toolbar = window->findChild<QToolBar*>(bar);
    EXPECT_NE(toolbar, nullptr) << bar;
    if (!toolbar)
        return buttons;
    // The bar's own overflow button is no command of the editor; a button the bar hides is none the user
    // sees.
    for (QAction* action : toolbar->actions())
    {
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
        if (button && action->isVisible() && button->objectName().startsWith("bt"))
            buttons.push_back(button);
    }
    return buttons;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}
