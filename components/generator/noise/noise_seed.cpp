#include "components/generator/noise/noise_seed.h"

#include <atomic>

namespace Tolvek::Components::Generator::Noise
{

namespace
{

using Dsp::Generator::LehmerRandom;

constinit std::atomic<uint32_t> seed{LehmerRandom::kStartSeed};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

} // namespace

uint32_t NoiseSeed::reserve(uint32_t n) noexcept
{
    const uint32_t step = LehmerRandom::jump(n);
    // Relaxed: the seed orders nothing else, only its own value must not be lost.
    uint32_t old = seed.load(std::memory_order_relaxed);
    while (!seed.compare_exchange_weak(old, old * step, std::memory_order_relaxed))
    {
    }
    return old;
}

int32_t NoiseSeed::current() noexcept
{
    return static_cast<int32_t>(seed.load(std::memory_order_relaxed));
}

} // namespace Tolvek::Components::Generator::Noise
