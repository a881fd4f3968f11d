/*
 * ForEachRange publishes a loop under the mutex and advances m_uLoop; each thread in Serve sees
 * the new number and joins the caller in TakeRanges, which hands out grain-sized starts from the
 * atomic m_uNext. The last thread to finish drops m_uBusy to zero and wakes the caller. One loop
 * is shared at a time.
 */
#include "core/WorkerPool.h"

#include <algorithm>

QTE_WorkerPool::QTE_WorkerPool(unsigned workers)
    : m_uWorkers(std::min(workers, std::max(std::thread::hardware_concurrency(), 1u) - 1))
{
}

QTE_WorkerPool::~QTE_WorkerPool()
{
    {
        const std::lock_guard lock(m_Mutex);
        m_bStopping = true;
    }
    m_Wake.notify_all();
    for (std::thread& thread : m_Threads)
        thread.join();
}

void QTE_WorkerPool::ForEachRange(size_t count, size_t grain, const RangeWork& work)
{
    grain = std::max<size_t>(grain, 1);
    if (count <= grain || m_uWorkers == 0)
    {
        for (size_t begin = 0; begin < count; begin += grain)
            work(begin, std::min(begin + grain, count));
        return;
    }
    if (m_Threads.empty())
        StartThreads();
    {
        const std::lock_guard lock(m_Mutex);
        m_pWork = &work;
        m_uCount = count;
        m_uGrain = grain;
        m_uNext.store(0, std::memory_order_relaxed);
        // Only pool threads are counted; the caller is left out, since it is the one waiting for
        // m_uBusy to reach zero.
        m_uBusy = static_cast<unsigned>(m_Threads.size());
        ++m_uLoop;
    }
    m_Wake.notify_all();
    TakeRanges();
    std::unique_lock lock(m_Mutex);
    m_Finished.wait(lock, [this] { return m_uBusy == 0; });
    m_pWork = nullptr;
}

void QTE_WorkerPool::StartThreads()
{
    for (unsigned i = 0; i < m_uWorkers; ++i)
        m_Threads.emplace_back([this] { Serve(); });
}

void QTE_WorkerPool::Serve()
{
    uint64_t served = 0;
    for (;;)
    {
        {
            std::unique_lock lock(m_Mutex);
            m_Wake.wait(lock, [&] { return m_bStopping || m_uLoop != served; });
            if (m_bStopping)
                return;
            served = m_uLoop;
        }
        TakeRanges();
        bool last;
        {
            const std::lock_guard lock(m_Mutex);
            last = --m_uBusy == 0;
        }
        if (last)
            m_Finished.notify_one();
    }
}

void QTE_WorkerPool::TakeRanges()
{
    for (;;)
    {
        // Each thread overshoots m_uCount once before it returns, so m_uNext ends past the count.
        const size_t begin = m_uNext.fetch_add(m_uGrain, std::memory_order_relaxed);
        if (begin >= m_uCount)
            return;
        (*m_pWork)(begin, std::min(begin + m_uGrain, m_uCount));
    }
}
