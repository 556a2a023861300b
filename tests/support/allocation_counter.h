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
// any form of operator new on this thread fails as an exhausted heap would:
// the new-handler runs when one is installed (and may let a retry succeed),
// else std::bad_alloc is thrown, or null returned by the nothrow forms. The
// ones before succeed, and so do the ones after unless KeepFailing is asked
// for: then every allocation from the chosen one on fails, which finds the
// point of interest however many allocations a build makes on the way to it.
// failed() tells whether the chosen one was reached. Under ThreadSanitizer,
// whose runtime keeps operator new to itself, nothing is made to fail.
class AllocationFailure
{
public:
    enum class Then
    {
        Succeed,
        KeepFailing,
    };

    explicit AllocationFailure(std::size_t failAt, Then then = Then::Succeed) noexcept;
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    bool failed() const noexcept;
};

} // namespace Vantle::Test
