/*
 * Tests the game-configuration wizard's step helpers: which compiler rows it offers by date, which
 * plug-in it picks by default, how typed names become config paths, and how each step stores its
 * input into a `qte_game_cfg_s` record. Each record lives in a `WizardRecord`, so every test frees
 * what the save calls allocated. `ScriptedQuestions` and `ConsoleLines` catch the questions asked
 * and the console lines written while a test runs.
 */
#include "ui/GameConfigWizardSteps.h"

#include "document/GameConfig.h"
#include "plugin_host/BasicPlugin.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/ScriptedQuestions.h"
#include "ui/QteAddGameConfig.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Builds the instant in UTC with `timegm`, so the date cases do not shift with the machine's time
// zone; `tm_year` counts from 1900 and `tm_mon` from 0, so `Utc(2026, 4, 1, 0, 0, 0)` sets 126 and
// 3.
std::time_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm time = {};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return timegm(&time);
}

// Zeroed as the wizard's own record is, freed at the end.
struct WizardRecord
{
    qte_game_cfg_s config = {};
    // The destructor also runs when an `ASSERT_*` ends a test early, so storage from the save
    // calls is cleared on every path.
    ~WizardRecord() { QTE_WizardClearConfig(&config); }
};

// The cases bracket the first of April in UTC: one second before it, its first second, its last
// second in another year, the next day and a January date. Only row 3 changes; rows 0 to 2 stay
// the same.
TEST(GameConfigWizardSteps, TheLastProgramRowIsZolOnTheFirstOfAprilInUniversalTime)
{
    const struct
    {
        std::time_t now;
        const char* alias;
        const char* description;
    } cases[] = {
        {Utc(2026, 3, 31, 23, 59, 59), "$rad_exe", "Компилятор RAD"},
        {Utc(2026, 4, 1, 0, 0, 0), "$zol_exe", "Компилятор ZOL"},
        {Utc(2027, 4, 1, 23, 59, 59), "$zol_exe", "Компилятор ZOL"},
        {Utc(2026, 4, 2, 0, 0, 0), "$rad_exe", "Компилятор RAD"},
        {Utc(2026, 1, 4, 12, 0, 0), "$rad_exe", "Компилятор RAD"},
    };
    for (const auto& c : cases)
    {
        const auto names = QTE_WizardProgramNames(c.now);
        EXPECT_STREQ(names[0].alias, "$csg_exe");
        EXPECT_STREQ(names[1].description, "Компилятор BSP");
        EXPECT_STREQ(names[2].alias, "$vis_exe");
        EXPECT_STREQ(names[3].alias, c.alias) << c.now;
        EXPECT_STREQ(names[3].description, c.description) << c.now;
    }
}

// The pattern matches entries 0, 1 and 3 when case is ignored, Cyrillic letters included, but not
// entry 4 with its trailing space, so 3 is the last match. The prefix "Загрузчик" alone matches
// nothing, and an empty list gives -1.
TEST(GameConfigWizardSteps, TheDefaultPlugInIsTheLastWhoseDescriptionMatchesInAnyCase)
{
    std::vector<std::unique_ptr<QTE_BasicPlugin>> records;
    TPluginList plugins;
    for (const char* description :
         {"Загрузчик Half-life WAD3(Ruvick.dll)", "ЗАГРУЗЧИК HALF-LIFE WAD3(RUVICK.DLL)", "Другой загрузчик",
          "загрузчик half-life wad3(ruvick.dll)", "Загрузчик Half-life WAD3(Ruvick.dll) "})
    {
        records.push_back(std::make_unique<QTE_BasicPlugin>());
        strcpy(records.back()->m_szDescription, description);
        // `records` owns the plug-ins and `plugins` only points at them, so `records` must outlive
        // every lookup.
        plugins.push_back(records.back().get());
    }
    EXPECT_EQ(QTE_DefaultPluginIndex(plugins, "Загрузчик Half-life WAD3(Ruvick.dll)"), 3);
    EXPECT_EQ(QTE_DefaultPluginIndex(plugins, "другой ЗАГРУЗЧИК"), 2);
    EXPECT_EQ(QTE_DefaultPluginIndex(plugins, "Загрузчик"), -1);
    TPluginList none;
    EXPECT_EQ(QTE_DefaultPluginIndex(none, "Загрузчик"), -1);
}

