/*
 * Tests for FGD class loaders. Constructing a loader registers it in the global
 * g_GameClassesLoaders list. Lookup by configuration file name returns the earliest match, and
 * QTE_FreeGameClassesLoaders empties the list. Classes read from several FGD files are merged into
 * one list sorted by bytes. Each test gets a scratch application directory from AppDirectoryScope,
 * and the fixture frees every loader when it is destroyed.
 */
#include "document/GameClassesLoader.h"

#include "document/ClassDescriptors.h"
#include "document/FGDLoader.h"
#include "document/GameConfig.h"
#include "tests/support/AppDirectoryScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class GameClassesLoader : public testing::Test
{
protected:
    // The tests create loaders with new and never delete them. Freeing here empties the global
    // registry, so each test starts with no loaders.
    ~GameClassesLoader() override { QTE_FreeGameClassesLoaders(); }

    static qte_game_cfg_s Config(const char* fileName)
    {
        qte_game_cfg_s config = {};
        // Only the file name is set; it is the key QTE_FindGameClassesLoader matches against.
        strcpy(config.m_szOriginalFileName, fileName);
        return config;
    }

    AppDirectoryScope app;
};
} // namespace

TEST_F(GameClassesLoader, ConfigurationWithoutFgdFilesGivesAnEmptyRegisteredCollection)
{
    qte_game_cfg_s config = Config("configs/empty.cfg");
    QTE_FGDLoader* loader = new QTE_FGDLoader(&config);
    EXPECT_EQ(loader->m_Classes.count, 0u);
    EXPECT_EQ(loader->FindClass("worldspawn"), nullptr);
    // No plug-in is loaded, so the configuration's render engine is not found.
    EXPECT_EQ(loader->m_pRenderPlugin, nullptr);
    // Construction alone is enough to make the loader findable under its configuration's file
    // name.
    EXPECT_EQ(QTE_FindGameClassesLoader("configs/empty.cfg"), loader);
}

TEST_F(GameClassesLoader, LookupsByGameReturnTheEarliestAndEndAtShutdown)
{
    qte_game_cfg_s first = Config("configs/a.cfg");
    qte_game_cfg_s other = Config("configs/b.cfg");
    QTE_GameClassesLoader* a1 = new QTE_FGDLoader(&first);
    QTE_GameClassesLoader* b = new QTE_FGDLoader(&other);
    // A second loader for a.cfg is still registered (count 3), but lookup returns the first one,
    // a1.
    new QTE_FGDLoader(&first);
    EXPECT_EQ(QTE_FindGameClassesLoader("configs/a.cfg"), a1);
    EXPECT_EQ(QTE_FindGameClassesLoader("configs/b.cfg"), b);
    EXPECT_EQ(QTE_FindGameClassesLoader("configs/c.cfg"), nullptr);
    EXPECT_EQ(g_GameClassesLoaders.count, 3u);

    QTE_FreeGameClassesLoaders();
    EXPECT_EQ(g_GameClassesLoaders.count, 0u);
    EXPECT_EQ(QTE_FindGameClassesLoader("configs/a.cfg"), nullptr);
}

TEST_F(GameClassesLoader, ClassesOfTheSameNameBothStaySortedInByteOrder)
{
    // Both files define light and both copies are kept, so 2 + 3 definitions give 5 classes.
    app.dir().write("one.fgd", "@PointClass = light [ a(string) : \"From one\" ]\n@PointClass = Zed []");
    app.dir().write("two.fgd", "@PointClass = light []\n@PointClass = \xd0\xb0 []\n@PointClass = ambient []");
    char one[] = "one.fgd";
    char two[] = "two.fgd";
    char* names[] = {one, two};
    qte_game_cfg_s config = Config("configs/x.cfg");
    config.m_iFGDCount = 2;
    // The FGD list is a char** field, hence the writable local arrays it points to.
    config.m_pszFGDFiles = names;
    QTE_FGDLoader* loader = new QTE_FGDLoader(&config);
    ASSERT_EQ(loader->m_Classes.count, 5u);
    // Upper case before lower case, bytes from 0x80 last.
    EXPECT_STREQ(loader->m_Classes[0]->m_szName, "Zed");
    EXPECT_STREQ(loader->m_Classes[1]->m_szName, "ambient");
    EXPECT_STREQ(loader->m_Classes[2]->m_szName, "light");
    EXPECT_STREQ(loader->m_Classes[3]->m_szName, "light");
    EXPECT_STREQ(loader->m_Classes[4]->m_szName, "\xd0\xb0");
    // With two light entries, FindClass returns index 2, the first of them in sorted order.
    EXPECT_EQ(loader->FindClass("light"), loader->m_Classes[2]);
}
