#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that share the pieces of a loop with the thread that calls it: for passes over a
// level's worth of data that only read it, and that would otherwise keep one core waiting on memory
// while the others idle. The threads start at the first loop that is split and end with the pool.
class QTE_WorkerPool
{
public:
    using RangeWork = std::function<void(size_t begin, size_t end)>;

    // The threads beside the caller: at most `workers`, and fewer on a machine with fewer cores.
    explicit QTE_WorkerPool(unsigned workers);
    ~QTE_WorkerPool();
    QTE_WorkerPool(const QTE_WorkerPool&) = delete;
    QTE_WorkerPool& operator=(const QTE_WorkerPool&) = delete;

    // Calls work on consecutive ranges, each at most `grain` long, that together cover [0, count)
    // once, and returns when all are done. The ranges may run on any of the threads at once: work
    // must only read what the others read, and write only what belongs to its own range. A loop of
    // one range, or a pool without threads, runs on the caller alone.
    void ForEachRange(size_t count, size_t grain, const RangeWork& work);

private:
    void StartThreads();
    void Serve();
    // Takes ranges until none is left.
    void TakeRanges();

    const unsigned m_uWorkers;
    std::vector<std::thread> m_Threads;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Finished;
    // The loop being shared: set under the mutex before the threads are woken.
    const RangeWork* m_pWork = nullptr;
    size_t m_uCount = 0;
    size_t m_uGrain = 1;
    std::atomic<size_t> m_uNext{0};
    // Counts the loops, so that a woken thread knows whether there is a new one.
    uint64_t m_uLoop = 0;
    // The threads still inside the current loop.
    unsigned m_uBusy = 0;
    bool m_bStopping = false;
};