TEST(GameConfigWizardSteps, ATypedFileNameTooLongIsCutAtACharacterSoThatTheExtensionStays)
{
    ConsoleLines console;
    // A short name gets the `configs/` prefix and the `.cfg` extension, and no console line.
    EXPECT_EQ(QTE_ConfigFileNameFromTyped("hl"), "configs/hl.cfg");
    EXPECT_TRUE(console.lines.empty());

    const struct
    {
        std::string typed;
        size_t length;
    } cases[] = {
        {std::string(300, 'a'), 259},
        // Two bytes a letter: the last whole letter that fits ends one byte short.
        {[]
         {
             std::string text;
             for (int i = 0; i < 150; ++i)
                 text += "ж";
             return text;
         }(),
         258},
        {std::string(247, 'b'), 259},
    };
    // 300 'a' are cut to 247 bytes: 8 + 247 + 4 = 259. 150 'ж' take 300 bytes, and the last whole
    // letter within 247 ends at byte 246, giving 258. 247 'b' fit exactly and are not cut.
    for (const auto& c : cases)
    {
        const std::string name = QTE_ConfigFileNameFromTyped(c.typed);
        EXPECT_EQ(name.size(), c.length);
        EXPECT_EQ(name.rfind("configs/", 0), 0u);
        EXPECT_EQ(name.substr(name.size() - 4), ".cfg");
        // The UTF-8 round trip through `QString` returns the same bytes only when no two-byte
        // letter was split.
        EXPECT_EQ(QString::fromUtf8(name.c_str()).toUtf8().toStdString(), name) << "a cut character";
    }
    EXPECT_TRUE(console.Contains("слишком длинное"));
    // Exactly two lines are written, one for each name that was cut; the 247-byte name fills the
    // limit without a warning.
    EXPECT_EQ(console.lines.size(), 2u);
}

TEST(GameConfigWizardSteps, StepFiveStoresWhatWasTypedAndAsksAboutAHugeWorld)
{
    const struct
    {
        const char* worldSize;
        const char* textureScale;
        const char* lightmapScale;
        std::deque<bool> answers;
        int32_t world;
        float scale;
        int32_t lightmap;
        size_t questions;
    } cases[] = {
        {"8192", "1.0", "1.0", {}, 8192, 1.0f, 1, 0},
        {"", "0.5", "16", {}, 0, 0.0f, 16, 0},
        {"131072", "2.7", "", {}, 131072, 2.0f, 0, 0},
        {"200000", "1.0", "1.0", {false}, 131072, 1.0f, 1, 1},
        {"200000", "1.0", "1.0", {true}, 200000, 1.0f, 1, 1},
        {"99999999999", "x", "-3", {true}, 2147483647, 0.0f, -3, 1},
    };
    // Empty or unreadable text stores 0. Texture scales keep only their whole part: 2.7 gives 2.0
    // and 0.5 gives 0. A world above 131072 asks one question: No stores 131072, Yes stores the
    // typed size, and 99999999999 stores the `int32` maximum.
    for (const auto& c : cases)
    {
        ScriptedQuestions prompts;
        prompts.yesNoAnswers = c.answers;
        WizardRecord record;
        QTE_WizardSaveParameters(&record.config, {c.worldSize, c.textureScale, c.lightmapScale});
        EXPECT_EQ(record.config.m_iGridSize, c.world) << c.worldSize;
        EXPECT_EQ(record.config.m_fDefaultTextureScale, c.scale) << c.textureScale;
        EXPECT_EQ(record.config.m_iDefaultLightmapScale, c.lightmap) << c.lightmapScale;
        // `ASSERT` so that `questions[0]` is read only when a question was asked.
        ASSERT_EQ(prompts.questions.size(), c.questions) << c.worldSize;
        if (c.questions)
        {
            EXPECT_EQ(prompts.questions[0].caption, "Вопрос");
            EXPECT_EQ(prompts.questions[0].text.rfind("Выбранный размер мира может требовать", 0), 0u);
        }
    }
}

