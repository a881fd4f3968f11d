#include "persistence/RecentFiles.h"

#include "document/DocLoaderThread.h"
#include "tests/support/DocumentOpenFakes.h"
#include "tests/support/QueuedGuiThread.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class OpenMRU : public ::testing::Test
{
protected:
    ~OpenMRU() override
    {
        loader.Stop();
        QTE_ClearRecentFiles();
    }

    // Runs the loader's opening steps until that many maps were loaded.
    bool OpenQueued(size_t count)
    {
        loader.Start();
        return WaitFor(
            [&]
            {
                gui.Pump();
                return fakes.storage.loads.size() >= count;
            });
    }

    TempDir dir;
    DocumentOpenFakes fakes;
    QueuedGuiThread gui;
    QTE_DocLoaderThread loader;
};

TEST_F(OpenMRU, AnExistingFileIsQueuedWithTheSerializerThatLastReadIt)
{
    dir.write("a.tqm", "map");
    dir.write("b.tqm", "map");
    QTE_AddMRU(dir.file("a.tqm").c_str(), 2);
    QTE_AddMRU(dir.file("b.tqm").c_str(), 1);

    EXPECT_TRUE(QTE_OpenMRU(0));
    EXPECT_TRUE(QTE_OpenMRU(1));
    ASSERT_TRUE(OpenQueued(2));
    EXPECT_EQ(fakes.storage.loads, (std::vector<std::string>{dir.file("b.tqm"), dir.file("a.tqm")}));
    EXPECT_EQ(fakes.storage.serializers, (std::vector<QTE_Serializer*>{SerializerTag(0), SerializerTag(1)}));
}

TEST_F(OpenMRU, NothingIsQueuedForAMissingFileOrAnIndexOutsideTheList)
{
    dir.write("folder/kept.tqm", "map");
    QTE_AddMRU(dir.file("gone.tqm").c_str(), 1);
    QTE_AddMRU(dir.file("folder").c_str(), 1);
    QTE_AddMRU(dir.file("folder/kept.tqm").c_str(), 1);

    EXPECT_TRUE(QTE_OpenMRU(2));
    for (int index : {0, 1, -1, 3})
    {
        SCOPED_TRACE(index);
        EXPECT_FALSE(QTE_OpenMRU(index));
    }
    // The loader opens the last item first: had any refused one been queued, it would have come first.
    ASSERT_TRUE(OpenQueued(1));
    EXPECT_EQ(fakes.storage.loads, std::vector<std::string>{dir.file("folder/kept.tqm")});
}

TEST(OpenMRUWithoutLoader, AnExistingFileIsNotOpened)
{
    TempDir dir;
    dir.write("a.tqm", "map");
    QTE_AddMRU(dir.file("a.tqm").c_str(), 1);
    EXPECT_FALSE(QTE_OpenMRU(0));
    QTE_ClearRecentFiles();
}
} // namespace
