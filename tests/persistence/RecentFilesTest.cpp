/*
 * Tests the recent-files list: adding maps, opening an entry through the document loader, and
 * reading and writing the list file mru.dat in the program folder. The OpenMRU fixture gives each
 * test a temporary folder and a fake opening loader, so QTE_OpenMRU queues real files that the
 * test then inspects. OpenMRUWithoutLoader shows the same call refused when no loader exists. The
 * RecentFilesList fixture starts the virtual file system over a data archive, writes chosen bytes
 * as mru.dat and calls QTE_LoadMRU. The list is process-wide state, so every test clears it when
 * done and the menu-rebuild callback is reset before the next one.
 */
#include "persistence/RecentFiles.h"

#include "core/FileSystem.h"
#include "document/DocLoaderThread.h"
#include "tests/support/AppDirectoryScope.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FakeOpeningLoader.h"
#include "tests/support/MruBuilder.h"
#include "tests/support/PakBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
class OpenMRU : public ::testing::Test
{
protected:
    ~OpenMRU() override { QTE_ClearRecentFiles(); }

    bool OpenQueued(size_t count) { return opening.OpenQueued(count); }

    TempDir dir;
    FakeOpeningLoader opening;
};

TEST_F(OpenMRU, AnExistingFileIsQueuedWithTheSerializerThatLastReadIt)
{
    dir.write("a.tqm", "map");
    dir.write("b.tqm", "map");
    // The number after each path is kept as the entry's serializer identity. Because a is added
    // before b, b becomes entry 0 and a entry 1.
    QTE_AddMRU(dir.file("a.tqm").c_str(), 2);
    QTE_AddMRU(dir.file("b.tqm").c_str(), 1);

    // Newest first: b is entry 0. The loader opens the item queued last first.
    EXPECT_TRUE(QTE_OpenMRU(1));
    EXPECT_TRUE(QTE_OpenMRU(0));
    ASSERT_TRUE(OpenQueued(2));
    EXPECT_EQ(opening.storage.loads, (std::vector<std::string>{dir.file("b.tqm"), dir.file("a.tqm")}));
    // The serializers are expected in the same b-then-a order as the loads, one for each entry's
    // stored identity.
    EXPECT_EQ(opening.storage.serializers,
              (std::vector<QTE_Serializer*>{SerializerTag(0), SerializerTag(1)}));
}

TEST_F(OpenMRU, NothingIsQueuedForAMissingFileOrAnIndexOutsideTheList)
{
    // Only kept.tqm exists: folder is a directory and gone.tqm is never written. Adding them in
    // this order makes kept entry 0, folder entry 1 and gone entry 2.
    dir.write("folder/kept.tqm", "map");
    QTE_AddMRU(dir.file("gone.tqm").c_str(), 1);
    QTE_AddMRU(dir.file("folder").c_str(), 1);
    QTE_AddMRU(dir.file("folder/kept.tqm").c_str(), 1);

    ASSERT_STREQ(QTE_GetMRUPath(0), dir.file("folder/kept.tqm").c_str());
    EXPECT_TRUE(QTE_OpenMRU(0));
    // Index 1 is the directory and 2 the missing file, while -1 and 3 lie outside the three
    // entries. Each must return false.
    for (int index : {1, 2, -1, 3})
    {
        SCOPED_TRACE(index);
        EXPECT_FALSE(QTE_OpenMRU(index));
    }
    // The loader opens the last item first: had any refused one been queued, it would have come first.
    ASSERT_TRUE(OpenQueued(1));
    EXPECT_EQ(opening.storage.loads, std::vector<std::string>{dir.file("folder/kept.tqm")});
}

// No opening loader is set up here, so even an existing file is refused. Without a fixture, the
// list is cleared by hand at the end.
TEST(OpenMRUWithoutLoader, AnExistingFileIsNotOpened)
{
    TempDir dir;
    dir.write("a.tqm", "map");
    QTE_AddMRU(dir.file("a.tqm").c_str(), 1);
    EXPECT_FALSE(QTE_OpenMRU(0));
    QTE_ClearRecentFiles();
}
} // namespace

