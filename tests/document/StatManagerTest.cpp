/*
 * Checks the statistics record that QTE_StatManager keeps in m_Record. A fresh record is zero
 * apart from a source text at byte 8 and bytes 264 to 267. StoreViews fills the record from four
 * recorded viewports and returns its address. RestoreViews copies a saved block back and pushes
 * each camera, view mode and render type into the views. The fakes stand in for the document's
 * window, and a document without one still keeps the record. The last test shifts the manager's
 * stopwatch to check that AccumulateEditTime adds elapsed time once per call.
 */
#include "document/StatManager.h"

#include "core/Stopwatch.h"
#include "document/Document.h"
#include "document/DocumentViews.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A viewport reduced to what the record keeps of it.
struct FakeView : QTE_RecordedView
{
    // These are the three values the record keeps per view; restored counts RestoreView calls, so
    // a test can see that each view was written exactly once.
    ExchangeViewCamera camera{};
    int32_t viewMode = 0;
    int32_t renderType = 5;
    int restored = 0;

    void StoreView(ExchangeViewCamera& out, int32_t& mode, int32_t& type) const override
    {
        out = camera;
        mode = viewMode;
        type = renderType;
    }
    void RestoreView(const ExchangeViewCamera& in, int32_t mode, int32_t type) override
    {
        camera = in;
        viewMode = mode;
        renderType = type;
        ++restored;
    }
};

struct FakeWindow : QTE_DocumentViews
{
    // The tests reach these views by index through GetRecordedView, using indices 0 to 3.
    FakeView views[4];
    QTE_RecordedView* GetRecordedView(int index) override { return &views[index]; }
};
} // namespace

TEST(StatManager, NewRecordIsZeroButItsSourceText)
{
    QTE_Document document;
    QTE_StatManager stats(&document);
    // Reads the record as raw bytes so the checks cover every byte, padding included, not only the
    // named fields.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&stats.m_Record);
    // "С нуля" in UTF-8: 11 bytes.
    const uint8_t source[] = {0xD0, 0xA1, 0x20, 0xD0, 0xBD, 0xD1, 0x83, 0xD0, 0xBB, 0xD1, 0x8F};
    EXPECT_EQ(memcmp(bytes + 8, source, sizeof(source)), 0);
    // Scans the whole ExchangeMapInfo and expects zero everywhere except in the source text and in
    // bytes 264 to 267, whose value is not pinned down.
    for (size_t i = 0; i < sizeof(ExchangeMapInfo); ++i)
    {
        bool inSource = i >= 8 && i < 8 + sizeof(source);
        bool editTime = i >= 264 && i < 268;
        if (!inSource && !editTime)
        {
            EXPECT_EQ(bytes[i], 0) << "byte " << i;
        }
    }
    EXPECT_EQ(stats.m_Record.size, 0);
}

TEST(StatManager, StoreAndRestoreBringBackEveryView)
{
    FakeWindow window;
    QTE_Document document;
    document.m_pViews = &window;
    QTE_StatManager stats(&document);
    for (int i = 0; i < 4; ++i)
    {
        // With i = 2 the camera position is (3, 4, -6), which the check on cameras[2].position.z
        // reads back; the view mode runs 3, 2, 1, 0 and the render type 1, 3, 5, 7.
        window.views[i].camera = {Vector(1.0f + i, 2.0f * i, -3.0f * i), Vector(45.0f, 0, 10.0f * i)};
        window.views[i].viewMode = 3 - i;
        window.views[i].renderType = 1 + 2 * i;
    }
    // Copies the block out before the second StoreViews call, which refills the same record and
    // returns the same address.
    ExchangeMapInfo saved = *stats.StoreViews();
    EXPECT_EQ(stats.StoreViews(), &stats.m_Record);
    EXPECT_EQ(saved.viewModes[0], 3);
    EXPECT_EQ(saved.renderTypes[3], 7);
    EXPECT_FLOAT_EQ(saved.cameras[2].position.z, -6.0f);

    FakeWindow other;
    document.m_pViews = &other;
    // A second manager over the same document, now pointed at a fresh window, can reach the views
    // only through the block it restores.
    QTE_StatManager loaded(&document);
    loaded.RestoreViews(&saved);
    EXPECT_EQ(memcmp(&loaded.m_Record, &saved, sizeof(saved)), 0);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(memcmp(&other.views[i].camera, &window.views[i].camera, sizeof(ExchangeViewCamera)), 0)
            << i;
        EXPECT_EQ(other.views[i].viewMode, window.views[i].viewMode) << i;
        EXPECT_EQ(other.views[i].renderType, window.views[i].renderType) << i;
        EXPECT_EQ(other.views[i].restored, 1) << i;
    }
}

// No window is attached here, so RestoreViews and StoreViews work on the record alone, and the
// stored edit time comes back unchanged.
TEST(StatManager, DocumentWithoutWindowKeepsTheRecordOnly)
{
    QTE_Document document;
    QTE_StatManager stats(&document);
    ExchangeMapInfo block{};
    block.editTime = 99;
    stats.RestoreViews(&block);
    EXPECT_EQ(stats.StoreViews()->editTime, 99);
}

TEST(StatManager, EditTimeAccumulatesFromALoadedRecord)
{
    QTE_Document document;
    QTE_StatManager stats(&document);
    ExchangeMapInfo block{};
    // Since one minute below is a step of 60000, the units are milliseconds and this is an hour
    // already recorded.
    block.editTime = 3600000;
    stats.RestoreViews(&block);
    // One more minute with the window active.
    stats.m_pStopwatch->m_iStartTime -= 60000;
    stats.AccumulateEditTime();
    EXPECT_GE(stats.m_Record.editTime, 3660000);
    // The upper bound leaves 5000 for the test's own running time.
    EXPECT_LT(stats.m_Record.editTime, 3660000 + 5000);
    // The stopwatch restarted: the minute is not counted twice.
    int32_t after = stats.m_Record.editTime;
    stats.AccumulateEditTime();
    EXPECT_LT(stats.m_Record.editTime - after, 5000);
}
