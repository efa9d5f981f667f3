#pragma once
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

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