namespace
{
// A program folder with its data archive, read through the virtual file system as at start-up.
class RecentFilesList : public ::testing::Test
{
protected:
    // The archive has to be in the program folder before QTE_FS_Init runs, so the file system
    // finds it at start-up.
    RecentFilesList()
    {
        app.dir().write("zzzeditor.pak", PakBuilder().add("readme.txt", "x").build());
        QTE_FS_Init();
    }
    // The menu callback is dropped first, so no later change to the list can reach a lambda that
    // points at a finished test's counter. The list is then cleared and the file system shut down
    // last.
    ~RecentFilesList() override
    {
        QTE_SetRecentFilesMenuRebuild(nullptr);
        QTE_ClearRecentFiles();
        QTE_FS_Shutdown();
    }

    // Replaces mru.dat with the given bytes and returns what QTE_LoadMRU reports, so each test
    // controls the exact file content.
    bool Load(const std::string& bytes)
    {
        app.dir().write("mru.dat", bytes);
        return QTE_LoadMRU();
    }

    // Collects the paths in index order, entry 0 first, for whole-list comparisons.
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (int i = 0; i < QTE_GetMRUCount(); ++i)
            paths.emplace_back(QTE_GetMRUPath(i));
        return paths;
    }

    AppDirectoryScope app;
    ConsoleLines console;
};

