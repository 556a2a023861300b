#include "dsplib/dsplib.h"

#include "dsplib/tessel/src/filter/one_pole_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

namespace
{

constexpr std::uint64_t kInitialLength = 8000;
constexpr float kLongerGlideSpeed = 0.7f;  // the head falls back: pitch drops
constexpr float kShorterGlideSpeed = 1.3f; // the head catches up: pitch rises

// Folds a head position by one ring length back toward [0, length). Folding negative
// positions by a full length keeps the delay equal to the target on both sides
// of the write index; a fold by length - 1 would repeat one sample and drop
// another every ring cycle.
inline float wrap(float p, float length) noexcept
{
    if (p >= length) return p - length;
    if (p < 0.f)
    {
        p += length;
        // A tiny negative position can round up to length itself, which is slot 0.
        return p < length ? p : 0.f;
    }
    return p;
}

struct DelayChannel
{
    // Invariants: writeIndex < length; readPosition < lengthF (negative only
    // while a target beyond the ring is pending, and then it reads slot 0).
    std::uint64_t writeIndex = 0;
    std::uint64_t length = kInitialLength;
    float readPosition = 0.f;
    float headSpeed = 0.f;
    float target = 0.f;
    float lengthF = static_cast<float>(kInitialLength);
    float feedback = 0.75f;
    std::unique_ptr<float[]> ring;

    float read() const noexcept
    {
        const float p = readPosition;
        // Positions are below 2^24, so the integer part is exact; the clamp only
        // guards the last slot against rounding.
        const std::uint64_t i = p > 0.f ? std::min(static_cast<std::uint64_t>(p), length - 1) : 0;
        const std::uint64_t j = i + 1 >= length ? 0 : i + 1;
        const float frac = p - std::trunc(p);
        return ring[i] + frac * (ring[j] - ring[i]);
    }

    void write(float x, float wet) noexcept { ring[writeIndex] = x + wet * feedback; }

    // Glides toward the target, or snaps once within a sample of it, then moves
    // the write index on.
    void advance() noexcept
    {
        const float w = static_cast<float>(writeIndex);
        const float distance = wrap((w + lengthF) - readPosition, lengthF);
        if (std::fabs(distance - target) > 1.f)
            readPosition = wrap(readPosition + headSpeed, lengthF);
        else
            readPosition = wrap((w + 1.f) - target, lengthF);
        writeIndex = writeIndex + 1 >= length ? 0 : writeIndex + 1;
    }

    void setTime(float ringFraction) noexcept
    {
        const float t = ringFraction * lengthF;
        // A negative or non-finite target would put the head outside the ring.
        if (!(t >= 0.f) || std::isinf(t)) return;
        target = t;
        const float distance =
            wrap((static_cast<float>(writeIndex) + lengthF) - readPosition, lengthF);
        headSpeed = target > distance ? kLongerGlideSpeed : kShorterGlideSpeed;
    }

    void resetHead() noexcept
    {
        headSpeed = 1.f;
        readPosition = wrap(static_cast<float>(writeIndex) - target, lengthF);
    }

    // Takes over a new ring of n samples; positions past its end wrap into it.
    void adopt(std::unique_ptr<float[]> newRing, std::uint64_t n) noexcept
    {
        std::copy_n(ring.get(), std::min(length, n), newRing.get());
        ring = std::move(newRing);
        length = n;
        lengthF = static_cast<float>(n);
        writeIndex %= n;
        if (readPosition >= lengthF) readPosition = std::fmod(readPosition, lengthF);
    }

    void clear() noexcept { std::fill_n(ring.get(), length, 0.f); }
};

std::unique_ptr<float[]> allocateRing(std::uint64_t n) noexcept
{
    return std::unique_ptr<float[]>(new (std::nothrow) float[n]());
}

} // namespace

struct StereoDelayState
{
    DelayChannel channels[2];
    tessel::OnePoleFilter highPass;
    tessel::OnePoleFilter lowPass;

