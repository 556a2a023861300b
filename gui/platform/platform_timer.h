/*
 * Interfaces of a restartable timer: start arms it to call its callback's fire every fireTimeMs.
 */
#pragma once

#include <cstdint>

namespace VSTGUI
{

class IPlatformTimerCallback
{
public:
    virtual ~IPlatformTimerCallback() = default;
    virtual void fire() = 0;
};

class IPlatformTimer
{
public:
    virtual ~IPlatformTimer() = default;
    virtual bool start(uint32_t fireTimeMs) = 0;
    virtual bool stop() = 0;
};

} // namespace VSTGUI