TEST_F(RecentFilesList, RecordsAreCountedBySizeAndATrailingPartIsIgnored)
{
    // Three records make the file 8 + 3 × 268 = 812 bytes. The 100 extra bytes are less than one
    // record, so they must be dropped without a console line.
    const std::string three =
        MruBuilder().add("/maps/a.tqm", 1, 300).add("/maps/b.tqm", 2, 200).add("/maps/c.tqm", 3, 100).build();
    ASSERT_EQ(three.size(), 8u + 3 * 268);
    ASSERT_TRUE(Load(three + std::string(100, 'x')));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/maps/a.tqm", "/maps/b.tqm", "/maps/c.tqm"}));
    EXPECT_EQ(QTE_RecentFiles()[1].serializerUid, 2u);
    EXPECT_EQ(QTE_RecentFiles()[1].time, 200);
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(RecentFilesList, SavingWritesTheFileBackByteForByte)
{
    const std::string bytes =
        MruBuilder().add("/maps/ü.tqm", 0xFFFFFFFEu, 300).add("/maps/b.tqm", 7, -5).build();
    ASSERT_TRUE(Load(bytes));
    // Overwriting the file after the load shows the save writes from the list in memory. The check
    // after it expects no temporary file left beside mru.dat.
    app.dir().write("mru.dat", "replaced");
    ASSERT_TRUE(QTE_SaveMRU());
    EXPECT_EQ(app.read("mru.dat"), bytes);
    EXPECT_FALSE(app.dir().exists("mru.dat.tmp"));
}

TEST_F(RecentFilesList, AtMost256EntriesAreReadAndTheirCountIsSavedAsLowByte)
{
    // 300 records with falling times go in, and only the first 256 are kept. Saving them gives 8 +
    // 256 × 268 = 68616 bytes, and the count byte holds 256 & 0xFF = 0.
    MruBuilder builder;
    for (int i = 0; i < 300; ++i)
        builder.add("/maps/" + std::to_string(i) + ".tqm", 1, 1000 - i);
    ASSERT_TRUE(Load(builder.build()));
    ASSERT_EQ(QTE_GetMRUCount(), 256);
    EXPECT_STREQ(QTE_GetMRUPath(255), "/maps/255.tqm");

    ASSERT_TRUE(QTE_SaveMRU());
    const std::string saved = app.read("mru.dat");
    ASSERT_EQ(saved.size(), 8u + 256 * 268);
    EXPECT_EQ(saved.substr(0, 7), "TOVRMRU");
    EXPECT_EQ(saved[7], '\0');
}

// A missing or empty list is no fault; a foreign or cut header is reported and gives an empty list.
TEST_F(RecentFilesList, UnreadableFilesLeaveTheListEmpty)
{
    // read is what QTE_LoadMRU should return. Every case with read false also expects the console
    // line naming mru.dat.
    struct Case
    {
        const char* name;
        std::string bytes;
        bool read;
    };
    const std::string good = MruBuilder().add("/maps/a.tqm", 1, 1).build();
    const Case cases[] = {
        {"empty", "", true},
        {"other magic", "TOVRMRV" + good.substr(7), false},
        {"under 8 bytes", "TOVRMRU", false},
        {"header only", "TOVRMRU\x01", true},
        {"a part of one record", good.substr(0, good.size() - 1), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a one-entry list, so the count of 0 afterwards shows the load
        // emptied it. "header only" claims one record but carries none, so the count comes from
        // the file size, not that byte.
        ASSERT_TRUE(Load(good));
        ASSERT_EQ(QTE_GetMRUCount(), 1);
        console.lines.clear();
        EXPECT_EQ(Load(c.bytes), c.read);
        EXPECT_EQ(QTE_GetMRUCount(), 0);
        EXPECT_EQ(console.Contains("QTE_LoadMRU(): mru.dat не является списком последних файлов"), !c.read);
    }
    // With no mru.dat at all, the load still succeeds and leaves the list empty.
    std::remove(app.dir().file("mru.dat").c_str());
    EXPECT_TRUE(QTE_LoadMRU());
    EXPECT_EQ(QTE_GetMRUCount(), 0);
}

TEST_F(RecentFilesList, APathWithoutItsZeroIsCutAtTheField)
{
    // A 260-byte path with no zero fills its field. The loader keeps 259 bytes, and the next
    // fields and the next record are still read from their own places.
    const std::string full(260, 'p');
    ASSERT_TRUE(Load(MruBuilder().add(full, 4, 10).add("/maps/b.tqm", 5, 9).build()));
    ASSERT_EQ(QTE_GetMRUCount(), 2);
    EXPECT_EQ(QTE_GetMRUPath(0), full.substr(0, 259));
    // The identity after the path is read where it stands.
    EXPECT_EQ(QTE_RecentFiles()[0].serializerUid, 4u);
    EXPECT_STREQ(QTE_GetMRUPath(1), "/maps/b.tqm");
    EXPECT_TRUE(console.Contains("QTE_LoadMRU(): путь записи 0 без завершающего нуля обрезан"));
}

TEST_F(RecentFilesList, AMapLoadedAgainMovesUpWithItsSpellingAndIdentity)
{
    ASSERT_TRUE(Load(MruBuilder().add("/maps/New.tqm", 1, 300).add("/maps/Old.TQM", 9, 200).build()));
    int rebuilt = 0;
    // The callback is a lambda without captures, so it reaches the counter through this static
    // pointer.
    static int* s_rebuilt;
    s_rebuilt = &rebuilt;
    QTE_SetRecentFilesMenuRebuild([] { ++*s_rebuilt; });

    const time_t before = time(nullptr);
    // This path differs from /maps/Old.TQM only in letter case, so it counts as the same map. The
    // entry moves to the front and keeps its spelling and identity 9 rather than 3. Its time
    // becomes now, and the menu rebuild runs once.
    QTE_AddMRU("/MAPS/old.tqm", 3);
    EXPECT_EQ(rebuilt, 1);
    ASSERT_EQ(Paths(), (std::vector<std::string>{"/maps/Old.TQM", "/maps/New.tqm"}));
    EXPECT_EQ(QTE_RecentFiles()[0].serializerUid, 9u);
    EXPECT_GE(QTE_RecentFiles()[0].time, before);

    // A map not yet listed goes in front under its own identity 4, and the callback runs a second
    // time.
    QTE_AddMRU("/maps/third.tqm", 4);
    EXPECT_EQ(rebuilt, 2);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/maps/third.tqm", "/maps/Old.TQM", "/maps/New.tqm"}));
    EXPECT_EQ(QTE_RecentFiles()[0].serializerUid, 4u);
}

TEST_F(RecentFilesList, EverySpellingOfOneMapIsOneEntryUnderItsResolvedPath)
{
    // Writing other.tqm creates the sub folder that the first spelling passes through.
    app.dir().write("maps/m.tqm", "map");
    app.dir().write("maps/sub/other.tqm", "map");
    const std::string map = app.dir().file("maps/m.tqm");
    const std::string spellings[] = {app.dir().file("maps/sub/../m.tqm"), app.dir().file("maps/./m.tqm"),
                                     app.dir().file("maps//m.tqm"), map};
    for (const std::string& spelling : spellings)
        QTE_AddMRU(spelling.c_str(), 1);
    EXPECT_EQ(Paths(), std::vector<std::string>{map});
}

TEST_F(RecentFilesList, ANewMapInAFullListTakesTheOldestEntrysPlace)
{
    // Not in time order, as a list written elsewhere may be: the oldest entry is the one to go.
    MruBuilder builder;
    // Times are 1000 + i except entry 100, which gets 5. That makes entry 100 the oldest although
    // it is not last in the file.
    for (int i = 0; i < 256; ++i)
        builder.add("/maps/" + std::to_string(i) + ".tqm", 1, i == 100 ? 5 : 1000 + i);
    ASSERT_TRUE(Load(builder.build()));

    QTE_AddMRU("/maps/new.tqm", 2);
    std::vector<std::string> paths = Paths();
    ASSERT_EQ(paths.size(), 256u);
    EXPECT_EQ(paths[0], "/maps/new.tqm");
    // Entry 100 is gone. The rest run from /maps/255.tqm (time 1255) down to /maps/0.tqm (time
    // 1000), newest first. Sorting and then finding no equal neighbours proves no path appears
    // twice.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/maps/100.tqm"), 0);
    EXPECT_EQ(paths[1], "/maps/255.tqm");
    EXPECT_EQ(paths[255], "/maps/0.tqm");
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end());
}

TEST_F(RecentFilesList, APathThatDoesNotFitIsNotKept)
{
    // 259 bytes is the longest path kept. One byte more is refused with a console line, and the
    // list stays empty.
    const std::string fits = "/" + std::string(258, 'a');
    const std::string tooLong = "/" + std::string(259, 'a');
    QTE_AddMRU(tooLong.c_str(), 1);
    EXPECT_EQ(QTE_GetMRUCount(), 0);
    EXPECT_TRUE(console.Contains("QTE_AddMRU(): путь длиннее 259 байт не запомнен: " + tooLong));
    QTE_AddMRU(fits.c_str(), 1);
    ASSERT_EQ(QTE_GetMRUCount(), 1);
    EXPECT_EQ(QTE_GetMRUPath(0), fits);
}

TEST_F(RecentFilesList, AListThatCannotBeWrittenLeavesTheOldFile)
{
    ASSERT_TRUE(Load(MruBuilder().add("/maps/a.tqm", 1, 1).build()));
    // A folder in the way of the temporary file.
    std::filesystem::create_directory(app.dir().file("mru.dat.tmp"));
    const std::string before = app.read("mru.dat");
    // The add gives a changed list to write. The failed save must leave mru.dat byte for byte as
    // before and log the failure.
    QTE_AddMRU("/maps/b.tqm", 1);
    EXPECT_FALSE(QTE_SaveMRU());
    EXPECT_EQ(app.read("mru.dat"), before);
    EXPECT_TRUE(console.Contains("QTE_SaveMRU(): не удалось записать"));
}
} // namespace
