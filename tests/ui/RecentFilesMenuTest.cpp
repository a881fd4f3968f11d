/*
 * Checks how the recent-files list turns into a menu and what choosing an entry does. The fixture
 * empties the list before and after each test, and reads the captions back through iconText.
 * Because iconText strips accelerator marks, an ampersand only reads back as itself if the menu
 * escaped it. Triggering an item either hands its path and serializer to the fake loader or, for a
 * missing file, asks whether to drop it. When a rebuild hook is installed, the menu is refilled
 * after that change.
 */
#include "ui/RecentFilesMenu.h"

#include "persistence/RecentFiles.h"
#include "tests/support/FakeOpeningLoader.h"
#include "tests/support/ScriptedQuestions.h"
#include "tests/support/TempDir.h"
#include "tests/ui/TestApplication.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
class RecentFilesMenu : public ::testing::Test, public WithTestApplication
{
protected:
    // The menu shows only the maps the test adds.
    RecentFilesMenu() { QTE_ClearRecentFiles(); }
    ~RecentFilesMenu() override { QTE_ClearRecentFiles(); }

    // As the menu shows them, accelerator marks taken out.
    QStringList Captions() const
    {
        // iconText drops a lone '&' and turns '&&' into '&', so the path "/maps/R&D.tqm" reads
        // back unchanged only if the fill doubled its ampersand.
        QStringList captions;
        for (QAction* action : menu.actions())
            captions << action->iconText();
        return captions;
    }

    TempDir dir;
    QMenu menu;
    FakeOpeningLoader opening;
};

TEST_F(RecentFilesMenu, ItemsShowThePathsNewestFirstWithAmpersandsAsThemselves)
{
    // The second entry is added later, so it is expected first in the menu.
    QTE_AddMRU("/maps/R&D.tqm", 1);
    QTE_AddMRU("/maps/Карта.tqm", 1);
    // Stands for items left from an earlier fill: it must not survive the refill.
    menu.addAction("stale");
    QTE_FillRecentFilesMenu(&menu);
    EXPECT_EQ(Captions(), (QStringList{"/maps/Карта.tqm", "/maps/R&D.tqm"}));

    // An empty list must leave an empty menu, not the previous items.
    QTE_ClearRecentFiles();
    QTE_FillRecentFilesMenu(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(RecentFilesMenu, ChoosingAnItemReopensItsMapWithItsSerializer)
{
    dir.write("a.tqm", "map");
    QTE_AddMRU(dir.file("a.tqm").c_str(), 2);
    // Added last, the missing file is newest and becomes item 0; the existing map is item 1.
    QTE_AddMRU(dir.file("gone.tqm").c_str(), 1);
    QTE_FillRecentFilesMenu(&menu);
    ASSERT_EQ(menu.actions().size(), 2);

    // A map that no longer exists opens nothing.
    menu.actions()[0]->trigger();
    menu.actions()[1]->trigger();
    // The recorded loads are compared only once the loader reports its queued open.
    ASSERT_TRUE(opening.OpenQueued(1));
    EXPECT_EQ(opening.storage.loads, std::vector<std::string>{dir.file("a.tqm")});
    EXPECT_EQ(opening.storage.serializers, std::vector<QTE_Serializer*>{SerializerTag(1)});
}

// The menu as the main window keeps it: rebuilt after every change of the list.
QMenu* g_shownMenu = nullptr;

TEST_F(RecentFilesMenu, AMapThatNoLongerExistsIsSaidAndDroppedFromTheListWhenTheUserAgrees)
{
    ScriptedQuestions prompts;
    QTE_SetPromptService(&prompts);
    g_shownMenu = &menu;
    QTE_SetRecentFilesMenuRebuild([] { QTE_FillRecentFilesMenu(g_shownMenu); });
    dir.write("a.tqm", "map");
    QTE_AddMRU(dir.file("a.tqm").c_str(), 2);
    QTE_AddMRU(dir.file("gone.tqm").c_str(), 1);
    // The first case keeps the missing entry, which is why both iterations still find it at the
    // top before triggering.
    const struct
    {
        bool drop;
        QStringList listed;
    } cases[] = {
        {false, {QString::fromStdString(dir.file("gone.tqm")), QString::fromStdString(dir.file("a.tqm"))}},
        {true, {QString::fromStdString(dir.file("a.tqm"))}},
    };
    for (const auto& c : cases)
    {
        prompts.questions.clear();
        // Each pass answers only the single yes/no question that triggering the missing entry
        // raises.
        prompts.yesNoAnswers = {c.drop};
        ASSERT_EQ(Captions()[0].toStdString(), dir.file("gone.tqm"));
        menu.actions()[0]->trigger();
        // The question comes once the item's own handling is done.
        QCoreApplication::processEvents();
        ASSERT_EQ(prompts.questions.size(), 1u);
        EXPECT_EQ(prompts.questions[0].caption, "Ошибка");
        EXPECT_NE(prompts.questions[0].text.find(dir.file("gone.tqm")), std::string::npos)
            << prompts.questions[0].text;
        // After "no" the list is unchanged; after "yes" only the existing map remains, as the
        // refilled menu shows.
        EXPECT_EQ(Captions(), c.listed) << c.drop;
    }
    // Neither answer loads anything: the missing file is only reported.
    EXPECT_EQ(opening.storage.loads, std::vector<std::string>{});
    // Hooks are cleared so they do not point at this test's prompts and menu once it ends.
    QTE_SetRecentFilesMenuRebuild(nullptr);
    QTE_SetPromptService(nullptr);
}
} // namespace
