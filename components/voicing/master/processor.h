#pragma once

// The voice master ("VoiceMaster"): owns the sixteen voices of one instance, routes note events
// to them, renders them at twice the host rate, sums them and decimates the sum 2:1 into the
// output bus it is given. The distortion, trance gate and delay then work on that bus in place.
//
// A voice is one complete processor subtree made from the component's only child, the
// modulation matrix; voices share nothing but the parameters in the components. Only voices
// that are playing or released are rendered. Once no voice sounds and the output has stayed
// below 1e-22, the master goes idle: the decimators stop, nothing is written and the output's
// silence flags read 3 until the next note.
//
// Output bus contract, per process call of N <= 32 host frames:
//   - not idle: channels 0 and 1 are overwritten with the decimated voice sum, silenceFlags = 0
//     (a silence bit is set again for a channel that stayed below 1e-22 once no voice sounds);
//   - idle: nothing is written (the caller's cleared buffers stay), silenceFlags = 3.
//
// Sustain holds note-offs in a queue while the pedal is down and replays them, in order, at the
// start of the first call that finds it up. Poly pressure and note expression reach only the
// voice of the held note that carries their note id.
//
// Every event handler doubles the event's running sample position in place, so positions a
// voice stores match the doubled positions of the runs it sees.
//
// Threads: construction and bind on the UI thread (every buffer and queue is sized there);
// setSampleRate and setProcessing from the host's set-up calls on the UI thread, never during
// process; the rest on the audio thread, noexcept, lock-free and allocation-free.

#include "audiocore/bus_buffer.h"
#include "audiocore/processor.h"
#include "components/voicing/master/note_stack.h"
#include "components/voicing/master/voice_table.h"
#include "dsp/filter/stereo_half_band_decimator.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tolvek::Components::Voicing::Master
{

// Parameter indices of the VoiceMaster component.
namespace Param
{
inline constexpr uint32_t kPolyphony = 0; // saved with the state, never read: always 16 voices
inline constexpr uint32_t kGlideMode = 1; // on when plain > 0
inline constexpr uint32_t kSustain = 2;   // pedal down when normalized > 0
} // namespace Param

class Processor : public AudioCore::Processor
{
public:
    static constexpr int32_t kMaxVoices = 16;
    // Host runs are at most 32 frames, so a voice run is at most 64.
    static constexpr int32_t kMaxHostFrames = 32;
    static constexpr int32_t kVoiceFrames = 2 * kMaxHostFrames;
    static constexpr int32_t kBufferChannels = 4;
    // Channels a voice renders and the decimators take: the stereo pair.
    static constexpr int32_t kVoiceChannels = 2;
    // Output level below which a channel counts as silent once no voice sounds.
    static constexpr float kSilenceThreshold = 1e-22f;
    static constexpr std::size_t kSustainCapacity = 32768;
    // Both output channels silent.
    static constexpr uint64_t kStereoSilent = 3;

    Processor();
    ~Processor() override;
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    // Keeps the component and makes sixteen voices from its first child, plus the render and
    // sum buffers. [ui]
    void bind(AudioCore::ProcessorBinding binding) override;

    // [audio] Sustain replay, the voices at twice the rate, then decimation into the output.
    // Runs longer than 32 host frames are cut to 32: the buffers hold no more.
    bool process(AudioCore::EngineProcessData& data) noexcept override;

    // Switching off forgets every voice, held note and held note-off. [ui]
    void setProcessing(bool state) override;
    // [audio] Every voice reset and free, no held note or note-off, the decimators and
    // buffers silent, idle: the next note starts as in a new instance.
    void reset() noexcept override;
    // The voices run at twice the host rate. [ui]
    void setSampleRate(float rate) override;

    // [audio]
    void onNoteOn(AudioCore::ProcessorEvent& event) noexcept override;
    void onNoteOff(AudioCore::ProcessorEvent& event) noexcept override;
    void onPolyPressure(AudioCore::ProcessorEvent& event) noexcept override;
    void onNoteExpression(AudioCore::ProcessorEvent& event) noexcept override;
    void onDataEvent(AudioCore::ProcessorEvent& event) noexcept override;
    void onGlideEvent(AudioCore::ProcessorEvent& event) noexcept override;

    const VoiceTable& voiceTable() const noexcept { return voices; }
    const NoteStack& noteStack() const noexcept { return notes; }
    std::size_t heldNoteOffs() const noexcept { return sustainQueue.size(); }
    bool isIdle() const noexcept { return idle; }
    int32_t voiceCount() const noexcept { return boundVoices; }
    // The voice in slot index; null outside 0..voiceCount() - 1.
    AudioCore::Processor* voice(int16_t index) const noexcept
    {
        return index >= 0 && index < boundVoices ? voiceProcessors[static_cast<std::size_t>(index)]
                                                 : nullptr;
    }

protected:
    // Gives the note-on a voice; false when none was found. [audio]
    virtual bool startVoice(AudioCore::ProcessorEvent& event) noexcept;
    // Sends the note-off to the oldest playing voice of its key. [audio]
    virtual void releaseVoice(AudioCore::ProcessorEvent& event) noexcept;
    // Replays the held note-offs once the pedal is up. [audio]
    virtual void preProcess(AudioCore::EngineProcessData& data) noexcept;
    // Decimation, silence flags and the idle rule. [audio]
    virtual void postProcess(AudioCore::EngineProcessData& data) noexcept;

    void renderVoices(AudioCore::EngineProcessData& data) noexcept;
    // Frees every voice without a note-off and forgets held notes and note-offs. [audio]
    void forgetNotes() noexcept;
    // The event goes to this voice alone. [audio]
    void sendTo(int16_t slot, AudioCore::ProcessorEvent& event) noexcept;

    bool glideMode() const noexcept;
    bool sustainDown() const noexcept;

    VoiceTable voices;
    NoteStack notes;

private:
    void createVoices();
    // Adds the render buffer to the sum and clears it for the next voice. [audio]
    void addAndClear() noexcept;
    // Sends the note to the voice of the held note that carries noteId. [audio]
    void routeByNoteId(int32_t noteId, AudioCore::ProcessorEvent& event) noexcept;

    // The left and right half-band decimators, run as one stereo pair.
    Dsp::Filter::StereoHalfBandDecimator decimators{12, true};
    // The bus every voice renders into, and the sum of the voices of one call.
    AudioCore::BusBuffer renderBuffer;
    AudioCore::BusBuffer sumBuffer;
    AudioCore::EngineProcessData voiceProcessData{};
    std::vector<Steinberg::Vst::NoteOffEvent> sustainQueue;
    std::array<AudioCore::Processor*, kMaxVoices> voiceProcessors{};
    int32_t boundVoices = 0;
    bool idle = true;
};

} // namespace Tolvek::Components::Voicing::Master
