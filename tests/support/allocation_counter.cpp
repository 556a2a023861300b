#include "tests/support/allocation_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// ThreadSanitizer's runtime defines operator new itself, so there the count
// comes from the sanitizer's allocation hook and no allocation can be made to
// fail.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VANTLE_ALLOCATIONS_THROUGH_SANITIZER_HOOK 1
#include <sanitizer/allocator_interface.h>
#endif
#endif
#ifndef VANTLE_ALLOCATIONS_THROUGH_SANITIZER_HOOK
#define VANTLE_ALLOCATIONS_THROUGH_SANITIZER_HOOK 0
#endif

#if defined(_WIN32)
#include <malloc.h>
#endif

namespace
{

thread_local bool tArmed = false;
thread_local std::size_t tCount = 0;
thread_local std::size_t tLargest = 0;

thread_local bool tFailureArmed = false;
thread_local bool tKeepFailing = false;
thread_local std::size_t tUntilFailure = 0;
thread_local bool tFailed = false;

void count(std::size_t size) noexcept
{
    if (!tArmed) return;
    ++tCount;
    if (size > tLargest) tLargest = size;
}

// True when this allocation is chosen to fail.
[[maybe_unused]] bool chosenToFail() noexcept
{
    if (!tFailureArmed) return false;
    if (tUntilFailure > 0)
    {
        --tUntilFailure;
        return false;
    }
    tFailureArmed = tKeepFailing;
    tFailed = true;
    return true;
}

} // namespace

#if VANTLE_ALLOCATIONS_THROUGH_SANITIZER_HOOK

namespace
{

void countAllocation(const volatile void*, std::size_t size)
{
    count(size);
}

// The runtime takes hooks in pairs only.
void ignoreFree(const volatile void*) noexcept {}

[[maybe_unused]] const int kHookInstalled =
    __sanitizer_install_malloc_and_free_hooks(&countAllocation, &ignoreFree);

} // namespace

#else

namespace
{

// Plain forms ask for align 0. Windows' C runtime has no aligned_alloc; its
// aligned blocks need their own free, so the aligned forms always take one.
void* tryAllocate(std::size_t size, std::size_t align) noexcept
{
    if (size == 0) size = 1;
    if (align == 0) return std::malloc(size);
    size = (size + align - 1) / align * align;
#if defined(_WIN32)
    return _aligned_malloc(size, align);
#else
    return std::aligned_alloc(align, size);
#endif
}

void alignedFree(void* p) noexcept
{
#if defined(_WIN32)
    _aligned_free(p);
#else
    std::free(p);
#endif
}

// As the standard operator new does: a failed attempt calls the new-handler,
// which may free memory and let the next attempt succeed, and throws without one.
void* allocate(std::size_t size, std::size_t align = 0)
{
    bool fail = chosenToFail();
    if (!fail) count(size);
    for (;;)
    {
        if (!fail)
            if (void* p = tryAllocate(size, align)) return p;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
        // A heap that stays exhausted fails the retry too.
        fail = tFailureArmed && tFailed;
    }
}

void* allocateNoThrow(std::size_t size, std::size_t align = 0) noexcept
{
    try
    {
        return allocate(size, align);
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace

// Every replaceable form, so each allocation pairs with this file's free
// whichever form made it (a sanitizer's own forms would report a mismatch).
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
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateNoThrow(size, static_cast<std::size_t>(a));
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
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    alignedFree(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    alignedFree(p);
}

#endif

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

AllocationFailure::AllocationFailure(std::size_t failAt, Then then) noexcept
{
    tUntilFailure = failAt;
    tKeepFailing = then == Then::KeepFailing;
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
