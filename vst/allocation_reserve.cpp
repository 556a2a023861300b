#include "vst/allocation_reserve.h"

#include <cstdlib>
#include <mutex>
#include <new>

namespace VstImpl
{

namespace
{

// Many times the largest allocation tinyxml2 makes while it builds a tree (a
// 4 KB pool block); a whole state text is allocated before the library runs.
constexpr std::size_t kReserveBytes = 64 * 1024;

// Never held while allocating through operator new: the handler takes it.
std::mutex gMutex;
int gUsers = 0;
std::new_handler gPrevious = nullptr;
void* gReserve = nullptr;
std::uint64_t gSpent = 0;

void releaseReserve()
{
    std::new_handler previous = nullptr;
    {
        const std::lock_guard lock(gMutex);
        if (gReserve)
        {
            std::free(gReserve);
            gReserve = nullptr;
            ++gSpent;
            return;
        }
        previous = gPrevious;
    }
    if (!previous) throw std::bad_alloc();
    previous();
}

} // namespace

AllocationReserve::AllocationReserve() noexcept
{
    const std::lock_guard lock(gMutex);
    if (gUsers++ == 0) gPrevious = std::set_new_handler(&releaseReserve);
    // malloc, not new: a failure here must not reach the handler, which waits
    // for this lock. Without a block the next failure simply throws.
    if (!gReserve) gReserve = std::malloc(kReserveBytes);
    spentBefore = gSpent;
}

AllocationReserve::~AllocationReserve()
{
    const std::lock_guard lock(gMutex);
    if (--gUsers > 0) return;
    // Someone who installed a handler meanwhile keeps it.
    if (std::get_new_handler() == &releaseReserve) std::set_new_handler(gPrevious);
    gPrevious = nullptr;
    std::free(gReserve);
    gReserve = nullptr;
}

bool AllocationReserve::spent() const noexcept
{
    const std::lock_guard lock(gMutex);
    return gSpent != spentBefore;
}

} // namespace VstImpl
