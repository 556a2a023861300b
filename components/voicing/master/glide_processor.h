#pragma once

// The voice master the engine graph creates: the plain voice master plus mono glide. With
// GlideMode on, one voice follows the keys held down: a new key moves the sounding voice to it
// (no new attack, the velocity stays), releasing the top key glides back to the key below, and
// releasing the last key releases the voice. With GlideMode off it is exactly the plain master.
//
// GlideMode is read at every event; a change is taken up at the start of the next process call,
// which frees every voice at once and forgets the held notes and note-offs, so no voice is left
// between the two modes.
//
// Threads: as the plain master.

#include "components/voicing/master/processor.h"

#include <memory>

namespace Tolvek::Components::Voicing::Master
{

class GlideProcessor : public Processor
{
public:
    // The voice master's own creation, which GenericComponent<GlideProcessor> calls: one shared
    // allocation, bound with the component's binding. [ui]
    static std::shared_ptr<GlideProcessor> createShared(AudioCore::ProcessorBinding binding);

    GlideProcessor() = default;
    ~GlideProcessor() override;

    // [audio] As the plain master's; GlideMode is taken up afresh at the next call.
    void reset() noexcept override;

protected:
    bool startVoice(AudioCore::ProcessorEvent& event) noexcept override;
    void releaseVoice(AudioCore::ProcessorEvent& event) noexcept override;
    void preProcess(AudioCore::EngineProcessData& data) noexcept override;

private:
    // Sends the voice in slot a GlideEvent to pitch. [audio]
    void glideVoice(int16_t slot, int16_t pitch) noexcept;

    bool glideModeSeen = false;
};

} // namespace Tolvek::Components::Voicing::Master
