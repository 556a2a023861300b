/*
 * Builds all five shapes of one set with a single shared synthesizer and hands the set out as an
 * immutable shared object.
 */
#include "dsp/generator/wavetable/table_set.h"

#include "dsp/generator/wavetable/sine_series_synthesizer.h"

namespace Tolvek::Dsp::Generator::Wavetable
{

namespace
{

template <class Shape>
std::shared_ptr<const WtBase> buildShape(float fs, SineSeriesSynthesizer& synthesizer)
{
    auto shape = std::make_shared<Shape>(fs);
    shape->build(fs, synthesizer);
    return shape;
}

} // namespace

std::shared_ptr<const TableSet> TableSet::build(float fs)
{
    if (!WtBase::isValidSampleRate(fs)) return nullptr;
    // Sized with fallback 4096, the length a new shape starts with, so each shape's build finds a
    // matching synthesizer and never makes its own.
    SineSeriesSynthesizer synthesizer(WtBase::tableSizeFor(fs, 4096));
    auto set = std::make_shared<TableSet>(Token{}, fs);
    set->shapes = {buildShape<Sawdown>(fs, synthesizer), buildShape<Sawup>(fs, synthesizer),
                   buildShape<Sine>(fs, synthesizer), buildShape<Square>(fs, synthesizer),
                   buildShape<Triangle>(fs, synthesizer)};
    return set;
}

} // namespace Tolvek::Dsp::Generator::Wavetable
