#pragma once

// The process-wide owner of the wavetable set, shared by every plug-in instance.
//
// Thread contract. Every member runs on a set-up (UI) thread; an audio thread never calls the
// factory. A reader such as an oscillator takes its own reference with acquire() while it is
// being set up (its sample-rate change or bind, with processing stopped), keeps it, and on
// the audio thread only dereferences plain pointers into that set: no lock, no atomic, no
// allocation per note or sample. A rebuild for another rate, by any instance, builds a new
// set beside the old one and then swaps the factory's pointer under the set-up lock. A set
// never changes after it is built and stays alive while anyone holds it, so a reader rendering
// from the old set keeps reading valid tables until its own next set-up; the last holder
// frees it, and holders let go only on set-up threads.

#include "dsp/generator/wavetable/table_set.h"

#include <memory>
#include <mutex>
#include <type_traits>

namespace Tolvek::Dsp::Generator::Wavetable
{

template <typename Sample>
class Factory
{
    static_assert(std::is_same_v<Sample, float>, "the tables are single precision");

public:
    // [any] The process-wide factory, created on first use with no tables and rate -1.
    static Factory& instance();

    Factory() = default;
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;
    ~Factory() = default;

    // [ui] Builds a new set when rate differs from the current one (the first valid call
    // always builds). An equal rate, a NaN or a rate outside WtBase::isValidSampleRate()
    // changes nothing. Throws std::bad_alloc when the new set cannot be allocated; the
    // current set and rate then stay as they were.
    void setSampleRate(float rate);

    // [ui] The current set; null before the first build.
    std::shared_ptr<const TableSet> tables() const;

    // [ui] The set for rate, built first when the current one is for another rate: the
    // reference a reader keeps. rate is the host rate (a voice running at 2 fs passes fs).
    // Null for a rate outside WtBase::isValidSampleRate(). Throws as setSampleRate.
    std::shared_ptr<const TableSet> acquire(float rate);

    // [ui] Rate of the current set; -1 before the first build.
    float sampleRate() const;

private:
    void rebuildLocked(float rate, std::shared_ptr<const TableSet>& retired);

    mutable std::mutex mutex;
    float sampleRateHz = -1.f;
    std::shared_ptr<const TableSet> current;
};

extern template class Factory<float>;

} // namespace Tolvek::Dsp::Generator::Wavetable
