#pragma once

// Base of the wavetable oscillators: holds the process-wide table set for its voice rate and
// the shape chosen at the last note-on.
//
// The voice runs at twice the host rate and the tables are built for the host rate, so that
// every partial stays below the host's Nyquist frequency and survives the decimation.

#include "audiocore/processor.h"
#include "dsp/generator/wavetable/table_set.h"
#include "dsp/generator/wavetable/wt_base.h"

#include <cstdint>
#include <memory>

namespace Tolvek::Components::Generator::Osc
{

class Processor : public AudioCore::Processor
{
public:
    // [ui] Binds and forgets the table set's resolution until the next rate arrives.
    void bind(AudioCore::ProcessorBinding binding) override;

    // [ui] rate is the voice rate. Takes its own reference to the table set for half that
    // rate from the process-wide factory (building it when the rate is new), so a rebuild
    // by another instance never frees tables this one reads. Throws std::bad_alloc when a
    // build runs out of memory, before anything has changed.
    void setSampleRate(float rate) override;

    // [audio] No shape until the next note-on, as in a new oscillator; the table set stays.
    void reset() noexcept override;

    // The shape read; null until a note-on found tables, and at a rate with no tables.
    const Dsp::Generator::Wavetable::WtBase* table = nullptr;
    // The tables hold 8192 entries per octave (host rate 88.2 or 96 kHz), else 4096.
    bool fineTables = false;

protected:
    // [audio] Selects shape 0..4 of the held set. False, with no table, when there is none.
    bool selectShape(int32_t shapeIndex) noexcept;

private:
    std::shared_ptr<const Dsp::Generator::Wavetable::TableSet> tables;
    int32_t currentShape = -1;
};

} // namespace Tolvek::Components::Generator::Osc
