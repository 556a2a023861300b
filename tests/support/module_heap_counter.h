#pragma once

// Counts the C heap allocations (malloc, calloc, realloc and the aligned forms) that code
// makes on the calling thread while a counter is armed, including the code of a loaded
// plug-in module. A self-contained module carries its own C++ runtime, so its operator new is
// out of AllocationCounter's reach, but that operator new takes its memory from the system's
// C heap:
//   Linux: the test program defines the C allocator over glibc's own functions, and the
//          module's calls bind to the program's definitions (link the program with
//          ENABLE_EXPORTS).
//   Windows: the module's import table entries for the C runtime's allocator are pointed at
//          counting wrappers by countModuleHeap(module) before counting.
//   AddressSanitizer and ThreadSanitizer builds: the sanitizer's allocation hook counts.

#include <cstddef>

namespace Vantle::Test
{

class ModuleHeapCounter
{
public:
    ModuleHeapCounter() noexcept;
    ~ModuleHeapCounter();
    ModuleHeapCounter(const ModuleHeapCounter&) = delete;
    ModuleHeapCounter& operator=(const ModuleHeapCounter&) = delete;

    std::size_t count() const noexcept;
};

// Windows: routes the module's C heap calls through the counter; true when the module
// imports an allocator that is now counted. Linux: nothing to do, true.
bool countModuleHeap(void* module) noexcept;

} // namespace Vantle::Test
