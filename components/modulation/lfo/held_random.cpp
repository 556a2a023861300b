#include "components/modulation/lfo/held_random.h"

#include <atomic>

namespace Tolvek::Components::Modulation::Lfo
{

namespace
{

constinit std::atomic<int32_t> heldRandomSeed{HeldRandom::kStartSeed};
static_assert(std::atomic<int32_t>::is_always_lock_free, "the audio thread must not lock");

} // namespace

int32_t HeldRandom::next() noexcept
{
    // Relaxed is enough: nothing else is published through the seed, and every
    // read-modify-write still sees the latest value in the seed's own order.
    int32_t seed = heldRandomSeed.load(std::memory_order_relaxed);
    int32_t advanced = step(seed);
    while (!heldRandomSeed.compare_exchange_weak(seed, advanced, std::memory_order_relaxed))
        advanced = step(seed);
    return advanced;
}

int32_t HeldRandom::current() noexcept
{
    return heldRandomSeed.load(std::memory_order_relaxed);
}

} // namespace Tolvek::Components::Modulation::Lfo
