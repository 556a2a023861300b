#pragma once

// Lets a fixed number of threads start a step together: each arrives and waits until all have.
// It spins with yields instead of std::latch, whose wait in the MinGW build's libstdc++ (GCC 12,
// condition variables of winpthreads under wine) was seen to miss the last arrival's wake-up and
// sleep for ever.

#include <atomic>
#include <thread>

namespace Vantle::Test
{

class StartGate
{
public:
    explicit StartGate(int threads)
        : missing(threads)
    {
    }
    StartGate(const StartGate&) = delete;
    StartGate& operator=(const StartGate&) = delete;

    void arriveAndWait()
    {
        missing.fetch_sub(1, std::memory_order_acq_rel);
        while (missing.load(std::memory_order_acquire) > 0)
            std::this_thread::yield();
    }

private:
    std::atomic<int> missing;
};

} // namespace Vantle::Test
