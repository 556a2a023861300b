#include "tests/support/allocation_counter.h"

#include <cstdlib>
#include <new>

#if defined(_WIN32)
#include <malloc.h>
#endif

namespace
{

thread_local bool tArmed = false;
thread_local std::size_t tCount = 0;
thread_local std::size_t tLargest = 0;

thread_local bool tFailureArmed = false;
thread_local std::size_t tUntilFailure = 0;
thread_local bool tFailed = false;

void record(std::size_t size)
{
    if (tFailureArmed)
    {
        if (tUntilFailure == 0)
        {
            tFailureArmed = false;
            tFailed = true;
            throw std::bad_alloc();
        }
        --tUntilFailure;
    }
    if (!tArmed) return;
    ++tCount;
    if (size > tLargest) tLargest = size;
}

// Windows' C runtime has no aligned_alloc; its aligned blocks need their own free.
void* alignedAlloc(std::size_t align, std::size_t size)
{
#if defined(_WIN32)
    return _aligned_malloc(size, align);
#else
    return std::aligned_alloc(align, size);
#endif
}

void alignedFree(void* p)
{
#if defined(_WIN32)
    _aligned_free(p);
#else
    std::free(p);
#endif
}

void* allocate(std::size_t size)
{
    record(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align)
{
    record(size);
    const auto a = static_cast<std::size_t>(align);
    const std::size_t rounded = ((size == 0 ? 1 : size) + a - 1) / a * a;
    if (void* p = alignedAlloc(a, rounded)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocateAligned(size, a);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    alignedFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    alignedFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    alignedFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    alignedFree(p);
}

namespace Vantle::Test
{

AllocationCounter::AllocationCounter() noexcept
{
    tCount = 0;
    tLargest = 0;
    tArmed = true;
}

AllocationCounter::~AllocationCounter()
{
    tArmed = false;
}

std::size_t AllocationCounter::count() const noexcept
{
    return tCount;
}

std::size_t AllocationCounter::largest() const noexcept
{
    return tLargest;
}

AllocationFailure::AllocationFailure(std::size_t failAt) noexcept
{
    tUntilFailure = failAt;
    tFailed = false;
    tFailureArmed = true;
}

AllocationFailure::~AllocationFailure()
{
    tFailureArmed = false;
}

bool AllocationFailure::failed() const noexcept
{
    return tFailed;
}

} // namespace Vantle::Test
