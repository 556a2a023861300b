/*
 * Checks AllocationReserve: while one lives it installs its own new-handler and holds a block that
 * it gives up on the first failed allocation, so that allocation can succeed on retry, and spent()
 * turns true. allocateThroughFailure forces the next allocation to fail and reports whether it
 * still came back. Overlapping reserves share one block, and the handler that was in place before
 * returns when the last reserve ends.
 */
#include "vst/allocation_reserve.h"

#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

using Vantle::Test::AllocationFailure;
using VstImpl::AllocationReserve;

namespace
{

// Whether an allocation survived the failure armed around it. Called as a
// function, so no compiler may leave the allocation out.
bool allocateThroughFailure(AllocationFailure::Then then = AllocationFailure::Then::Succeed)
{
    // Stays null when operator new throws; deleting null does nothing, so the delete after the
    // scope is right either way.
    void* memory = nullptr;
    {
        // Fails the first allocation in this scope; `then` decides whether the retry after the
        // handler runs succeeds or fails again.
        const AllocationFailure failure(0, then);
        try
        {
            memory = ::operator new(64);
        }
        catch (const std::bad_alloc&)
        {
        }
    }
    ::operator delete(memory);
    return memory != nullptr;
}

void ownHandler() {}

} // namespace

TEST(AllocationReserve, TheFirstFailureIsCoveredAndReported)
{
    // Without a reserve no handler is installed, so nothing makes operator new retry.
    EXPECT_FALSE(allocateThroughFailure()) << "no reserve: the failure throws";
    {
        const AllocationReserve reserve;
        EXPECT_FALSE(reserve.spent());
        EXPECT_TRUE(allocateThroughFailure());
        EXPECT_TRUE(reserve.spent());
        // The block is gone: the next failure throws as usual.
        EXPECT_FALSE(allocateThroughFailure());
    }
    const AllocationReserve next;
    EXPECT_FALSE(next.spent());
    EXPECT_TRUE(allocateThroughFailure()) << "a new reserve holds a new block";
}

TEST(AllocationReserve, AHeapThatStaysExhaustedStillThrows)
{
    const AllocationReserve reserve;
    // The reserve gives up its block, but the retry fails too, so bad_alloc still comes through
    // even though the reserve is spent.
    EXPECT_FALSE(allocateThroughFailure(AllocationFailure::Then::KeepFailing));
    EXPECT_TRUE(reserve.spent());
}

TEST(AllocationReserve, OverlappingReservesShareTheBlockAndSeeItSpent)
{
    const auto outer = std::make_unique<AllocationReserve>();
    {
        const AllocationReserve inner;
        EXPECT_TRUE(allocateThroughFailure());
        EXPECT_TRUE(inner.spent());
    }
    // The outer reserve saw the same block go, since both share it.
    EXPECT_TRUE(outer->spent());
    // The handler stays in place while any reserve is alive.
    EXPECT_NE(std::get_new_handler(), nullptr) << "the outer reserve is still alive";
}

TEST(AllocationReserve, TheProcessHandlerComesBack)
{
    // Assumes no handler is set when the process starts.
    EXPECT_EQ(std::get_new_handler(), nullptr);
    std::set_new_handler(&ownHandler);
    {
        const AllocationReserve reserve;
        // While alive, the reserve puts its own handler in place of the process handler.
        EXPECT_NE(std::get_new_handler(), &ownHandler);
    }
    EXPECT_EQ(std::get_new_handler(), &ownHandler);
    std::set_new_handler(nullptr);
}
