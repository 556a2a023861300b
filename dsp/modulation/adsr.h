#pragma once

// ADSR stage machine evaluated from the time since note-on (attack, decay, sustain) or since
// note-off (release). Attack is linear; decay and release follow an exponential curve that
// covers 96 dB over the stage time. Times are in the caller's unit (seconds).

#include <cstdint>

namespace Tolvek::Dsp::Modulation
{

class Adsr
{
public:
    enum Stage : int32_t
    {
        kIdle = 0,
        kAttack = 1,
        kDecay = 2,
        kSustain = 3,
        kRelease = 4,
    };

    // [audio] Stage times; an unchanged time does nothing, a time <= 0 makes the stage
    // instantaneous.
    void setAttack(float t) noexcept { setTime(t, attackLength, attackRecip); }
    void setDecay(float t) noexcept { setTime(t, decayLength, decayRecip); }
    void setRelease(float t) noexcept { setTime(t, releaseLength, releaseRecip); }
    void setSustain(float level) noexcept { sustainLevel = level; }

    // [audio] Note-on: attack from the top of the stage machine.
    void trigger() noexcept
    {
        currentStage = kAttack;
        currentLevel = 1.f;
    }

    // [audio] Note-off: release from the level reached.
    void release() noexcept { currentStage = kRelease; }

    // [audio] Level at time t since note-on (attack to sustain) or note-off (release).
    float process(float t) noexcept;

    // 1 - 10^(-4.8 x): 0 at x = 0, 0.99998 at x = 1.
    static float curve(float x) noexcept;

    int32_t stage() const noexcept { return currentStage; }
    float level() const noexcept { return currentLevel; }
    float attack() const noexcept { return attackLength; }
    float decay() const noexcept { return decayLength; }
    float sustain() const noexcept { return sustainLevel; }
    float releaseTime() const noexcept { return releaseLength; }

private:
    static void setTime(float t, float& time, float& recip) noexcept
    {
        if (t == time) return;
        time = t;
        recip = t > 0.f ? 1.f / t : 0.f;
    }

    float attackLength = 1.f;
    float attackRecip = 1.f;
    float decayLength = 1.f;
    float decayRecip = 1.f;
    float sustainLevel = 0.f;
    float releaseLength = 1.f;
    float releaseRecip = 1.f;
    int32_t currentStage = kIdle;
    float currentLevel = 0.f;
};

} // namespace Tolvek::Dsp::Modulation
