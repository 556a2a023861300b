#pragma once

// Counts heap allocations made on the calling thread while a scope is armed,
// so a test can prove a render path allocates nothing. AllocationFailure makes
// one chosen allocation fail, so a test can prove a host call survives it.

#include <cstddef>

namespace Vantle::Test
{

class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const noexcept;
    // Size in bytes of the largest single allocation while armed.
    std::size_t largest() const noexcept;
};

// While alive, the allocation number `failAt` (0 = the next one) made through
// operator new on this thread throws std::bad_alloc; the ones before and
// after succeed. failed() tells whether the chosen one was reached.
class AllocationFailure
{
public:
    explicit AllocationFailure(std::size_t failAt) noexcept;
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    bool failed() const noexcept;
};

} // namespace Vantle::Test