TEST(GameConfigWizardSteps, EntityClassesAreStoredOnlyWhenChosen)
{
    ScriptedQuestions prompts;
    WizardRecord record;
    const std::string wall = "func_wall";
    const std::string start = "info_player_start";
    QTE_WizardSaveParameters(&record.config, {"8192", "1", "1", &wall, &start});
    // The second save passes null entity pointers, which leaves the classes from the first save in
    // place.
    QTE_WizardSaveParameters(&record.config, {"8192", "1", "1", nullptr, nullptr});
    EXPECT_STREQ(record.config.m_szDefaultBrushEntity, "func_wall");
    EXPECT_STREQ(record.config.m_szDefaultPointEntity, "info_player_start");
}

TEST(GameConfigWizardSteps, ProgramsAndFgdFilesReplaceTheEarlierOnesAndTextsAreCutToTheirFields)
{
    WizardRecord record;
    QTE_WizardSavePrograms(&record.config, {{"$a", "A", "/a"}, {"$b", "B", "/b"}, {"$c", "C", "/c"}});
    QTE_WizardSavePrograms(
        &record.config,
        {{std::string(100, 'x'), std::string(300, 'y'), std::string(300, 'z')}, {"$d", "D", ""}});
    ASSERT_EQ(record.config.m_iBuildProgramCount, 2);
    EXPECT_EQ(std::string(record.config.m_pBuildPrograms[0].m_szAlias), std::string(63, 'x'));
    EXPECT_EQ(std::string(record.config.m_pBuildPrograms[0].m_szDescription), std::string(255, 'y'));
    EXPECT_EQ(std::string(record.config.m_pBuildPrograms[0].m_szPath), std::string(255, 'z'));
    EXPECT_STREQ(record.config.m_pBuildPrograms[1].m_szAlias, "$d");

    QTE_WizardSavePaths(&record.config, "/games/hl/", "valve", {"/a.fgd", "/b.fgd", "/a.fgd"});
    // The FGD list replaces the earlier one and keeps its duplicates: the count becomes 2, both
    // "/c.fgd".
    QTE_WizardSavePaths(&record.config, "/games/hl/", "cstrike", {"/c.fgd", "/c.fgd"});
    ASSERT_EQ(record.config.m_iFGDCount, 2);
    EXPECT_STREQ(record.config.m_pszFGDFiles[0], "/c.fgd");
    EXPECT_STREQ(record.config.m_pszFGDFiles[1], "/c.fgd");
    EXPECT_STREQ(record.config.m_szModName, "cstrike");
}

TEST(GameConfigWizardSteps, AnEmptyTypedFileNameKeepsTheEarlierOne)
{
    WizardRecord record;
    QTE_WizardSaveName(&record.config, "Half-Life", "hl");
    // The game name always updates, but an empty typed file name leaves `configs/hl.cfg` from the
    // first call.
    QTE_WizardSaveName(&record.config, "Half-Life 2", "");
    EXPECT_STREQ(record.config.m_szOriginalFileName, "configs/hl.cfg");
    EXPECT_STREQ(record.config.m_szGameName, "Half-Life 2");
}

TEST(GameConfigWizardSteps, TheNextFreeConfigNameSkipsTheNumbersThatExist)
{
    AppDirectoryScope app;
    // Names are numbered with four digits from 0000, and the first number with no file wins. With
    // 0000, 0001 and 0003 on disk the gap 0002 is chosen before any higher number.
    EXPECT_STREQ(TQteAddGameConfig::NextFreeConfigName(), "configs/config0000.cfg");
    app.dir().write("configs/config0000.cfg", "");
    app.dir().write("configs/config0001.cfg", "");
    app.dir().write("configs/config0003.cfg", "");
    EXPECT_STREQ(TQteAddGameConfig::NextFreeConfigName(), "configs/config0002.cfg");
}

TEST(GameConfigWizardSteps, AConfigurationIsWrittenUnderConfigsByItsNamesLastComponent)
{
    const struct
    {
        const char* name;
        const char* path;
    } cases[] = {
        {"configs/hl.cfg", "configs/hl.cfg"},
        {"configs/../x.cfg", "configs/x.cfg"},
        {"../../etc/x.cfg", "configs/x.cfg"},
        {"configs\\win\\y.cfg", "configs/y.cfg"},
        {"configs/..", ""},
        {"configs/", ""},
    };
    // Only the last component after either kind of slash is kept, placed under `configs/`. A name
    // ending in ".." or a slash gives an empty path.
    for (const auto& c : cases)
        EXPECT_EQ(QTE_GameConfigWritePath(c.name), c.path) << c.name;
}
} // namespace
