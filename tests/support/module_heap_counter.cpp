/*
 * Counts heap allocation calls made on the current thread while a ModuleHeapCounter is alive,
 * including calls made by a loaded module. One of three builds is compiled: on Windows,
 * countModuleHeap rewrites a module's msvcrt.dll import slots for four allocation functions to
 * point at counting wrappers; under a sanitizer, an allocation hook sees every allocation;
 * otherwise the program defines the malloc family itself and forwards to glibc's internal entry
 * points. Every path calls record(), which counts only while the thread is armed. On Windows,
 * countModuleHeap must run before the module allocations that should be seen; elsewhere it returns
 * true at once.
 */
#include "tests/support/module_heap_counter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <malloc.h>
#include <windows.h>
#endif

// A sanitizer's runtime owns the C allocator, so there the count comes from its
// allocation hook, which sees the module's calls as well.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VANTLE_HEAP_THROUGH_SANITIZER_HOOK 1
#include <sanitizer/allocator_interface.h>
#endif
#endif
#ifndef VANTLE_HEAP_THROUGH_SANITIZER_HOOK
#define VANTLE_HEAP_THROUGH_SANITIZER_HOOK 0
#endif

namespace
{

// Thread-local, so allocations made on other threads never reach this thread's count.
thread_local bool tArmed = false;
thread_local std::size_t tCount = 0;

// Counts calls, not bytes; calls made while unarmed leave the count unchanged.
void record() noexcept
{
    if (tArmed) ++tCount;
}

} // namespace

#if defined(_WIN32)

namespace
{

void* __cdecl countedMalloc(std::size_t size)
{
    record();
    return std::malloc(size);
}

void* __cdecl countedCalloc(std::size_t count, std::size_t size)
{
    record();
    return std::calloc(count, size);
}

void* __cdecl countedRealloc(void* block, std::size_t size)
{
    record();
    return std::realloc(block, size);
}

void* __cdecl countedAlignedMalloc(std::size_t size, std::size_t alignment)
{
    record();
    return _aligned_malloc(size, alignment);
}

struct Wrapper
{
    const char* name;
    void* function;
};

// Only these four imports are rerouted; free and the module's other imports keep their original
// slots.
const Wrapper kWrappers[] = {
    {"malloc", reinterpret_cast<void*>(&countedMalloc)},
    {"calloc", reinterpret_cast<void*>(&countedCalloc)},
    {"realloc", reinterpret_cast<void*>(&countedRealloc)},
    {"_aligned_malloc", reinterpret_cast<void*>(&countedAlignedMalloc)},
};

// The module's own C runtime is the one this program uses (msvcrt.dll): the wrappers call it.
bool isCRuntime(const char* dll)
{
    return _stricmp(dll, "msvcrt.dll") == 0;
}

} // namespace

namespace Vantle::Test
{

// Expects the base address of a loaded image. Returns true when at least one slot was rewritten,
// and false for null, for an image without an import directory, or when no import matched. Slots
// are not restored, so later calls from the module keep going through the wrappers, counted only
// while armed.
bool countModuleHeap(void* module) noexcept
{
    auto* base = static_cast<unsigned char*>(module);
    if (base == nullptr) return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return false;
    bool routed = false;
    for (auto* import = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0; ++import)
    {
        // Case-insensitive name match; descriptors for any other DLL are left alone.
        if (!isCRuntime(reinterpret_cast<const char*>(base + import->Name))) continue;
        // The name table and the loader-filled address table run in step, entry for entry, and end
        // together at a zero entry.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots)
        {
            // Imports by ordinal carry no name to match, so they are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            for (const Wrapper& wrapper : kWrappers)
            {
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), wrapper.name) != 0)
                    continue;
                DWORD previous = 0;
                // The address slot's page is made writable only for the store and then given back
                // its old protection; if that fails, the slot stays as it was.
                if (!VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE,
                                    &previous))
                    continue;
                slots->u1.Function = reinterpret_cast<ULONG_PTR>(wrapper.function);
                VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), previous,
                               &previous);
                routed = true;
            }
        }
    }
    return routed;
}

} // namespace Vantle::Test

#elif VANTLE_HEAP_THROUGH_SANITIZER_HOOK

namespace
{

// Called by the sanitizer runtime for allocations from any code in the process, the module's
// included, so nothing needs rerouting.
void countHeap(const volatile void*, std::size_t) noexcept
{
    record();
}

// The runtime takes hooks in pairs only.
void ignoreFree(const volatile void*) noexcept {}

// Installs the hooks during this file's static initialization, before any counter is armed.
[[maybe_unused]] const int kHookInstalled =
    __sanitizer_install_malloc_and_free_hooks(&countHeap, &ignoreFree);

} // namespace

namespace Vantle::Test
{

bool countModuleHeap(void*) noexcept
{
    return true;
}

} // namespace Vantle::Test

#else

// glibc's own allocator, which the definitions below wrap.
extern "C"
{
    // Calling the internal names lets the wrappers below reach the allocator without calling
    // themselves.
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* block, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);
    void __libc_free(void* block);

    // Defining the public names in the program replaces them for the process, so a loaded shared
    // library's calls resolve here too.
    void* malloc(std::size_t size) noexcept
    {
        record();
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size) noexcept
    {
        record();
        return __libc_calloc(count, size);
    }

    void* realloc(void* block, std::size_t size) noexcept
    {
        record();
        return __libc_realloc(block, size);
    }

    void* memalign(std::size_t alignment, std::size_t size) noexcept
    {
        record();
        return __libc_memalign(alignment, size);
    }

    void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
    {
        record();
        return __libc_memalign(alignment, size);
    }

    int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept
    {
        record();
        // Failure is reported as ENOMEM and leaves *result untouched.
        void* block = __libc_memalign(alignment, size);
        if (block == nullptr) return ENOMEM;
        *result = block;
        return 0;
    }

    void free(void* block) noexcept
    {
        __libc_free(block);
    }
}

namespace Vantle::Test
{

bool countModuleHeap(void*) noexcept
{
    return true;
}

} // namespace Vantle::Test

#endif

namespace Vantle::Test
{

// The count is reset before arming, so it starts from zero for each counter.
ModuleHeapCounter::ModuleHeapCounter() noexcept
{
    tCount = 0;
    tArmed = true;
}

ModuleHeapCounter::~ModuleHeapCounter()
{
    tArmed = false;
}

// Allocation calls recorded on this thread since construction.
std::size_t ModuleHeapCounter::count() const noexcept
{
    return tCount;
}

} // namespace Vantle::Test
