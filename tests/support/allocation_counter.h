#pragma once

// Counts heap allocations made on the calling thread while a scope is armed,
// so a test can prove a render path allocates nothing.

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

} // namespace Vantle::Test
