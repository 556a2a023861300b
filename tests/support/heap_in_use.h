#pragma once

// The bytes the C heap has handed out and not taken back, the program's and those of a module
// it loaded alike (a module carrying its own C++ runtime still takes its memory from the
// system's C heap): what a leak check compares before and after.
//   Linux: glibc's count; sanitizer builds: the sanitizer allocator's.
//   Windows: the C runtime's heap (msvcrt.dll, the one the module imports too), walked.

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VANTLE_HEAP_IN_USE_FROM_SANITIZER 1
#endif
#endif

#if defined(VANTLE_HEAP_IN_USE_FROM_SANITIZER)
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace Vantle::Test
{

inline std::size_t heapBytesInUse()
{
#if defined(VANTLE_HEAP_IN_USE_FROM_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
    std::size_t total = 0;
    _HEAPINFO entry{};
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY) total += entry._size;
    return total;
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace Vantle::Test
