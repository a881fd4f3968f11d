#include "core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{
struct RangeCase
{
    unsigned workers;
    size_t count;
    size_t grain;
};

// Each index's count of visits, and whether a range came longer than the grain.
struct Visits
{
    explicit Visits(size_t count) : times(count) {}
    std::vector<std::atomic<int>> times;
    std::atomic<bool> tooLong{false};
};
} // namespace

// Every index of the loop is visited exactly once, in ranges no longer than the grain, before the call
// returns; loops after loops on one pool, whatever the number of threads, and with none.
TEST(WorkerPool, EveryIndexIsVisitedOnceBeforeTheLoopReturns)
{
    const RangeCase cases[] = {{3, 0, 16},   {3, 1, 16},  {3, 16, 16}, {3, 17, 16},   {3, 1000, 7},
                               {3, 1000, 1}, {0, 500, 8}, {1, 500, 8}, {8, 2500, 256}};
    for (const RangeCase& c : cases)
    {
        QTE_WorkerPool pool(c.workers);
        for (int loop = 0; loop < 50; ++loop)
        {
            Visits visits(c.count);
            pool.ForEachRange(c.count, c.grain,
                              [&](size_t begin, size_t end)
                              {
                                  if (end - begin > c.grain || begin >= end)
                                      visits.tooLong = true;
                                  for (size_t i = begin; i < end; ++i)
                                      ++visits.times[i];
                              });
            for (size_t i = 0; i < c.count; ++i)
                ASSERT_EQ(visits.times[i], 1) << c.workers << " workers, " << c.count << " by " << c.grain
                                              << ", loop " << loop << ", index " << i;
            ASSERT_FALSE(visits.tooLong) << c.workers << " workers, " << c.count << " by " << c.grain;
        }
    }
}

// What the ranges write is there for the caller when the loop returns, and a grain of zero is taken as
// one.
TEST(WorkerPool, WhatTheRangesWroteIsSeenByTheCaller)
{
    QTE_WorkerPool pool(3);
    std::vector<uint64_t> squares(4096);
    for (uint64_t round = 1; round <= 20; ++round)
    {
        pool.ForEachRange(squares.size(), round % 2 ? 0 : 100,
                          [&](size_t begin, size_t end)
                          {
                              for (size_t i = begin; i < end; ++i)
                                  squares[i] = i * i + round;
                          });
        for (size_t i = 0; i < squares.size(); ++i)
            ASSERT_EQ(squares[i], i * i + round) << "round " << round;
    }
}

// A pool whose threads never started, and one that served loops, end cleanly.
TEST(WorkerPool, EndsWhetherOrNotItsThreadsStarted)
{
    {
        QTE_WorkerPool idle(3);
    }
    auto used = std::make_unique<QTE_WorkerPool>(3);
    std::atomic<size_t> sum{0};
    used->ForEachRange(1000, 10,
                       [&](size_t begin, size_t end)
                       {
                           for (size_t i = begin; i < end; ++i)
                               sum += i;
                       });
    used.reset();
    EXPECT_EQ(sum, 999u * 1000u / 2);
}
