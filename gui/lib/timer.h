#pragma once

#include "gui/platform/platform_timer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace VSTGUI
{

// A repeating UI-thread timer, driven by the platform's clock.
class CVSTGUITimer final : private IPlatformTimerCallback
{
public:
    using CallbackFunc = std::function<void(CVSTGUITimer*)>;

    explicit CVSTGUITimer(CallbackFunc callback, uint32_t fireTimeMs = 100, bool doStart = true);
    ~CVSTGUITimer() override;
    CVSTGUITimer(const CVSTGUITimer&) = delete;
    CVSTGUITimer& operator=(const CVSTGUITimer&) = delete;

    bool start();
    bool stop();
    bool isRunning() const { return running; }
    // Restarts a running timer with the new period.
    void setFireTime(uint32_t ms);
    uint32_t getFireTime() const { return fireTimeMs; }

private:
    void fire() override;

    CallbackFunc callback;
    uint32_t fireTimeMs;
    std::unique_ptr<IPlatformTimer> platformTimer;
    bool running = false;
};

} // namespace VSTGUI