    StereoDelayState() noexcept
    {
        highPass.setHighPass(true);
        lowPass.setHighPass(false);
    }

    void process(const AudioFrame& in, AudioFrame& out) noexcept
    {
        AudioFrame frame = in;
        frame.lanes[0] = channels[0].read();
        frame.lanes[1] = channels[1].read();
        highPass.processStereo(frame);
        lowPass.processStereo(frame);
        channels[0].write(in.lanes[0], frame.lanes[0]);
        channels[1].write(in.lanes[1], frame.lanes[1]);
        channels[0].advance();
        channels[1].advance();
        out = frame;
    }
};

// The C entry points: declared extern "C" in the public header.

StereoDelayState* stereo_delay_create(void) noexcept
{
    auto* delay = new (std::nothrow) StereoDelayState();
    if (!delay) return nullptr;
    for (DelayChannel& channel : delay->channels)
    {
        channel.ring = allocateRing(kInitialLength);
        if (!channel.ring)
        {
            delete delay;
            return nullptr;
        }
    }
    return delay;
}

void stereo_delay_destroy(StereoDelayState* delay) noexcept
{
    delete delay;
}

bool stereo_delay_resize(StereoDelayState* delay, std::uint64_t length) noexcept
{
    if (!delay || length == 0 || length > STEREO_DELAY_MAX_LENGTH) return false;
    auto& channels = delay->channels;
    if (channels[0].length == length && channels[1].length == length) return true;
    // Both rings or neither: a half-done resize would leave the channels apart.
    auto left = allocateRing(length);
    auto right = allocateRing(length);
    if (!left || !right) return false;
    channels[0].adopt(std::move(left), length);
    channels[1].adopt(std::move(right), length);
    return true;
}

void stereo_delay_clear(StereoDelayState* delay) noexcept
{
    if (!delay) return;
    delay->channels[0].clear();
    delay->channels[1].clear();
    // The filters still hold the last wet samples; without this a cleared delay
    // would leak a short tail of the old signal.
    delay->highPass.resetHistory();
    delay->lowPass.resetHistory();
}

void stereo_delay_reset(StereoDelayState* delay) noexcept
{
    if (!delay) return;
    stereo_delay_clear(delay);
    for (DelayChannel& channel : delay->channels)
    {
        channel.writeIndex = 0;
        channel.readPosition = 0.f;
        channel.headSpeed = 0.f;
    }
}

void stereo_delay_set_sample_rate(StereoDelayState* delay, float sampleRate) noexcept
{
    if (!delay) return;
    delay->highPass.setSampleRate(sampleRate);
    delay->lowPass.setSampleRate(sampleRate);
}

void stereo_delay_set_hi_cut(StereoDelayState* delay, float hz) noexcept
{
    if (!delay) return;
    delay->lowPass.setFrequency(hz);
}

void stereo_delay_set_lo_cut(StereoDelayState* delay, float hz) noexcept
{
    if (!delay) return;
    delay->highPass.setFrequency(hz);
}

void stereo_delay_set_feedback(StereoDelayState* delay, float feedback) noexcept
{
    if (!delay) return;
    delay->channels[0].feedback = feedback;
    delay->channels[1].feedback = feedback;
}

void stereo_delay_set_time_left(StereoDelayState* delay, float ringFraction) noexcept
{
    if (!delay) return;
    delay->channels[0].setTime(ringFraction);
}

void stereo_delay_set_time_right(StereoDelayState* delay, float ringFraction) noexcept
{
    if (!delay) return;
    delay->channels[1].setTime(ringFraction);
}

void stereo_delay_reset_heads(StereoDelayState* delay) noexcept
{
    if (!delay) return;
    delay->channels[0].resetHead();
    delay->channels[1].resetHead();
}

void stereo_delay_process(StereoDelayState* delay, const AudioFrame* in, AudioFrame* out) noexcept
{
    if (!delay || !in || !out) return;
    delay->process(*in, *out);
}
