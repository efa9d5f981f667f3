#pragma once
#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#include "host/win/Processors.h"

// Calls work(i) for every i in [0, count), each on a thread of its own (i = 0 on the calling
// one), and returns when all are done. Without threads to be had, the rest runs on the calling
// thread. For a few large shares of one job: one thread per share, no pool.
template <typename Work> void forEachIndex(std::size_t count, Work work)
{
    std::vector<std::thread> threads;
    threads.reserve(count);
    try
    {
        for (std::size_t i = 1; i < count; ++i)
            threads.emplace_back([&work, i] { work(i); });
    }
    catch (const std::exception&)
    {
        // No thread to be had: the rest is done here.
        for (std::size_t i = threads.size() + 1; i < count; ++i)
            work(i);
    }
    if (count > 0)
        work(0);
    for (std::thread& thread : threads)
        thread.join();
}

// Calls work(i) for every i in [0, count), in equal shares of at least `shareSize` on up to as
// many threads as the process has processors; a count below two shares stays on the calling
// thread.
template <typename Work> void forEachInShares(std::size_t count, std::size_t shareSize, Work work)
{
    const std::size_t shares = std::min<std::size_t>(
        processorsForThisProcess(), count / std::max<std::size_t>(shareSize, 1) + 1);
    forEachIndex(shares,
                 [&](std::size_t k)
                 {
                     const std::size_t end = count * (k + 1) / shares;
                     for (std::size_t i = count * k / shares; i < end; ++i)
                         work(i);
                 });
}
