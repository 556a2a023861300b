/*
 * Keeps one shared table set built for a sample rate, guarded by a mutex. setSampleRate and
 * acquire rebuild it only when a valid rate differs from the stored one, and tables hands out the
 * current set. Callers hold shared pointers, so a replaced set stays alive until its last holder
 * lets go.
 */
#include "dsp/generator/wavetable/factory.h"

#include "dsp/scalar_math.h"

#include <utility>

namespace Tolvek::Dsp::Generator::Wavetable
{

template <typename Sample>
Factory<Sample>& Factory<Sample>::instance()
{
    static Factory factory;
    return factory;
}

template <typename Sample>
void Factory<Sample>::rebuildLocked(float rate, std::shared_ptr<const TableSet>& retired)
{
    // Same rate: nothing is rebuilt and retired stays empty.
    if (!differs(rate, sampleRateHz)) return;
    // Built beside the current set: a failure leaves the factory untouched.
    std::shared_ptr<const TableSet> fresh = TableSet::build(rate);
    retired = std::exchange(current, std::move(fresh));
    sampleRateHz = rate;
}

template <typename Sample>
void Factory<Sample>::setSampleRate(float rate)
{
    if (!WtBase::isValidSampleRate(rate)) return;
    // Declared before the lock so an old set nobody else holds is freed after unlocking.
    std::shared_ptr<const TableSet> retired;
    std::lock_guard lock(mutex);
    rebuildLocked(rate, retired);
}

template <typename Sample>
std::shared_ptr<const TableSet> Factory<Sample>::tables() const
{
    std::lock_guard lock(mutex);
    return current;
}

template <typename Sample>
std::shared_ptr<const TableSet> Factory<Sample>::acquire(float rate)
{
    // An invalid rate yields null and leaves the current set and rate unchanged.
    if (!WtBase::isValidSampleRate(rate)) return nullptr;
    std::shared_ptr<const TableSet> retired;
    std::lock_guard lock(mutex);
    rebuildLocked(rate, retired);
    return current;
}

template <typename Sample>
float Factory<Sample>::sampleRate() const
{
    std::lock_guard lock(mutex);
    return sampleRateHz;
}

// Only the float factory is instantiated here.
template class Factory<float>;

} // namespace Tolvek::Dsp::Generator::Wavetable
