#pragma once

// Keeps an allocation failure from unwinding through code that is not
// exception-safe. tinyxml2 is such code: a bad_alloc thrown while its memory
// pool records a new block loses that block. While a reserve is alive, an
// allocation that finds the heap exhausted frees a block held back for the
// purpose and is retried (the standard new-handler protocol), so the library
// call completes; spent() then tells the caller to give the result up as out
// of memory. A second failure throws as usual. [ui] Any thread; reserves may
// overlap, and they share the one held-back block and the process's
// new-handler, which is restored when the last one ends.

#include <cstdint>

namespace VstImpl
{

class AllocationReserve
{
public:
    AllocationReserve() noexcept;
    ~AllocationReserve();
    AllocationReserve(const AllocationReserve&) = delete;
    AllocationReserve& operator=(const AllocationReserve&) = delete;

    // True when the held-back block was given to an allocation since this
    // reserve began, by this or any other thread.
    bool spent() const noexcept;

private:
    std::uint64_t spentBefore = 0;
};

} // namespace VstImpl
