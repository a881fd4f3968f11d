// Reading a studio-model animation channel: runs of values, across runs, and walks that would leave the
// file.

#include "plugins/Pavrel/StudioAnimation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// A run header entry: the valid count in the low byte, the total in the high one.
int16_t Header(uint8_t valid, uint8_t total)
{
    return static_cast<int16_t>(valid | (total << 8));
}

std::vector<uint8_t> Bytes(const std::vector<int16_t>& entries)
{
    std::vector<uint8_t> bytes;
    for (int16_t entry : entries)
    {
        bytes.push_back(static_cast<uint8_t>(entry & 0xff));
        bytes.push_back(static_cast<uint8_t>((entry >> 8) & 0xff));
    }
    return bytes;
}

struct Case
{
    const char* name;
    std::vector<int16_t> entries;
    int32_t k;
    std::optional<StudioChannel::Pair> rotation;
    std::optional<float> position; // at s = 0.5
};

void Check(const Case& c)
{
    SCOPED_TRACE(std::string(c.name) + " at frame " + std::to_string(c.k));
    const std::vector<uint8_t> bytes = Bytes(c.entries);
    const StudioChannel channel(bytes.data(), bytes.size(), 0);
    const std::optional<StudioChannel::Pair> rotation = channel.Rotation(c.k);
    ASSERT_EQ(rotation.has_value(), c.rotation.has_value());
    if (rotation)
    {
        EXPECT_EQ(rotation->first, c.rotation->first);
        EXPECT_EQ(rotation->second, c.rotation->second);
    }
    const std::optional<float> position = channel.Position(c.k, 0.5f);
    ASSERT_EQ(position.has_value(), c.position.has_value());
    if (position)
        EXPECT_EQ(*position, *c.position);
}
} // namespace

TEST(StudioChannel, ValuesAcrossRuns)
{
    // Two valid values over four frames, then one over two.
    const std::vector<int16_t> runs = {Header(2, 4), 10, 20, Header(1, 2), 50};
    const Case cases[] = {
        {"first frame", runs, 0, StudioChannel::Pair{10, 20}, 15.0f},
        {"last valid", runs, 1, StudioChannel::Pair{20, 20}, 20.0f},
        {"repeated", runs, 2, StudioChannel::Pair{20, 20}, 20.0f},
        // The run's last frame blends into the next run's first value.
        {"end of the run", runs, 3, StudioChannel::Pair{20, 50}, 35.0f},
        {"second run", runs, 4, StudioChannel::Pair{50, 50}, 50.0f},
        // The short last run's end would read past the data.
        {"past the last run", runs, 5, std::nullopt, std::nullopt},
        {"far past", runs, 200, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(StudioChannel, RunsWhereEveryFrameIsValid)
{
    const std::vector<int16_t> runs = {Header(3, 3), 10, 20, 30, Header(1, 1), 99};
    const Case cases[] = {
        {"inside", runs, 1, StudioChannel::Pair{20, 30}, 25.0f},
        // A rotation blends towards the next run; a position holds its last value.
        {"last", runs, 2, StudioChannel::Pair{30, 99}, 30.0f},
        {"lone value", {Header(1, 1), 7}, 0, std::nullopt, 7.0f},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(StudioChannel, RunsOfTotalZero)
{
    const Case cases[] = {
        // Stepped over without using up a frame.
        {"before a run", {Header(1, 0), 7, Header(1, 5), 9}, 0, StudioChannel::Pair{9, 9}, 9.0f},
        {"later frame", {Header(1, 0), 7, Header(1, 5), 9}, 3, StudioChannel::Pair{9, 9}, 9.0f},
        // Only runs of total 0: the walk leaves the data instead of going round.
        {"only empty runs", {Header(0, 0), Header(0, 0), Header(1, 0), 4}, 0, std::nullopt, std::nullopt},
        {"no entries", {}, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(StudioChannel, WalksThatLeaveTheFile)
{
    const Case cases[] = {
        // The header claims 200 values; stepping past them leaves the file.
        {"long run", {Header(200, 1), 1, 2}, 1, std::nullopt, std::nullopt},
        {"values cut short", {Header(3, 3), 10}, 1, std::nullopt, std::nullopt},
        {"a zero entry after the run", {Header(1, 1), 5, 0}, 1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        Check(c);
    // A first run beyond the file's end.
    const std::vector<uint8_t> bytes = Bytes({Header(1, 1), 5});
    EXPECT_FALSE(StudioChannel(bytes.data(), bytes.size(), 3).Rotation(0));
    EXPECT_FALSE(StudioChannel(bytes.data(), bytes.size(), 100).Position(0, 0.0f));
}
