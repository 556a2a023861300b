/*
 * Owns each channel through a unique_ptr with an aligned deleter and keeps a parallel array of raw
 * pointers, which the AudioBusBuffers record exposes as channelBuffers32. The constructor fills
 * both vectors together. The move operations carry the record along with the vectors, so its array
 * pointer still points into the moved pointers vector. rewind restores whatever the audio thread
 * changed in that array or in the record's count.
 */
#include "audiocore/bus_buffer.h"

#include <algorithm>
#include <new>
#include <utility>

namespace Tolvek::AudioCore
{

namespace
{

// The allocating and freeing operators must receive the same alignment, so both use this one
// constant.
constexpr std::align_val_t kAlign{kChannelAlignment};

} // namespace

void BusBuffer::AlignedDelete::operator()(float* memory) const noexcept
{
    ::operator delete[](memory, kAlign);
}

BusBuffer::BusBuffer(int32_t numChannels, int32_t numSamples)
{
    // Checked before the casts, so a count like -1 never becomes a huge size_t.
    if (numChannels < 0 || numSamples < 0) throw std::bad_alloc();
    const auto count = static_cast<std::size_t>(numChannels);
    const auto length = static_cast<std::size_t>(numSamples);
    channels.reserve(count);
    pointers.reserve(count);
    for (std::size_t c = 0; c < count; ++c)
    {
        // If this allocation throws, the channels already stored are freed when the member vectors
        // are destroyed.
        channels.emplace_back(
            static_cast<float*>(::operator new[](sizeof(float) * length, kAlign)));
        std::fill_n(channels.back().get(), length, 0.f);
        pointers.push_back(channels.back().get());
    }
    samples = numSamples;
    record.numChannels = numChannels;
    // Set only after pointers has stopped growing, so no later reallocation can leave the record's
    // array pointer dangling.
    record.channelBuffers32 = pointers.data();
}

BusBuffer::BusBuffer(BusBuffer&& other) noexcept
    : channels(std::move(other.channels))
    , pointers(std::move(other.pointers))
    , record(std::exchange(other.record, {}))
    , samples(std::exchange(other.samples, 0))
{
}

BusBuffer& BusBuffer::operator=(BusBuffer&& other) noexcept
{
    channels = std::move(other.channels);
    pointers = std::move(other.pointers);
    record = std::exchange(other.record, {});
    samples = std::exchange(other.samples, 0);
    // A moved-from vector is only valid, not necessarily empty; clearing it makes the source's
    // channelCount 0.
    other.channels.clear();
    other.pointers.clear();
    return *this;
}

BusBuffer::~BusBuffer() = default;

void BusBuffer::rewind() noexcept
{
    for (std::size_t c = 0; c < channels.size(); ++c)
        pointers[c] = channels[c].get();
    record.numChannels = channelCount();
    // With no channels the record gets null rather than the data() of an empty vector.
    record.channelBuffers32 = channels.empty() ? nullptr : pointers.data();
}

} // namespace Tolvek::AudioCore
